/*
 * Exercises the storage layer for several players on real SQLite files, as a Qt Test class: the
 * upgrade of an older database, the rules for profiles and their options, and the separation of
 * one child's rows from another's. A test takes a fresh path from NewPath, in many cases fills it
 * with version 2 data through RawExec, and then has WordDatabase open it and SetUp bring its
 * schema up to date. Open comes before SetUp, and the stores and queries are built on GetDB after
 * both. Outcomes are judged through those classes or by comparing raw rows read before and after.
 */
#include "support/SqlRows.h"
#include "support/TestMain.h"
#include "support/Version2Schema.h"
#include "support/WordRows.h"
#include "data/AnswerLog.h"
#include "data/DataConfig.h"
#include "data/DataEvents.h"
#include "data/PracticeQueries.h"
#include "data/ProfileStore.h"
#include "data/QuizQueries.h"
#include "data/RecordsQueries.h"
#include "data/WordDatabase.h"
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <functional>

namespace {
using SqlRows::RawExec;
using SqlRows::Rows;

// The whole file: schema and every row of every table.
QStringList Dump(const QSqlDatabase& db)
{
    // Sorting by name keeps the dump independent of the order in which tables and indexes were
    // created. Columns are joined with '|', so a table's schema entry starts with "table|";
    // withoutVersionRows further down relies on that form.
    QStringList dump = Rows(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    // The bare table name goes in as an entry of its own, ahead of the rows, and marks where a
    // table begins. SQLite's own sqlite_sequence is listed too, so autoincrement counters count as
    // a difference. Sorting by rowid requires that no table is declared WITHOUT ROWID.
    for (const QString& table : Rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        dump << table << Rows(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    return dump;
}

// Reads a closed file through a plain connection instead of WordDatabase, so that looking at it
// cannot start an upgrade or add a version row.
QStringList DumpFile(const QString& path)
{
    QStringList dump;
    {
        // The inner block ends the life of this handle before removeDatabase is called. Qt warns
        // that a connection is still in use if a QSqlDatabase copy outlives its removal.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
        db.setDatabaseName(path);
        db.open();
        dump = Dump(db);
        db.close();
    }
    // Frees the name "peek", so the next call can register it again for another path.
    QSqlDatabase::removeDatabase("peek");
    return dump;
}

// A version 2 database as the release before profiles left it: words of a
// level and a custom list with sounds and counts, and three finished games.
QStringList Version2WithHistory()
{
    QStringList sql = Fixtures::Version2Schema();
    // Each tuple is id, word, topic, right, wrong. Right minus wrong gives the: 3, and: -3, see:
    // 0, cat: 2, dog: -4, and the expected orders below follow from these. Exactly four words have
    // a count other than zero, a number several tests compare with, so changing a row here means
    // changing their expectations.
    const QList<std::tuple<int, QString, QString, int, int>> words = {
        {1, "the", "1", 4, 1}, {2, "and", "1", 0, 3}, {3, "see", "1", 0, 0},
        {4, "cat", "custom1", 2, 0}, {5, "dog", "custom1", 1, 5}, {6, "thx", "", 0, 0}};
    for (const auto& [id, word, topic, right, wrong] : words) {
        // The three-string arg call fills %2, %3 and %4 in one go: the word, then "decoy" or
        // "n/a", then the topic. The word is used twice because %2 occurs twice. "thx" is the one
        // row with an empty topic, so it must not turn up in a level or list.
        sql << QStringLiteral("INSERT INTO Questions VALUES (%1, '2025-02-03T04:05:06.000', '%2', '%2', '%3', '%4', %5, %6)")
                   .arg(id)
                   .arg(word, topic.isEmpty() ? "decoy" : "n/a", topic)
                   .arg(right)
                   .arg(wrong);
        // Sounds exist only for words that belong to a topic, which gives five media rows for six
        // words.
        if (!topic.isEmpty())
            sql << QStringLiteral("INSERT INTO MediaFiles (topic, type, fileName, fk_questionTable) "
                                  "VALUES ('%1', 'mp3', '%2', %3)")
                       .arg(topic, word)
                       .arg(id);
    }
    // The numbers after the topic are right and wrong answers. The three games are a day apart, so
    // newest first is 3, 2, 1.
    sql << "INSERT INTO QuizResults VALUES (1, '2025-02-03T05:00:00.000', 'Grade 1', 5, 2)"
        << "INSERT INTO QuizResults VALUES (2, '2025-02-04T05:00:00.000', 'Custom 1', 3, 0)"
        << "INSERT INTO QuizResults VALUES (3, '2025-02-05T05:00:00.000', 'Grade 1', 0, 7)";
    return sql;
}

// Returns the answer texts in the order SelectGameWords delivers them, since that order is what
// the tests compare. The limit of 10 is above the three words of level "1" and the two of
// "custom1", so nothing is cut off.
QStringList Selected(const QuizQueries& q, int profile, const QString& level)
{
    QStringList words;
    for (const auto& page : q.SelectGameWords(profile, level, 10).pages)
        words << page.m_answerText;
    return words;
}
}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. One object serves the whole run, so its fields carry
// over from test to test.
class TestProfiles : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Raised before use and never reset, so the files are p1.db, p2.db and so on, and no data row
    // meets a file left by an earlier one.
    int m_files = 0;
    QString NewPath() { return m_dir.filePath(QStringLiteral("p%1.db").arg(++m_files)); }

private slots:
    void upgradeKeepsEveryCountAndResultForTheFirstProfile()
    {
        // The old rows are read over a separate connection before WordDatabase touches the file,
        // because afterwards the counts are no longer in Questions but in WordStats.
        const QString path = NewPath();
        RawExec(path, Version2WithHistory());
        const QStringList countsBefore = [&] {
            QStringList rows;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "before");
                db.setDatabaseName(path);
                db.open();
                // Words at 0/0 are left out because the upgrade makes no WordStats row for them.
                // The id, right, wrong form, such as "1|4|1", matches the query on WordStats
                // below, so the two lists can be compared directly.
                rows = Rows(db, "SELECT pk_ID, nRightAnswers, nWrongAnswers FROM Questions "
                                "WHERE nRightAnswers <> 0 OR nWrongAnswers <> 0 ORDER BY pk_ID");
                rows << Rows(db, "SELECT * FROM QuizResults ORDER BY pk_ID");
                db.close();
            }
            QSqlDatabase::removeDatabase("before");
            return rows;
        }();
        // Guards against an empty comparison: four words with counts and three games must really
        // be in the old file.
        QCOMPARE(countsBefore.size(), 4 + 3);

        WordDatabase wdb;
        QVERIFY(wdb.Open(path));
        QVERIFY(wdb.SetUp());
        const QSqlDatabase db = wdb.GetDB();
        QCOMPARE(wdb.GetVersion(), DataConfig::DB_VERSION);
        QCOMPARE(Rows(db, "SELECT pk_ID, name, picture FROM Profiles"), QStringList({"1|Player 1|ProfileFace_1"}));
        QStringList countsAfter = Rows(db, "SELECT fk_question, nRightAnswers, nWrongAnswers FROM WordStats "
                                           "WHERE fk_profile = 1 ORDER BY fk_question");
        // The upgrade puts the profile as a last column behind the old ones. A row must end in
        // "|1", and cutting those two characters gives back the version 2 row.
        for (const QString& row : Rows(db, "SELECT * FROM QuizResults ORDER BY pk_ID")) {
            QVERIFY2(row.endsWith("|1"), qPrintable(row));  // the first profile's
            countsAfter << row.chopped(2);
        }
        QCOMPARE(countsAfter, countsBefore);
        QCOMPARE(Rows(db, "SELECT COUNT(*) FROM WordStats WHERE fk_profile <> 1"), QStringList({"0"}));

        // The first profile plays on as before: worst first, its log and problem words.
        const QuizQueries quiz(db);
        // Lowest right minus wrong comes first: and (-3), see (0), the (3). A word without a
        // WordStats row, like "see", must still be offered and rank as zero.
        QCOMPARE(Selected(quiz, 1, "1"), QStringList({"and", "see", "the"}));
        QCOMPARE(Selected(quiz, 1, "custom1"), QStringList({"dog", "cat"}));
        QCOMPARE(RecordsQueries(db).SelectRecentResults(1, 10).size(), 3);
        // Only "and" (0/3) and "dog" (1/5) have more wrong than right answers. "the" has one wrong
        // answer but four right ones, so it is not a problem word.
        QCOMPARE(RecordsQueries(db).SelectProblemWords(1, 10).size(), 2);
    }

