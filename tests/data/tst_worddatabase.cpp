/*
 * Runs the word database against real SQLite files in a temporary folder, from the first start
 * through upgrades, damage and refused writes. A typical test opens a file, sets up the schema,
 * fills it from a small data file and then reads the tables with plain SQL, so that the results
 * are not judged by the class under test alone. The order matters: Open comes before SetUp, and
 * SetUp before FillFromDataFile. Tests of a later start close the first database by ending its
 * block, then open the same path again. Old or damaged files are prepared with raw SQL before the
 * database opens them.
 */
#include "support/SqlRows.h"
#include "support/WordRows.h"
#include "support/Fixtures.h"
#include "support/TestMain.h"
#include "TestPaths.h"
#include "data/QuizDataDocument.h"
#include "data/QuizQueries.h"
#include "data/Word.h"
#include "data/WordDatabase.h"
#include "platform/Clock.h"
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {
using SqlRows::RawExec;
using SqlRows::Rows;

// The small file's exact contents are written into the expectations below: eight words in five
// levels and two decoys. Changing it means changing those lists and the counts 10 and 8.
const QString SMALL = QStringLiteral(PELLORIN_FIXTURES_DIR "/data/quiz-small.xml");
const QString SHIPPED = QStringLiteral(PELLORIN_SOURCE_DIR "/assets/data/Pellorin-DATA.xml");

// Gives -1 unless exactly one row came back, so that an expected count of 0 can't be met by a
// query that returned nothing.
int Count(const QSqlDatabase& db, const QString& sql)
{
    const QStringList rows = Rows(db, sql);
    return rows.size() == 1 ? rows.first().toInt() : -1;
}

// The whole schema and every row, to tell whether anything changed.
QStringList Dump(const QSqlDatabase& db)
{
    // Both queries are ordered, so that two dumps of the same data compare equal. SQLite's own
    // sqlite_sequence is among the tables, which means a row added and deleted again still shows
    // through the raised ID counter.
    QStringList dump = Rows(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    for (const QString& table : Rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        dump << table << Rows(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    return dump;
}

// Leaves out SQLite's internal tables, such as the sqlite_sequence that AUTOINCREMENT brings with
// it, and sorts the rest so that the expected lists can be written alphabetically.
QStringList UserTables(const QSqlDatabase& db)
{
    QStringList tables;
    for (const QString& t : db.tables())
        if (!t.startsWith("sqlite_"))
            tables << t;
    tables.sort();
    return tables;
}

// A database as the app wrote it before versions were recorded.
QStringList Version1Schema(bool withDuplicate)
{
    // There is no Versions table and no unique rule here. The word IDs 5, 9 and 42 have gaps on
    // purpose of the check: a migration that numbered the rows afresh would break the links from
    // MediaFiles and show up in the comparison. The counts differ from word to word, so a mix-up
    // between words shows too.
    QStringList sql = {
        "CREATE TABLE Questions (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, created_ts DATE, question TEXT, "
        "answer TEXT, type TEXT, topic TEXT, nRightAnswers INT, nWrongAnswers INT)",
        "CREATE TABLE QuizResults (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, created_ts DATE, topic TEXT, "
        "nRightAnswers INT, nWrongAnswers INT)",
        "CREATE TABLE MediaFiles (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, created_ts DATE, topic TEXT, type TEXT, "
        "fileName TEXT, fk_questionTable INT)",
        "INSERT INTO Questions VALUES (5, '2020-01-02T03:04:05.000', 'the', 'the', 'adj', '1', 4, 1)",
        "INSERT INTO Questions VALUES (9, '2020-01-02T03:04:05.000', 'and', 'and', 'conj', '1', 0, 3)",
        "INSERT INTO Questions VALUES (42, '2021-06-07T08:09:10.000', 'cat', 'cat', 'n/a', 'custom1', 2, 0)",
        "INSERT INTO MediaFiles VALUES (1, '2020-01-02T03:04:05.000', '1', 'mp3', 'the', 5)",
        "INSERT INTO MediaFiles VALUES (2, '2020-01-02T03:04:05.000', '1', 'mp3', 'and', 9)",
        "INSERT INTO MediaFiles VALUES (3, '2021-06-07T08:09:10.000', 'custom1', 'mp3', 'cat_20210607080910', 42)",
        "INSERT INTO QuizResults VALUES (1, '2021-06-07T08:19:10.000', 'PK', 5, 2)",
    };
    // Row 50 agrees with row 42 in question, answer, type and topic, the four values the later
    // unique rule looks at. Its counts are both 0.
    if (withDuplicate)
        sql << "INSERT INTO Questions VALUES (50, '2021-06-07T08:09:10.000', 'cat', 'cat', 'n/a', 'custom1', 0, 0)";
    return sql;
}
}

// No state is shared between the tests but the folder and the file counter, so they can run singly
// or in any order.
class TestWordDatabase : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_files = 0;
    // Every call gives a new name, db1.db, then db2.db and so on. A test that opens its file twice
    // has to keep the path in a variable; a second call would hand it an empty database.
    QString NewPath() { return m_dir.filePath(QStringLiteral("db%1.db").arg(++m_files)); }
    QuizDataDocument Small() { return *QuizDataDocument::ReadFile(SMALL); }

private slots:
    void freshInstallCreatesTheSchema()
    {
        WordDatabase wdb;
        QVERIFY(wdb.Open(NewPath()));
        QVERIFY(wdb.SetUp());
        const QSqlDatabase db = wdb.GetDB();
        QCOMPARE(UserTables(db), QStringList({"AnswerLog", "ChartGames", "ChartKnown", "CustomWordListsNames", "LevelScores", "MediaFiles",
                                              "Profiles", "Questions", "QuizResults", "Versions", "WordState", "WordStats"}));
        // A new file records only the current version, in a single row. A migrated one keeps a row
        // for each step, as version1IsMigrated expects.
        QCOMPARE(Rows(db, "SELECT schemaVersion FROM Versions"), QStringList({"4"}));
        QCOMPARE(wdb.GetVersion(), 4);
        // One profile from the first start.
        QCOMPARE(Rows(db, "SELECT pk_ID, name, picture FROM Profiles"), QStringList({"1|Player 1|ProfileFace_1"}));
        QStringList names;
        // The lists are compared in the order of their IDs, because sorting by key as text would
        // put custom10 before custom2.
        for (int i = 1; i <= 10; ++i)
            names << QStringLiteral("custom%1|Custom %1").arg(i);
        QCOMPARE(Rows(db, "SELECT listKey, name FROM CustomWordListsNames ORDER BY pk_ID"), names);
        // Declared column types.
        QCOMPARE(Rows(db, "SELECT name, type FROM pragma_table_info('Questions')"),
                 QStringList({"pk_ID|INTEGER", "created_ts|DATE", "question|TEXT", "answer|TEXT", "type|TEXT",
                              "topic|TEXT", "nRightAnswers|INT", "nWrongAnswers|INT"}));
        QCOMPARE(Rows(db, "SELECT name, type FROM pragma_table_info('MediaFiles')"),
                 QStringList({"pk_ID|INTEGER", "created_ts|DATE", "topic|TEXT", "type|TEXT", "fileName|TEXT",
                              "fk_questionTable|INT"}));
        QCOMPARE(Rows(db, "SELECT name, type FROM pragma_table_info('QuizResults')"),
                 QStringList({"pk_ID|INTEGER", "created_ts|DATE", "topic|TEXT", "nRightAnswers|INT", "nWrongAnswers|INT",
                              "fk_profile|INTEGER"}));
        QCOMPARE(Rows(db, "SELECT name, type FROM pragma_table_info('WordStats')"),
                 QStringList({"fk_profile|INTEGER", "fk_question|INTEGER", "nRightAnswers|INT", "nWrongAnswers|INT"}));
        QCOMPARE(Rows(db, "SELECT name, type FROM pragma_table_info('LevelScores')"),
                 QStringList({"fk_profile|INTEGER", "fk_question|INTEGER", "topic|TEXT", "score|INTEGER"}));
        QCOMPARE(Rows(db, "SELECT name, type FROM pragma_table_info('Versions')"),
                 QStringList({"pk_ID|INTEGER", "created_ts|DATE", "schemaVersion|INT"}));
        QCOMPARE(Rows(db, "SELECT name, type FROM pragma_table_info('CustomWordListsNames')"),
                 QStringList({"pk_ID|INTEGER", "listKey|TEXT", "name|TEXT"}));
        // The name pattern keeps out the indexes SQLite makes by itself for unique rules, whose
        // names begin with sqlite_autoindex. An index added to the schema has to be added here in
        // its alphabetical place.
        QCOMPARE(Rows(db, "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%' ORDER BY name"),
                 QStringList({"idx_AnswerLog_day|AnswerLog", "idx_AnswerLog_word|AnswerLog",
                              "idx_LevelScores_profile_topic_score|LevelScores", "idx_MediaFiles_fk_questionTable|MediaFiles",
                              "idx_Questions_pick|Questions", "idx_Questions_pick_letter|Questions",
                              "idx_Questions_pick_type|Questions", "idx_Questions_pick_type_letter|Questions",
                              "idx_Questions_pick_type_topic|Questions", "idx_Questions_pick_type_topic_letter|Questions",
                              "idx_Questions_question|Questions",
                              "idx_Questions_topic_type|Questions", "idx_Questions_topic_type_question|Questions", "idx_Questions_type_question|Questions",
                              "idx_QuizResults_profile_time|QuizResults", "idx_WordState_due|WordState",
                              "idx_WordState_latest|WordState", "idx_WordStats_profile_score|WordStats"}));
        // The version row's time reads back as a date and time.
        QVERIFY(WordDatabase::ParseTimestamp(Rows(db, "SELECT created_ts FROM Versions").first()).isValid());
        // Made without syncing, but once set up every commit is kept, in the
        // write-ahead log with normal syncing (1), as in every later start.
        QCOMPARE(Rows(db, "PRAGMA synchronous"), QStringList({"1"}));
        // The journal mode is stored in the file, while the syncing level belongs to the
        // connection and has to be set again at each opening.
        QCOMPARE(Rows(db, "PRAGMA journal_mode"), QStringList({"wal"}));
    }

    // An existing file syncs its commits from the moment it is opened.
    void reopenedFileSyncsAtOnce()
    {
        const QString path = NewPath();
        {
            // The block closes the first database before the second opens the file, as between two
            // launches.
            WordDatabase first("first");
            QVERIFY(first.Open(path));
            QVERIFY(first.SetUp());
        }
        WordDatabase wdb("second");
        QVERIFY(wdb.Open(path));
        // SetUp is deliberately not called on this second database: the syncing level must already
        // be right when Open returns, or commits made before the set-up would run under another
        // level.
        QCOMPARE(Rows(wdb.GetDB(), "PRAGMA synchronous"), QStringList({"1"}));
        QCOMPARE(Rows(wdb.GetDB(), "PRAGMA journal_mode"), QStringList({"wal"}));
    }

    void uniqueRulesRefuseDuplicates()
    {
        WordDatabase wdb;
        wdb.Open(NewPath());
        wdb.SetUp();
        QSqlQuery query(wdb.GetDB());
        // The same word is refused in the same topic but accepted in topic 2, so the topic is part
        // of the unique rule.
        const QString insert = "INSERT INTO Questions (question, answer, type, topic) VALUES ('a', 'a', 'n/a', '1')";
        QVERIFY(query.exec(insert));
        QVERIFY(!query.exec(insert));
        QVERIFY(query.exec("INSERT INTO Questions (question, answer, type, topic) VALUES ('a', 'a', 'n/a', '2')"));
        // The key custom11 is new, so only the name Custom 1, already given to the first list, can
        // be the reason for the refusal.
        QVERIFY(!query.exec("INSERT INTO CustomWordListsNames (listKey, name) VALUES ('custom11', 'Custom 1')"));
    }

    void fillingFromTheDataFile()
    {
        // Has to be in place before the filling, which stamps its rows from this clock. The 13
        // milliseconds must come back as .013, padded to three digits, or the text would neither
        // parse nor sort properly.
        ManualClock clock(0, QDateTime(QDate(2026, 2, 3), QTime(10, 11, 12, 13)));
        WordDatabase wdb;
        wdb.Open(NewPath());
        wdb.SetUp();
        wdb.FillFromDataFile(Small());
        const QSqlDatabase db = wdb.GetDB();
        // The duplicate page is stored once, the "info" page not at all; a word
        // in two levels is stored in each.
        QCOMPARE(Rows(db, "SELECT question, answer, type, topic, nRightAnswers, nWrongAnswers FROM Questions "
                          "WHERE type <> 'decoy' ORDER BY pk_ID"),
                 QStringList({"the|the|adj|1|0|0", "I|I|pron|1|0|0", "and|and|conj|1|0|0", "the|the|adj|2|0|0",
                              "don't|don't|v|3|0|0", "thank you|thank you|n/a|3|0|0",
                              QString::fromUtf8("caf\xc3\xa9|caf\xc3\xa9|n|4|0|0"), "big|big|adj|5|0|0"}));
        // The join asks for the same topic on both sides, so a sound row attached to the word of
        // another level drops out of the list. The word "the" is in levels 1 and 2 and needs a
        // sound row for each.
        QCOMPARE(Rows(db, "SELECT m.topic, m.type, m.fileName FROM MediaFiles m JOIN Questions q "
                          "ON m.fk_questionTable = q.pk_ID AND m.topic = q.topic ORDER BY m.pk_ID"),
                 QStringList({"1|mp3|the", "1|mp3|I", "1|mp3|and", "2|mp3|the", "3|mp3|dont", "3|mp3|thank_you",
                              "4|mp3|cafe2", "5|mp3|big"}));
        // Decoys are stored with an empty topic, which keeps them out of every level, and have no
        // sound rows.
        QCOMPARE(Rows(db, "SELECT question, answer, topic, nRightAnswers FROM Questions WHERE type = 'decoy' ORDER BY pk_ID"),
                 QStringList({"thx|thx||0", "ant|ant||0"}));
        QCOMPARE(Count(db, "SELECT COUNT(*) FROM MediaFiles WHERE fk_questionTable IN "
                           "(SELECT pk_ID FROM Questions WHERE type = 'decoy')"), 0);
        QCOMPARE(Rows(db, "SELECT DISTINCT created_ts FROM Questions"), QStringList({"2026-02-03T10:11:12.013"}));
        // The parsed text equals the clock's time to the millisecond, so nothing is lost on the
        // way through the database.
        QCOMPARE(WordDatabase::ParseTimestamp("2026-02-03T10:11:12.013"), Clock::WallNow());
    }

    void relaunchChangesNothing()
    {
        const QString path = NewPath();
        QStringList before;
        {
            WordDatabase wdb("first");
            wdb.Open(path);
            wdb.SetUp();
            wdb.FillFromDataFile(Small());
            // Taken after the filling, so that the second start has to recognise the tables, the
            // list names and the words as already there. A new timestamp or a repeated version row
            // would be enough to fail the comparison.
            before = Dump(wdb.GetDB());
        }
        WordDatabase wdb("second");
        wdb.Open(path);
        QVERIFY(wdb.SetUp());
        wdb.FillFromDataFile(Small());
        QCOMPARE(Dump(wdb.GetDB()), before);
    }

    void shippedWordsAreStoredOncePerLevel()
    {
        const auto doc = QuizDataDocument::ReadFile(SHIPPED);
        QVERIFY2(doc, "the packaged data file is missing or not well-formed");
        // The set merges pages that repeat a word within a level, which gives the number of rows
        // the table should hold. The four joined fields are the ones of the unique rule.
        QSet<QString> words;
        for (const auto& page : doc->Pages())
            if (doc->PageTypeOf(page) == "quizX")
                words.insert(QStringList({page.questionText, page.answerText, page.questionType, page.topic}).join('|'));
        const QSet<QString> decoys(doc->DecoyWords().cbegin(), doc->DecoyWords().cend());

        WordDatabase wdb;
        wdb.Open(NewPath());
        wdb.SetUp();
        wdb.FillFromDataFile(*doc);
        const QSqlDatabase db = wdb.GetDB();
        const QStringList stored = Rows(db, "SELECT question, answer, type, topic FROM Questions WHERE type <> 'decoy'");
        // The sizes are compared before the sets, because turning the stored rows into a set would
        // hide a word stored twice.
        QCOMPARE(stored.size(), words.size());
        QCOMPARE(QSet<QString>(stored.cbegin(), stored.cend()), words);
        QCOMPARE(wdb.GetNumberOfRows(WordDatabase::StoredRows::SoundRows), words.size());
        QCOMPARE(Count(db, "SELECT COUNT(*) FROM Questions WHERE type = 'decoy'"), decoys.size());
        // The unique rule would let a word into one level twice if its type or answer differed.
        // This asks more of the shipped data: one row for each question in a level.
        QCOMPARE(Count(db, "SELECT COUNT(*) FROM (SELECT question, topic FROM Questions WHERE type <> 'decoy' "
                           "GROUP BY question, topic HAVING COUNT(*) > 1)"), 0);
        // Every word has exactly one sound row named after it.
        QCOMPARE(Count(db, "SELECT COUNT(*) FROM Questions q JOIN MediaFiles m ON m.fk_questionTable = q.pk_ID "
                           "WHERE q.type <> 'decoy'"), words.size());
        for (const QString& row : Rows(db, "SELECT q.answer, m.fileName FROM Questions q JOIN MediaFiles m "
                                           "ON m.fk_questionTable = q.pk_ID")) {
            // The row's columns are joined by a bar, so this split relies on no word containing
            // one.
            const QStringList parts = row.split('|');
            QCOMPARE(parts.at(1), Word::SimplifyString(parts.at(0)));
        }
    }

    void version1IsMigrated_data()
    {
        QTest::addColumn<bool>("withDuplicate");
        QTest::addColumn<bool>("uniqueRuleAfter");
        QTest::newRow("clean") << false << true;
        // Rows that break the new unique rule can't be copied: the rebuild is
        // abandoned and the old table stays whole.
        QTest::newRow("duplicates") << true << false;
    }
    void version1IsMigrated()
    {
        QFETCH(bool, withDuplicate);
        QFETCH(bool, uniqueRuleAfter);
        const QString path = NewPath();
        // The old file is complete before WordDatabase sees it, so SetUp meets it as it would on
        // an updated device.
        RawExec(path, Version1Schema(withDuplicate));
        WordDatabase wdb;
        wdb.Open(path);
        // The two count columns are left out of this query, since the counts are checked where
        // they end up, in WordStats.
        const QString words = "SELECT pk_ID, created_ts, question, answer, type, topic FROM Questions ORDER BY pk_ID";
        const QStringList wordsBefore = Rows(wdb.GetDB(), words);
        wdb.SetUp();
        const QSqlDatabase db = wdb.GetDB();
        // The old file recorded no version at all. SetUp notes it as 1 and adds a row for each
        // step up to 4, also when the rebuild of Questions was abandoned.
        QCOMPARE(Rows(db, "SELECT schemaVersion FROM Versions ORDER BY pk_ID"), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(Rows(db, words), wordsBefore);
        // The counts became the first profile's.
        QCOMPARE(Rows(db, "SELECT * FROM WordStats ORDER BY fk_question"), QStringList({"1|5|4|1", "1|9|0|3", "1|42|2|0"}));
        QCOMPARE(Rows(db, "SELECT pk_ID, fk_profile FROM QuizResults"), QStringList({"1|1"}));
        // The temporary table of the rebuild must be gone after either outcome, whether it
        // replaced the old one or was given up.
        QVERIFY(!wdb.TableExists("Questions_TEMP"));
        QCOMPARE(Count(db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_Questions_topic_type'"), 1);
        // The wrong-answer lookups' indexes come with the upgrade too.
        QCOMPARE(Count(db, "SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'idx_Questions_pick%'"),
                 int(WordDatabase::WrongAnswerIndexNames().size()));
        QCOMPARE(Count(db, "SELECT COUNT(*) FROM CustomWordListsNames"), 10);
        QSqlQuery query(db);
        // With the rule in force this insert clashes with word 5 and fails. Without it the row
        // goes in as number 51, above the highest old ID of 50, and the delete below takes out
        // just that row before the words are compared again.
        QCOMPARE(query.exec("INSERT INTO Questions (question, answer, type, topic) VALUES ('the', 'the', 'adj', '1')"),
                 !uniqueRuleAfter);

        // The next data file arrival adds only the decoy words.
        if (!uniqueRuleAfter)
            query.exec("DELETE FROM Questions WHERE pk_ID > 50");
        wdb.FillFromDataFile(Small());
        // The small file has words the old database lacks, such as "big", yet they stay out: the
        // stored words remain as they were, with their IDs and times.
        QCOMPARE(Rows(db, "SELECT pk_ID, created_ts, question, answer, type, topic FROM Questions WHERE type <> 'decoy' "
                          "ORDER BY pk_ID"),
                 wordsBefore);
        QCOMPARE(Rows(db, "SELECT question FROM Questions WHERE type = 'decoy' ORDER BY pk_ID"), QStringList({"thx", "ant"}));
        QCOMPARE(wdb.GetNumberOfRows(WordDatabase::StoredRows::SoundRows), 3);
        // Next launch: nothing more happens.
        const QStringList after = Dump(db);
        // The dump before and after covers the schema too, so a second rebuild or another version
        // row would be noticed.
        wdb.SetUp();
        QCOMPARE(Dump(db), after);
    }

    void currentVersionIsLeftUntouched()
    {
        const QString path = NewPath();
        {
            WordDatabase wdb("v2first");
            wdb.Open(path);
            wdb.SetUp();
            wdb.FillFromDataFile(Small());
            // A recorded answer puts a player's own data into the file, so that the comparison
            // covers more than what the set-up and the filling write.
            QuizQueries(wdb.GetDB()).RecordAnswer(Fixtures::PLAYER_1, 3, false);
        }
        QStringList before;
        {
            // Reads the file over a plain Qt connection, so that the state is taken before
            // WordDatabase opens it a second time. The block lets go of the connection object
            // first: Qt wants no copy in use when removeDatabase is called.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
            db.setDatabaseName(path);
            db.open();
            before = Dump(db);
        }
        QSqlDatabase::removeDatabase("peek");
        WordDatabase wdb("v2second");
        wdb.Open(path);
        QVERIFY(wdb.SetUp());
        QCOMPARE(Dump(wdb.GetDB()), before);
    }

    // Only a recorded version 1 is rebuilt.
    void otherVersionsAreLeftAlone_data()
    {
        QTest::addColumn<QStringList>("recorded");
        QTest::addColumn<QStringList>("after");
        // A version above the current 4 gets no further row, and the set-up still succeeds.
        QTest::newRow("newer") << QStringList{"INSERT INTO Versions (schemaVersion) VALUES (5)"} << QStringList{"5"};
        // A Versions table without rows is simply given the current version. This differs from a
        // file with no such table, which counts as version 1.
        QTest::newRow("none recorded") << QStringList() << QStringList{"4"};
        // The latest row decides, not the first: the upgrade goes on from 2 and adds 3 and 4.
        QTest::newRow("2 after 1") << QStringList{"INSERT INTO Versions (schemaVersion) VALUES (1)",
                                                  "INSERT INTO Versions (schemaVersion) VALUES (2)"}
                                   << QStringList{"1", "2", "3", "4"};
    }
    void otherVersionsAreLeftAlone()
    {
        QFETCH(QStringList, recorded);
        QFETCH(QStringList, after);
        const QString path = NewPath();
        // The words are the ones without a duplicate, so that a rebuild, if one were tried, would
        // succeed and be seen in the check of the table's SQL.
        RawExec(path, Version1Schema(false)
                          + QStringList{"CREATE TABLE Versions (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                        "created_ts DATE, schemaVersion INT)"}
                          + recorded);
        WordDatabase wdb;
        wdb.Open(path);
        QVERIFY(wdb.SetUp());
        QCOMPARE(Rows(wdb.GetDB(), "SELECT schemaVersion FROM Versions ORDER BY pk_ID"), after);
        // The rebuilt table carries a unique rule and the old one has none, so the missing word
        // UNIQUE shows that Questions was never rebuilt.
        QVERIFY(Rows(wdb.GetDB(), "SELECT sql FROM sqlite_master WHERE name = 'Questions'").first().indexOf("UNIQUE") < 0);
    }

    void renamingCustomLists()
    {
        WordDatabase wdb;
        wdb.Open(NewPath());
        wdb.SetUp();
        // The name belongs to custom1, so the table's unique rule refuses it. The error text is
        // what the caller gets, and both names must be unchanged afterwards.
        const QString error = wdb.UpdateCustomListName("custom3", "Custom 1");
        QVERIFY2(error.startsWith("SQL Error message:") && error.contains("UNIQUE constraint failed")
                     && error.contains("SQL Error details:"),
                 qPrintable(error));
        QCOMPARE(wdb.GetCustomWordListNameFromDB("custom3"), QStringLiteral("Custom 3"));
        QCOMPARE(wdb.GetCustomWordListNameFromDB("custom1"), QStringLiteral("Custom 1"));

        // An empty text means success. The apostrophes check that the name reaches the database as
        // a value.
        QCOMPARE(wdb.UpdateCustomListName("custom3", "Tom's 'words'"), QString());
        QCOMPARE(wdb.GetCustomWordListNameFromDB("custom3"), QStringLiteral("Tom's 'words'"));
        QVERIFY(wdb.IsListNameTaken("Tom's 'words'", "custom1"));
        // Custom 3 is free again once its list has been renamed.
        QVERIFY(!wdb.IsListNameTaken("Custom 3", "custom1"));
        // An unknown key is answered with a readable placeholder made from the key instead of an
        // empty name.
        QCOMPARE(wdb.GetCustomWordListNameFromDB("custom11"), QStringLiteral("n/a: custom11"));
        // No list has that key: nothing was renamed, and the answer says so.
        const QString unknown = wdb.UpdateCustomListName("custom11", "Nobody's");
        // SQLite counts an UPDATE that matches no row as a success, so this error can't come from
        // a failed statement alone.
        QVERIFY2(unknown.startsWith("SQL Error message:") && unknown.contains("SQL Error details:"), qPrintable(unknown));
        QVERIFY(!wdb.IsListNameTaken("Nobody's", "custom1"));
    }

    // A database that lost a table, as a damaged or hand-edited file can: the
    // table is made again at open, what is there keeps its rows, and games
    // find their words again once the data file arrives.
    void missingTableIsCreatedAgain_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("damage");
        // Each of these tables is dropped in a run of its own, so that the rest can be compared
        // with their rows from before.
        for (const char* table : {"MediaFiles", "QuizResults", "Versions", "CustomWordListsNames", "AnswerLog"})
            QTest::newRow(table) << QString(table) << QStringList{QStringLiteral("DROP TABLE %1").arg(table)};
        // Word IDs are not dense in a used database (words added and deleted),
        // so the sound rows left behind don't line up with the words made again.
        QTest::newRow("Questions") << QStringLiteral("Questions")
                                   << QStringList{"UPDATE MediaFiles SET fk_questionTable = fk_questionTable + 2",
                                                  "DROP TABLE Questions"};
        // No table is missing here. Nine names are gone and have to be added around the one that
        // is left, without touching it.
        QTest::newRow("some list names lost") << QString()
                                              << QStringList{"DELETE FROM CustomWordListsNames WHERE listKey <> 'custom3'"};
    }
    void missingTableIsCreatedAgain()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, damage);
        const QString path = NewPath();
        QMap<QString, QStringList> before;
        // These tables have a pk_ID to sort by. WordStats and LevelScores have none and are not
        // compared.
        const QStringList tables = {"Questions", "MediaFiles", "QuizResults", "Versions", "CustomWordListsNames", "AnswerLog"};
        {
            WordDatabase wdb("healFirst");
            QVERIFY(wdb.Open(path));
            QVERIFY(wdb.SetUp());
            QVERIFY(wdb.FillFromDataFile(Small()));
            QuizQueries queries(wdb.GetDB());
            QVERIFY(queries.RecordAnswer(Fixtures::PLAYER_1, 2, false));
            QVERIFY(queries.SaveQuizResult(Fixtures::PLAYER_1, QDateTime(QDate(2026, 1, 2), QTime(3, 4)), 3, 1, "PK"));
            QCOMPARE(wdb.UpdateCustomListName("custom3", "Tom's"), QString());
            for (const QString& t : tables)
                before[t] = Rows(wdb.GetDB(), QStringLiteral("SELECT * FROM %1 ORDER BY pk_ID").arg(t));
        }
        // Runs between the two blocks, when the first database is closed, so the damage is met at
        // the next opening.
        RawExec(path, damage);

        WordDatabase wdb("healSecond");
        QVERIFY(wdb.Open(path));
        QVERIFY(wdb.SetUp());
        const QSqlDatabase db = wdb.GetDB();
        QCOMPARE(UserTables(db), QStringList({"AnswerLog", "ChartGames", "ChartKnown", "CustomWordListsNames", "LevelScores",
                                              "MediaFiles", "Profiles", "Questions", "QuizResults", "Versions", "WordState",
                                              "WordStats"}));
        // Left out are the table that was dropped, the list names, which are checked one by one
        // below, and the sound rows when the words are gone, since their links point at IDs that
        // no longer mean anything.
        for (const QString& t : tables)
            if (t != table && t != "CustomWordListsNames" && !(table == "Questions" && t == "MediaFiles"))
                QCOMPARE(Rows(db, QStringLiteral("SELECT * FROM %1 ORDER BY pk_ID").arg(t)), before[t]);
        QCOMPARE(wdb.GetVersion(), 4);
        // Every list has its name again; a name given by the parent is kept.
        QCOMPARE(Count(db, "SELECT COUNT(*) FROM CustomWordListsNames"), 10);
        // The parent's name is lost only together with its table; then the list falls back to its
        // default.
        QCOMPARE(wdb.GetCustomWordListNameFromDB("custom3"),
                 table == "CustomWordListsNames" ? QStringLiteral("Custom 3") : QStringLiteral("Tom's"));
        QCOMPARE(wdb.GetCustomWordListNameFromDB("custom10"), QStringLiteral("Custom 10"));

        QVERIFY(wdb.FillFromDataFile(Small()));
        // Games find every word of a level again, each with its own sound.
        const auto selection = QuizQueries(db).SelectGameWords(Fixtures::PLAYER_1, "1", 10);
        // Ten words are asked for and three come, since level 1 holds only "the", "I" and "and".
        QCOMPARE(selection.pages.size(), 3);
        for (const auto& page : selection.pages)
            QCOMPARE(page.m_answerSound, Word::SimplifyString(page.m_answerText));
        // The LEFT JOIN keeps a sound row whose word doesn't exist. Its answer then reads as empty
        // and doesn't match the file name, so a leftover row fails the loop below instead of
        // dropping out unseen.
        const QStringList sounds = Rows(db, "SELECT q.answer, m.fileName FROM MediaFiles m "
                                            "LEFT JOIN Questions q ON m.fk_questionTable = q.pk_ID");
        QCOMPARE(sounds.size(), 8);
        for (const QString& row : sounds) {
            const QStringList parts = row.split('|');
            QCOMPARE(parts.at(1), Word::SimplifyString(parts.at(0)));
        }
        // The words must be the same rows as before. The sound rows are compared by number only,
        // because after their table was dropped they are new rows.
        if (table != "Questions") {
            QCOMPARE(Rows(db, "SELECT * FROM Questions ORDER BY pk_ID"), before["Questions"]);
            QCOMPARE(Rows(db, "SELECT * FROM MediaFiles ORDER BY pk_ID").size(), before["MediaFiles"].size());
        }
        if (table != "QuizResults")
            QCOMPARE(Count(db, "SELECT COUNT(*) FROM QuizResults"), 1);
    }

    // Each filling is one transaction: a refused insert rolls its filling back
    // whole and is reported, and the next arrival tries again.
    void refusedFillingIsReportedAndRolledBack_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("emptied");  // the rows the refused filling would have added
        // The refusal comes at the fourth word, when three are already in. Only a rollback of the
        // whole filling brings the count back to 0.
        QTest::newRow("words") << "BEFORE INSERT ON Questions WHEN NEW.type <> 'decoy' AND "
                                  "(SELECT COUNT(*) FROM Questions) >= 3"
                               << "SELECT COUNT(*) FROM Questions WHERE type <> 'decoy'";
        // The decoy "thx" goes in before "ant" is refused, so here too something has to be rolled
        // back.
        QTest::newRow("decoys") << "BEFORE INSERT ON Questions WHEN NEW.type = 'decoy' AND NEW.question = 'ant'"
                                << "SELECT COUNT(*) FROM Questions WHERE type = 'decoy'";
        // The sound row "big" is the last of the eight.
        QTest::newRow("sound rows") << "BEFORE INSERT ON MediaFiles WHEN NEW.fileName = 'big'"
                                    << "SELECT COUNT(*) FROM MediaFiles";
    }
    void refusedFillingIsReportedAndRolledBack()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, emptied);
        WordDatabase wdb;
        QVERIFY(wdb.Open(NewPath()));
        QVERIFY(wdb.SetUp());
        QSqlQuery query(wdb.GetDB());
        // ABORT undoes just the refused statement and leaves the transaction open with its earlier
        // rows, so the filling itself has to roll back.
        QVERIFY(query.exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        QVERIFY(!wdb.FillFromDataFile(Small()));
        QCOMPARE(Count(wdb.GetDB(), emptied), 0);
        QVERIFY(query.exec("DROP TRIGGER refuse"));
        // With the trigger gone the same call must complete the work, which also shows that no
        // transaction was left open by the failure. The totals are those of an undisturbed
        // filling.
        QVERIFY(wdb.FillFromDataFile(Small()));
        QCOMPARE(wdb.GetNumberOfRows(WordDatabase::StoredRows::Words), 10);
        QCOMPARE(wdb.GetNumberOfRows(WordDatabase::StoredRows::SoundRows), 8);
    }

    void refusedListNamesFailTheSetUp()
    {
        const QString path = NewPath();
        // The table exists already and refuses every insert, so SetUp can't add the ten names. It
        // has to report that instead of going on with lists that have no name.
        RawExec(path, {"CREATE TABLE CustomWordListsNames (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, listKey TEXT, "
                       "name TEXT, UNIQUE(name) ON CONFLICT FAIL)",
                       "CREATE TRIGGER refuse BEFORE INSERT ON CustomWordListsNames BEGIN SELECT RAISE(ABORT, 'no'); END"});
        WordDatabase wdb;
        QVERIFY(wdb.Open(path));
        QVERIFY(!wdb.SetUp());
        QCOMPARE(Count(wdb.GetDB(), "SELECT COUNT(*) FROM CustomWordListsNames"), 0);
    }

    void tableTestAndRowCounts()
    {
        WordDatabase wdb;
        wdb.Open(NewPath());
        QVERIFY(!wdb.TableExists("Questions"));  // no tables yet
        wdb.SetUp();
        wdb.FillFromDataFile(Small());
        // Table names are matched without regard to capitals, as SQLite does itself, but as a
        // whole: "Question" is not found.
        QVERIFY(wdb.TableExists("questions"));
        QVERIFY(WordDatabase::TableExists(wdb.GetDB(), "VERSIONS"));
        QVERIFY(!wdb.TableExists("Question"));
        // Words counts the decoys as well: eight words and two decoys make 10. Only the eight have
        // sound rows.
        QCOMPARE(wdb.GetNumberOfRows(WordDatabase::StoredRows::Words), 10);
        QCOMPARE(wdb.GetNumberOfRows(WordDatabase::StoredRows::SoundRows), 8);
        QCOMPARE(Count(wdb.GetDB(), "SELECT COUNT(*) FROM Questions WHERE type = 'decoy'"), 2);
    }

    void listNameTaken_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("exceptListKey");
        QTest::addColumn<bool>("taken");
        QTest::newRow("another list's name") << "Custom 2" << "custom1" << true;
        // A list may be given the name it already has, so the dialogue's own list is passed as the
        // exception.
        QTest::newRow("the list's own name") << "Custom 2" << "custom2" << false;
        QTest::newRow("no list excepted") << "Custom 2" << "" << true;
        QTest::newRow("a renamed list's name") << "Tom's 'words'" << "custom1" << true;
        QTest::newRow("the name it gave up") << "Custom 3" << "custom1" << false;
        // The comparison is exact, in capitals and in spaces, as the next row shows.
        QTest::newRow("other capitals") << "custom 2" << "custom1" << false;
        QTest::newRow("a space more") << "Custom 2 " << "custom1" << false;
        // Pasted into the SQL text, this would turn into a condition true for every row and the
        // name would count as taken.
        QTest::newRow("a value, never SQL") << "x' OR '1'='1" << "custom1" << false;
    }
    void listNameTaken()
    {
        QFETCH(QString, name);
        QFETCH(QString, exceptListKey);
        WordDatabase wdb;
        QVERIFY(wdb.Open(NewPath()));
        QVERIFY(wdb.SetUp());
        // Done for every row, since two of them depend on custom3 having changed its name.
        QCOMPARE(wdb.UpdateCustomListName("custom3", "Tom's 'words'"), QString());
        QTEST(wdb.IsListNameTaken(name, exceptListKey), "taken");
    }

    void timestampsReadBackAndSort()
    {
        // The three times are chosen to go wrong as text if a part were not padded: 9 would sort
        // after 10 for the hours, and 3 after 12 for the months. Written as 09 and 03 they sort as
        // they should.
        const QDateTime a(QDate(2025, 3, 5), QTime(9, 59, 59, 999));
        const QDateTime b(QDate(2025, 3, 5), QTime(10, 0, 0, 1));
        const QDateTime c(QDate(2025, 12, 1), QTime(0, 0));
        QCOMPARE(WordDatabase::ParseTimestamp(WordDatabase::TimestampText(a)), a);
        QVERIFY(WordDatabase::TimestampText(a) < WordDatabase::TimestampText(b));
        QVERIFY(WordDatabase::TimestampText(b) < WordDatabase::TimestampText(c));
        // A null value, as from an empty column, gives an invalid time that the caller can test
        // for.
        QVERIFY(!WordDatabase::ParseTimestamp(QVariant()).isValid());
    }

    void damagedDatabaseGivesQuietDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");  // empty: the path is a folder
        QTest::newRow("random bytes") << Fixtures::NoiseBytes(99, 65536);
        QTest::newRow("cannot be opened") << QByteArray();
    }
    void damagedDatabaseGivesQuietDefaults()
    {
        QFETCH(QByteArray, content);
        const QString path = NewPath();
        if (content.isEmpty()) {
            // A folder in the place of the file makes the opening itself fail.
            QVERIFY(QDir().mkpath(path));
        } else {
            // The block ends the QFile, which writes out its buffer and closes it before the
            // database opens the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        WordDatabase wdb;
        // The answer is not checked, because SQLite may open a file without reading it and notice
        // the damage at the first statement. SetUp is the call that must fail in both cases.
        wdb.Open(path);
        QVERIFY(!wdb.SetUp());
        wdb.FillFromDataFile(Small());
        // A failed query has a value of its own, so that it can't be taken for an old version and
        // start a migration.
        QCOMPARE(wdb.GetVersion(), int(WordDatabase::VERSION_QUERY_FAILED));
        QVERIFY(!wdb.TableExists("Questions"));
        // Reading calls answer with zero, false or a placeholder, while the writing calls below
        // have to report their failure.
        QCOMPARE(wdb.GetNumberOfRows(WordDatabase::StoredRows::Words), 0);
        QCOMPARE(wdb.GetNumberOfRows(WordDatabase::StoredRows::SoundRows), 0);
        QVERIFY(!wdb.IsListNameTaken("Custom 1", "custom2"));
        QCOMPARE(wdb.GetCustomWordListNameFromDB("custom1"), QStringLiteral("n/a: custom1"));
        QVERIFY(!wdb.UpdateCustomListName("custom1", "Mine").isEmpty());
        const QuizQueries queries(wdb.GetDB());
        QVERIFY(queries.SelectGameWords(Fixtures::PLAYER_1, "1", 7).pages.isEmpty());
        QCOMPARE(queries.GetNumberOfWordsForTopic("custom1"), 0);
        QCOMPARE(queries.GetNumberOfWordsForTopic("@include_all_keys@"), 0);
        QVERIFY(!queries.OneRowFound(Fixtures::PLAYER_1));
        QVERIFY(!queries.RecordAnswer(Fixtures::PLAYER_1, 1, true));
        QVERIFY(!queries.SaveQuizResult(Fixtures::PLAYER_1, QDateTime::currentDateTime(), 1, 1, "PK"));
        // The damaged file is left as it was.
        if (!content.isEmpty()) {
            // Compared byte by byte after all the calls above, so that none of the failed writes
            // or the set-up may have altered the file.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
    }
};

PELLORIN_TEST_MAIN(TestWordDatabase)
#include "tst_worddatabase.moc"