    // A step of the upgrade fails: the whole upgrade is rolled back, the file
    // is as it was, and the next start (once the fault is gone) upgrades it.
    void aFailureMidUpgradeLeavesTheFileWhole_data()
    {
        // Column names and types have to match the QFETCH calls in the test, or the fetch fails at
        // run time. Each fault stops the upgrade at a different step, and its repair undoes just
        // that fault.
        QTest::addColumn<QStringList>("fault");
        QTest::addColumn<QStringList>("repair");
        // A table of the same name but with a single unrelated column is already there, so the
        // counts cannot be stored in it.
        QTest::newRow("moving the counts") << QStringList{"CREATE TABLE WordStats (x INT)"}
                                           << QStringList{"DROP TABLE WordStats"};
        // The trigger aborts the first update of Questions, which comes up when the old counts are
        // set back.
        QTest::newRow("clearing the old counts")
            << QStringList{"CREATE TRIGGER fault BEFORE UPDATE ON Questions BEGIN SELECT RAISE(ABORT, 'fault'); END"}
            << QStringList{"DROP TRIGGER fault"};
        // This step fails although the tables have been changed by then, so the rollback has the
        // most to undo.
        QTest::newRow("recording the version")
            << QStringList{"CREATE TRIGGER fault BEFORE INSERT ON Versions BEGIN SELECT RAISE(ABORT, 'fault'); END"}
            << QStringList{"DROP TRIGGER fault"};
    }
    void aFailureMidUpgradeLeavesTheFileWhole()
    {
        QFETCH(QStringList, fault);
        QFETCH(QStringList, repair);
        const QString path = NewPath();
        RawExec(path, Version2WithHistory() + fault);
        // Taken with the fault already in place, because the fault is part of what the failed
        // upgrade has to leave alone.
        const QStringList before = DumpFile(path);
        {
            // The block destroys this WordDatabase before the file is dumped and repaired over
            // other connections.
            WordDatabase wdb("faulty");
            QVERIFY(wdb.Open(path));
            QVERIFY(!wdb.SetUp());
            // No newer version may be recorded, otherwise the next start would take the upgrade as
            // done.
            QCOMPARE(wdb.GetVersion(), 2);
        }
        QCOMPARE(DumpFile(path), before);

        RawExec(path, repair);
        WordDatabase wdb("repaired");
        QVERIFY(wdb.Open(path));
        QVERIFY(wdb.SetUp());
        QCOMPARE(wdb.GetVersion(), DataConfig::DB_VERSION);
        // Four rows again, one for each word with a count: the failed attempt neither lost nor
        // doubled them.
        QCOMPARE(Rows(wdb.GetDB(), "SELECT COUNT(*) FROM WordStats"), QStringList({"4"}));
    }

    // Running the upgrade again over its own result changes nothing.
    void theUpgradeIsIdempotent()
    {
        const QString path = NewPath();
        RawExec(path, Version2WithHistory());
        QStringList once;
        {
            WordDatabase wdb("once");
            QVERIFY(wdb.Open(path));
            QVERIFY(wdb.SetUp());
            // With the version recorded, this call must find nothing to do. The dump is taken
            // after it, so it stands for the state of a normal second start.
            QVERIFY(wdb.SetUp());  // the next start
            once = Dump(wdb.GetDB());
            // As if the version row had been lost: the upgrade runs once more.
            QVERIFY(QSqlQuery(wdb.GetDB()).exec("DELETE FROM Versions WHERE schemaVersion >= 3"));
        }
        WordDatabase wdb("twice");
        QVERIFY(wdb.Open(path));
        QVERIFY(wdb.SetUp());
        // Only the version row is new (its id and time differ): everything else is as it was.
        const auto withoutVersionRows = [](QStringList dump) {
            // Finds the entry that is exactly "Versions", the heading Dump writes, not the schema
            // entry that merely contains the name. The loop then drops the three-column rows
            // behind it, those with two '|', and stops at the next table's heading, which has
            // none.
            const qsizetype at = dump.indexOf("Versions");
            while (at + 1 < dump.size() && dump.at(at + 1).count('|') == 2 && !dump.at(at + 1).startsWith("table|"))
                dump.removeAt(at + 1);
            // The deleted version rows had used up ids, so the counter in sqlite_sequence goes on
            // from there and differs between the two dumps.
            dump.removeIf([](const QString& row) { return row.startsWith("Versions|"); });  // its sequence
            return dump;
        };
        // The surviving row 2 is followed by 3 and 4 once each: the rerun passes through both
        // steps again.
        QCOMPARE(Rows(wdb.GetDB(), "SELECT schemaVersion FROM Versions ORDER BY pk_ID"), QStringList({"2", "3", "4"}));
        // The first run had already cleared the counts in Questions, so a rerun that copied those
        // zeros over WordStats would show up here.
        QCOMPARE(withoutVersionRows(Dump(wdb.GetDB())), withoutVersionRows(once));
    }

    // Stands for a file from a later release: a version above DB_VERSION and a column this code
    // does not know. Opening must succeed, reading must work, and writing must be refused.
    void aNewerDatabaseIsOnlyRead()
    {
        const QString path = NewPath();
        {
            WordDatabase wdb("made");
            QVERIFY(wdb.Open(path));
            QVERIFY(wdb.SetUp());
            QVERIFY(QSqlQuery(wdb.GetDB()).exec("INSERT INTO Versions (schemaVersion) VALUES (99)"));
            QVERIFY(QSqlQuery(wdb.GetDB()).exec("ALTER TABLE Profiles ADD COLUMN future TEXT"));
        }
        const QStringList before = DumpFile(path);
        {
            WordDatabase wdb("newer");
            QVERIFY(wdb.Open(path));
            // SetUp reports success here, so callers have to ask IsReadOnly to tell this case from
            // a normal start.
            QVERIFY(wdb.SetUp());
            QVERIFY(wdb.IsReadOnly());
            QCOMPARE(ProfileStore(wdb.GetDB()).List().size(), 1);  // still read
            QVERIFY(!ProfileStore(wdb.GetDB()).Add("Mia", "ProfileFace_2").ok());
            QVERIFY(!QuizQueries(wdb.GetDB()).SaveQuizResult(1, QDateTime::currentDateTime(), 1, 1, "PK"));
        }
        // Covers SetUp as well as the two refused writes: not even a version row may have been
        // added.
        QCOMPARE(DumpFile(path), before);
    }

    void namesAreChecked_data()
    {
        // An empty error means the name is accepted. The other texts are compared in full, so
        // rewording a message in ProfileStore means changing it here too.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("plain") << "Mia" << "";
        QTest::newRow("apostrophe, hyphen, space") << "Zoë O'Neil-B" << "";
        QTest::newRow("outer spaces are dropped") << "  Leo  " << "";
        // Twelve letters are the longest name allowed; the row "thirteen" is the first length
        // refused.
        QTest::newRow("twelve") << "Abcdefghijkl" << "";
        QTest::newRow("empty") << "" << "Please type a name.";
        QTest::newRow("only spaces") << "   " << "Please type a name.";
        QTest::newRow("thirteen") << "Abcdefghijklm" << "A name can have at most 12 letters.";
        QTest::newRow("digit") << "Mia2" << "Please use only letters, spaces, ' and -.";
        QTest::newRow("quote mark") << "Mi\"a" << "Please use only letters, spaces, ' and -.";
        QTest::newRow("sql") << "a';DROP" << "Please use only letters, spaces, ' and -.";
        // Made up only of permitted characters, yet refused: a name needs at least one letter.
        QTest::newRow("no letter") << "- '" << "Please use only letters, spaces, ' and -.";
        QTest::newRow("taken, other case") << "ANN" << "There is already a player called Ann.";
        // SQLite's built-in case folding covers ASCII only, so É and é would count as different
        // there. The check must fold Unicode, and the message quotes the stored spelling instead
        // of the typed one.
        QTest::newRow("taken, non-ASCII case") << "ÉLODIE" << "There is already a player called élodie.";
    }
    void namesAreChecked()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        WordDatabase wdb;
        QVERIFY(wdb.Open(NewPath()));
        QVERIFY(wdb.SetUp());
        ProfileStore profiles(wdb.GetDB());
        // Two names are stored up front for the "taken" rows, which with Player 1 makes three
        // profiles before the name under test is added.
        const int elodie = profiles.Add("élodie", "ProfileFace_3").id;
        QVERIFY(profiles.Add("Ann", "ProfileFace_4").ok());
        const int before = profiles.Count();
        const ProfileStore::Outcome added = profiles.Add(name, "ProfileFace_2");
        QCOMPARE(added.error, error);
        // A refused name must leave the count at 3, an accepted one raises it to 4.
        QCOMPARE(profiles.Count(), before + (error.isEmpty() ? 1 : 0));
        if (error.isEmpty())
            QCOMPARE(profiles.Find(added.id)->name, name.trimmed());
        // A rename is checked the same way; a profile may keep its own name.
        if (!error.isEmpty())
            QCOMPARE(profiles.Rename(1, name).error, error);
        // Differs from the profile's stored name only in case, so the search for a taken name has
        // to leave out the profile being renamed.
        QVERIFY(profiles.Rename(elodie, "Élodie").ok());
        // The refused renames changed nothing. This default name has a digit, which the "digit"
        // row shows Add refusing, so SetUp does not bring it in under that rule.
        QCOMPARE(profiles.Find(1)->name, QStringLiteral("Player 1"));
    }

    void atMostThirtyProfilesAndNeverNone()
    {
        WordDatabase wdb;
        QVERIFY(wdb.Open(NewPath()));
        QVERIFY(wdb.SetUp());
        // The spy listens to the same DataEvents object that is handed to the store; a store built
        // without one, as in other tests, could not be observed this way.
        QSignalSpy changed(&wdb.Events(), &DataEvents::ProfilesChanged);
        ProfileStore profiles(wdb.GetDB(), &wdb.Events());
        QVERIFY(!profiles.Delete(1));  // the last one
        // Starts at 2 because SetUp has already made Player 1. The names use two letters, as
        // digits are refused: i = 2 gives "Kid ca" and i = 30 gives "Kid eb", so no two are equal.
        for (int i = 2; i <= ProfileStore::MAX_PROFILES; ++i)
            QVERIFY(profiles.Add(QStringLiteral("Kid %1%2").arg(QChar('a' + i % 26)).arg(QChar('a' + i / 26)), "ProfileFace_2").ok());
        QCOMPARE(profiles.Count(), 30);
        QCOMPARE(profiles.Add("Late", "ProfileFace_2").error, QStringLiteral("There are already 30 players."));
        // One signal for each of the 29 added profiles, and none for the refused Delete or the
        // refused thirty-first Add.
        QCOMPARE(changed.count(), 29);
        QVERIFY(!profiles.Delete(999));
        // The first profile is not special: it can go as long as another one remains.
        QVERIFY(profiles.Delete(1));
        QCOMPARE(profiles.Count(), 29);
        QVERIFY(profiles.SetPicture(2, "ProfileFace_9"));
        QCOMPARE(profiles.Find(2)->picture, QStringLiteral("ProfileFace_9"));
        QVERIFY(!profiles.SetPicture(1, "ProfileFace_9"));  // deleted
    }

    void optionsArePerProfile()
    {
        WordDatabase wdb;
        QVERIFY(wdb.Open(NewPath()));
        QVERIFY(wdb.SetUp());
        ProfileStore profiles(wdb.GetDB());
        const int mia = profiles.Add("Mia", "ProfileFace_2").id;
        // An option that was never set is an empty optional, not a default value, and that is how
        // FillUnsetOptions can tell it apart.
        QVERIFY(!profiles.GetOptions(1).nQuestionsPerGame);
        // The 0 is deliberate: it is a value that has been set, and the fill on the next line must
        // not replace it with 2.
        QVERIFY(profiles.SetOptions(mia, {11, 0, QStringLiteral("3")}));
        // Names no profile: it goes over all of them and writes only where an option is empty.
        // Player 1 takes all three values, while Mia keeps 11, 0 and "3".
        QVERIFY(profiles.FillUnsetOptions({7, 2, QStringLiteral("n/a")}));
        const ProfileStore::Options first = profiles.GetOptions(1);
        const ProfileStore::Options second = profiles.GetOptions(mia);
        QCOMPARE(QList<int>({*first.nQuestionsPerGame, *first.answerTextCase}), QList<int>({7, 2}));
        QCOMPARE(*first.levelKey, QStringLiteral("n/a"));
        QCOMPARE(QList<int>({*second.nQuestionsPerGame, *second.answerTextCase}), QList<int>({11, 0}));
        QCOMPARE(*second.levelKey, QStringLiteral("3"));
        // Setting one option leaves the others.
        QVERIFY(profiles.SetOptions(mia, {{}, {}, QStringLiteral("custom2")}));
        QCOMPARE(*profiles.GetOptions(mia).nQuestionsPerGame, 11);
        QCOMPARE(*profiles.GetOptions(mia).levelKey, QStringLiteral("custom2"));
        // The practice is each child's own too.
        QVERIFY(!profiles.GetOptions(mia).practice);
        // Empty braces stand for options to leave alone, so only the practice is written here.
        QVERIFY(profiles.SetOptions(mia, {{}, {}, {}, 1}));
        QVERIFY(profiles.FillUnsetOptions({{}, {}, {}, 0}));
        QCOMPARE(profiles.GetOptions(mia).practice, std::optional<int>(1));
        QCOMPARE(profiles.GetOptions(1).practice, std::optional<int>(0));
        QCOMPARE(*profiles.GetOptions(mia).levelKey, QStringLiteral("custom2"));
    }

    // A version 3 file from before the practice was a child's option: the
    // column is added once, unset, and its first child then takes the value
    // the app had stored so far. A second start changes nothing.
    void thePracticeColumnIsAddedOnce_data()
    {
        // Both values are tried because a stored 0 has to end up as a set 0, not as an empty
        // option.
        QTest::addColumn<int>("stored");
        QTest::newRow("Classic stored") << 0;
        QTest::newRow("Smart stored") << 1;
    }
    void thePracticeColumnIsAddedOnce()
    {
        QFETCH(int, stored);
        const QString path = NewPath();
        {
            WordDatabase made("made");
            QVERIFY(made.Open(path));
            QVERIFY(made.SetUp());
            QVERIFY(ProfileStore(made.GetDB()).SetOptions(1, {9, 1, QStringLiteral("2")}));
        }
        // Only the column is removed and the recorded version stays, so SetUp has to put it back
        // whatever version the file names.
        RawExec(path, {"ALTER TABLE Profiles DROP COLUMN practice"});
        QStringList once;
        {
            WordDatabase wdb("upgraded");
            QVERIFY(wdb.Open(path));
            QVERIFY(wdb.SetUp());
            QCOMPARE(Rows(wdb.GetDB(), "SELECT COUNT(*) FROM pragma_table_info('Profiles') WHERE name = 'practice'"),
                     QStringList({"1"}));
            const ProfileStore profiles(wdb.GetDB());
            // The new column must start out empty. A default of 0 would look like a choice and
            // keep the fill below from storing 1.
            QVERIFY(!profiles.GetOptions(1).practice);
            QCOMPARE(*profiles.GetOptions(1).nQuestionsPerGame, 9);  // the others are kept
            once = Dump(wdb.GetDB());
            QVERIFY(wdb.SetUp());  // the next start
            QCOMPARE(Dump(wdb.GetDB()), once);
            QVERIFY(profiles.FillUnsetOptions({9, 1, QStringLiteral("2"), stored}));
            QCOMPARE(profiles.GetOptions(1).practice, std::optional<int>(stored));
        }
    }

    // "Reset Stats" clears the child's counts and answer log, so the word
    // wall starts empty; the other child's rows stay as they were.
    void aResetClearsOnlyThatChildsAnswers_data()
    {
        // Run in both directions, so that neither a fixed profile 1 nor "the newest profile" could
        // pass as the child to reset.
        QTest::addColumn<bool>("resetFirst");
        QTest::newRow("Player 1 reset") << true;
        QTest::newRow("Leo reset") << false;
    }
    void aResetClearsOnlyThatChildsAnswers()
    {
        QFETCH(bool, resetFirst);
        const QString path = NewPath();
        RawExec(path, Version2WithHistory());
        WordDatabase wdb;
        QVERIFY(wdb.Open(path));
        QVERIFY(wdb.SetUp());
        const QSqlDatabase db = wdb.GetDB();
        const int leo = ProfileStore(db).Add("Leo", "ProfileFace_5").id;
        // A separate object from wdb.Events(), given only to this QuizQueries, so the spy counts
        // just its signals.
        DataEvents events;
        const AnswerLog log(db);
        const QuizQueries quiz(db, &events);
        const QDateTime now = QDateTime::currentDateTime();
        // Both children answer the same two words, so a delete that went by word instead of by
        // profile would be noticed. Player 1 also has the counts from the upgrade.
        for (int p : {1, leo})
            for (int word : {1, 2}) {
                QVERIFY(log.Log(p, {word, 7, now, true, true, 900}));
                QVERIFY(quiz.RecordAnswer(p, word, true));
            }
        const int reset = resetFirst ? 1 : leo;
        const int other = resetFirst ? leo : 1;
        const auto rowsOf = [&](int p) {
            return Rows(db, QStringLiteral("SELECT * FROM AnswerLog WHERE profileId = %1 ORDER BY pk_ID").arg(p))
                + Rows(db, QStringLiteral("SELECT * FROM WordStats WHERE fk_profile = %1 ORDER BY rowid").arg(p));
        };
        const QStringList othersBefore = rowsOf(other);
        QSignalSpy cleared(&events, &DataEvents::WordStatsCleared);
        QVERIFY(quiz.DeleteWordStats(reset));
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(rowsOf(reset), QStringList());
        QCOMPARE(rowsOf(other), othersBefore);
        // The word wall's reads: every word new again, no games on the chart.
        const PracticeQueries practice(db);
        // Taken from the same moment the answers were logged with, so a run across midnight cannot
        // move them to another day.
        const int today = AnswerLog::LocalDay(now);
        for (int p : {reset, other}) {
            int asked = 0, games = 0;
            for (const auto& tile : practice.LevelWords(p, "1", today))
                asked += tile.standing.asked ? 1 : 0;
            for (const auto& day : practice.ProgressDays(p, "1", today))
                games += day.games;
            // Level "1" has three words, and both children were asked "the" and "and" but not
            // "see": 2 for the untouched child, 0 after the reset.
            QCOMPARE(asked, p == reset ? 0 : 2);
            QCOMPARE(games > 0, p != reset);
        }
    }

    // Every per-child query, asked for each of two children who played the
    // same level differently, answers with that child's rows only.
    void everyQueryReadsOnlyTheChildsRows_data()
    {
        using Ask = std::function<QString(const QSqlDatabase&, int)>;
        // The column holds a function, so each row brings its own query, and the answer is
        // flattened to a string to allow one comparison for all. The mia and leo columns hold what
        // that query must give for each child.
        QTest::addColumn<Ask>("ask");
        QTest::addColumn<QString>("mia");
        QTest::addColumn<QString>("leo");
        QTest::newRow("selection, level") << Ask([](const QSqlDatabase& db, int p) {
            return Selected(QuizQueries(db), p, "1").join(',');
        }) << "and,see,the" << "the,see,and";
        QTest::newRow("selection, custom list") << Ask([](const QSqlDatabase& db, int p) {
            return Selected(QuizQueries(db), p, "custom1").join(',');
        }) << "dog,cat" << "cat,dog";
        // Worst first again: dog at -4 before and at -3, and for Leo the at -2 before cat at -1.
        QTest::newRow("problem words") << Ask([](const QSqlDatabase& db, int p) {
            QStringList rows;
            for (const auto& w : RecordsQueries(db).SelectProblemWords(p, 10))
                rows << QStringLiteral("%1 %2/%3").arg(w.question).arg(w.nRight).arg(w.nWrong);
            return rows.join(',');
        }) << "dog 1/5,and 0/3" << "the 0/2,cat 0/1";
        // Newest first, with accuracy as a percentage. Mia's oldest game has 5 right of 7, which
        // is 71.4, and the expected 72 shows it rounded up.
        QTest::newRow("results log") << Ask([](const QSqlDatabase& db, int p) {
            QStringList rows;
            for (const auto& r : RecordsQueries(db).SelectRecentResults(p, 10))
                rows << QStringLiteral("%1 %2").arg(r.topic).arg(r.accuracy);
            return rows.join(',');
        }) << "Grade 1 0,Custom 1 100,Grade 1 72" << "Grade 1 50,Grade 1 50";
        QTest::newRow("any results") << Ask([](const QSqlDatabase& db, int p) {
            return QString::number(QuizQueries(db).OneRowFound(p));
        }) << "1" << "1";
        QTest::newRow("any problem words") << Ask([](const QSqlDatabase& db, int p) {
            return QString::number(QuizQueries(db).AnyProblemWords(p));
        }) << "1" << "1";
        QTest::newRow("word counts of a level") << Ask([](const QSqlDatabase& db, int) {
            // The words are the family's: the same for every child.
            return QString::number(QuizQueries(db).GetNumberOfWordsForTopic("custom1"));
        }) << "2" << "2";
        // Deletes for one child and then counts the rows per child. Both start with four, so "2|4"
        // means Mia's are gone and Leo's four remain.
        QTest::newRow("counts reset") << Ask([](const QSqlDatabase& db, int p) {
            QuizQueries(db).DeleteWordStats(p);
            return Rows(db, "SELECT fk_profile, COUNT(*) FROM WordStats GROUP BY fk_profile").join(',');
        }) << "2|4" << "1|4";
        // Mia starts with three games and Leo with two, so what is left is the other child's
        // number.
        QTest::newRow("results deleted") << Ask([](const QSqlDatabase& db, int p) {
            QuizQueries(db).DeleteQuizResults(p);
            return Rows(db, "SELECT fk_profile, COUNT(*) FROM QuizResults GROUP BY fk_profile").join(',');
        }) << "2|2" << "1|3";
    }
    void everyQueryReadsOnlyTheChildsRows()
    {
        using Ask = std::function<QString(const QSqlDatabase&, int)>;
        QFETCH(Ask, ask);
        QFETCH(QString, mia);
        QFETCH(QString, leo);
        // Each child is asked in a freshly built file, because some of the queries delete rows and
        // would spoil the answer for the second child.
        for (int child = 0; child < 2; ++child) {
            const QString path = NewPath();
            RawExec(path, Version2WithHistory());
            WordDatabase wdb(QStringLiteral("two%1").arg(child));
            QVERIFY(wdb.Open(path));
            QVERIFY(wdb.SetUp());
            const QSqlDatabase db = wdb.GetDB();
            // Player 1 (Mia) has the history; Leo plays the same level his way.
            QVERIFY(ProfileStore(db).Rename(1, "Mia").ok());
            const int leoId = ProfileStore(db).Add("Leo", "ProfileFace_5").id;
            // The expected strings such as "2|4" contain the id itself, so it has to be 2.
            QCOMPARE(leoId, 2);
            const QuizQueries quiz(db);
            // Leo's counts reverse Mia's order: the -2, see 0, and 4. With cat at 0/1 and dog at
            // 1/0 below, his custom list is turned round as well.
            QVERIFY(quiz.SetWordCounts(leoId, "the", 0, 2));
            QVERIFY(quiz.SetWordCounts(leoId, "and", 4, 0));
            QVERIFY(quiz.RecordAnswer(leoId, 4, false));
            QVERIFY(quiz.RecordAnswer(leoId, 5, true));
            // One game lies after Mia's February games and one before them, so a log read without
            // the child's filter would show his on both sides of hers.
            QVERIFY(quiz.SaveQuizResult(leoId, QDateTime(QDate(2025, 3, 1), QTime(9, 0)), 1, 1, "Grade 1"));
            QVERIFY(quiz.SaveQuizResult(leoId, QDateTime(QDate(2025, 1, 1), QTime(9, 0)), 1, 1, "Grade 1"));
            QCOMPARE(ask(db, child == 0 ? 1 : leoId), child == 0 ? mia : leo);
        }
    }

    void deletingAChildLeavesTheOthersRowsAsTheyWere()
    {
        const QString path = NewPath();
        RawExec(path, Version2WithHistory());
        WordDatabase wdb;
        QVERIFY(wdb.Open(path));
        QVERIFY(wdb.SetUp());
        const QSqlDatabase db = wdb.GetDB();
        ProfileStore profiles(db);
        const int leo = profiles.Add("Leo", "ProfileFace_5").id;
        const int ann = profiles.Add("Ann", "ProfileFace_6").id;
        const QuizQueries quiz(db);
        const AnswerLog log(db);
        // Leo and Ann get rows for the same words and level, but with different results: Ann's
        // first answer is wrong, and the wrong count of each game is the child's own id. Mixed-up
        // rows would therefore not look alike.
        for (int p : {leo, ann}) {
            QVERIFY(quiz.RecordAnswer(p, 1, p == leo));
            QVERIFY(quiz.RecordAnswer(p, 2, false));
            QVERIFY(log.Log(p, {1, 3, QDateTime::currentDateTime(), p == leo, true, 1200}));
            QVERIFY(quiz.SaveQuizResult(p, QDateTime::currentDateTime(), 2, p, "K"));
        }
        // Queries anew on each call, so the same lambda serves before the delete, after it, and
        // after the late writes.
        const auto others = [&] {
            return Rows(db, QStringLiteral("SELECT * FROM WordStats WHERE fk_profile <> %1 ORDER BY rowid").arg(leo))
                + Rows(db, QStringLiteral("SELECT * FROM QuizResults WHERE fk_profile <> %1 ORDER BY pk_ID").arg(leo))
                + Rows(db, QStringLiteral("SELECT * FROM Profiles WHERE pk_ID <> %1 ORDER BY pk_ID").arg(leo))
                + Rows(db, QStringLiteral("SELECT * FROM AnswerLog WHERE profileId <> %1 ORDER BY pk_ID").arg(leo));
        };
        const QStringList before = others();
        QVERIFY(profiles.Delete(leo));
        QCOMPARE(others(), before);
        // Adds up the three counts, so a single "0" proves that no table kept a row; arg replaces
        // every %1 in the text.
        QCOMPARE(Rows(db, QStringLiteral("SELECT (SELECT COUNT(*) FROM WordStats WHERE fk_profile = %1) + "
                                         "(SELECT COUNT(*) FROM QuizResults WHERE fk_profile = %1) + "
                                         "(SELECT COUNT(*) FROM AnswerLog WHERE profileId = %1)")
                              .arg(leo)),
                 QStringList({"0"}));
        // A game the deleted child finishes afterwards stores nothing and
        // touches nobody else's rows.
        QVERIFY(!quiz.SaveQuizResult(leo, QDateTime::currentDateTime(), 3, 0, "K"));
        // Recording an answer can create a WordStats row, so without a check that the profile
        // exists this call would leave one that belongs to nobody.
        QVERIFY(!quiz.RecordAnswer(leo, 1, true));
        QCOMPARE(others(), before);
        QCOMPARE(Rows(db, QStringLiteral("SELECT COUNT(*) FROM WordStats WHERE fk_profile = %1").arg(leo)),
                 QStringList({"0"}));
    }

    // The problem-word and results-log reads use the per-profile indexes.
    void perProfileReadsUseTheirIndexes_data()
    {
        // The problem-word statement comes from QuizQueries itself. The results-log statement is
        // spelled out here, so a change to the query in the class does not reach this row by
        // itself.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::newRow("problem words") << QuizQueries::GetProblemWordSQL(10) << "idx_WordStats_profile_score";
        QTest::newRow("results log") << QStringLiteral(
            "SELECT created_ts FROM QuizResults WHERE fk_profile = :profile ORDER BY created_ts DESC LIMIT 10")
                                     << "idx_QuizResults_profile_time";
    }
    void perProfileReadsUseTheirIndexes()
    {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        WordDatabase wdb;
        // An empty database is enough, since EXPLAIN QUERY PLAN describes how a statement would
        // run without running it.
        QVERIFY(wdb.Open(NewPath()));
        QVERIFY(wdb.SetUp());
        QSqlQuery plan(wdb.GetDB());
        QVERIFY(plan.prepare("EXPLAIN QUERY PLAN " + sql));
        // Both statements must name their parameter :profile for this binding to reach it.
        plan.bindValue(":profile", 1);
        QVERIFY(plan.exec());
        QStringList steps;
        // Column 3 of the plan is the readable detail text, the one that names the index used.
        while (plan.next())
            steps << plan.value(3).toString();
        QVERIFY2(steps.join(' ').contains(index), qPrintable(steps.join(" / ")));
        // SQLite reports a temporary B-tree when it has to sort for itself. Its absence shows that
        // the index also delivers the rows in the wanted order, so a LIMIT can stop early.
        QVERIFY2(!steps.join(' ').contains("TEMP B-TREE"), qPrintable(steps.join(" / ")));
    }
};

// The moc include below belongs to this, because a Q_OBJECT class defined in a .cpp file needs its
// generated meta-object code compiled in the same file; without it the build fails at linking.
PELLORIN_TEST_MAIN(TestProfiles)
#include "tst_profiles.moc"
