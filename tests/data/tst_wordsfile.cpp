/*
 * Exercises the whole way of a words file: a source device exports its lists, and optionally its
 * children's profiles, to one file, and another device reads and applies it. The devices are real
 * SQLite databases and storage folders in temporary folders, so results are checked by querying
 * rows and hashing files. An import goes in two steps: Read fills the placement and arrival
 * choices, which a case may change, and then Apply stores them. Both steps, like an export, return
 * a job that has to be waited for before its outcome is read. Failure cases damage the file or
 * inject a fault, then compare the device's snapshots.
 */
#include "support/TestMain.h"
#include "support/Fixtures.h"
#include "TestPaths.h"
#include "data/WordDatabase.h"
#include "data/wordsfile/TransferProgress.h"
#include "data/wordsfile/WordsFileImporter.h"
#include "data/wordsfile/WordsFileWriter.h"
#include "data/wordsfile/WordsTransfer.h"
#include "data/WordStateRule.h"
#include "data/WordStateStore.h"
#include "data/wordsfile/ProfilesSection.h"
#include "shots/WordsFileSamples.h"
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <memory>

using WordsFileFormat::Refusal;

namespace {
// A device: its database and storage folder in a fresh temporary folder.
struct Device
{
    // Declared before the database so that it is destroyed after it: members go in reverse order,
    // and the folder must not be removed while the database object still exists.
    QTemporaryDir dir;
    std::unique_ptr<WordDatabase> db;
    QString storage;

    // `builtIn`: with the shipped words, as the app fills them.
    explicit Device(const QString& name, bool builtIn = false)
    {
        db = std::make_unique<WordDatabase>(name);
        storage = dir.filePath("storage");
        QDir().mkpath(storage);
        // The order matters and stops at the first failure: open, then set up, then the shipped
        // words if wanted. qFatal ends the run, since a QVERIFY here would just return from the
        // constructor and hand the test a half-built device.
        if (!db->Open(dir.filePath("words.db")) || !db->SetUp() || (builtIn && !WordsFileSamples::FillBuiltInWords(*db)))
            qFatal("device %s could not be set up", qPrintable(name));
    }
    // Returned by value, so a test can set the fault function on its own copy while a later call
    // still gives files without a fault.
    DeviceFiles Files() const { return DeviceFiles{db->GetDB().databaseName(), storage, {}}; }

    // Runs one statement and gives each row as its values joined by '|', for example
    // "custom3|Farm", which callers take apart with section(). NULL reads as an empty string here,
    // so a test that must tell the two apart asks for IS NULL in the SQL. A failed query comes
    // back as one "ERROR: ..." row, which then shows up in the failed comparison. An UPDATE gives
    // no rows.
    QStringList Rows(const QString& sql) const
    {
        QSqlQuery query(db->GetDB());
        if (!query.exec(sql))
            return {"ERROR: " + query.lastError().text()};
        QStringList rows;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            rows << values.join('|');
        }
        return rows;
    }
    // Everything an import may touch: list names, words with their sound rows,
    // and every file of the storage folder with its content.
    QStringList Snapshot() const
    {
        // The snapshot holds row ids and file names, which differ between devices, so it serves to
        // compare one device with itself before and after. Progress() and ListsWithRecordings()
        // are the ones for comparing two devices.
        QStringList all = Rows("SELECT listKey, name FROM CustomWordListsNames ORDER BY listKey");
        // LEFT JOIN keeps a word that has no recording row in the listing; an inner join would
        // hide its loss or arrival.
        all += Rows("SELECT q.pk_ID, q.topic, q.question, q.type, q.created_ts, m.fileName FROM Questions q "
                    "LEFT JOIN MediaFiles m ON m.fk_questionTable = q.pk_ID ORDER BY q.pk_ID");
        // Hidden files are included because staged recordings have names beginning with a dot
        // (".import-"), so a leftover one changes the snapshot.
        QDirIterator files(storage, QDir::Files | QDir::Hidden);
        QStringList listing;
        while (files.hasNext()) {
            QFile file(files.next());
            file.open(QIODevice::ReadOnly);
            listing << files.fileName() + ":" + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        // The directory iterator promises no order, so the listing is sorted to make two snapshots
        // comparable.
        listing.sort();
        return all + listing + Rows("SELECT * FROM Profiles ORDER BY pk_ID") + Rows("SELECT * FROM WordStats ORDER BY 1, 2")
            + Rows("SELECT * FROM LevelScores ORDER BY 1, 2") + Rows("SELECT * FROM QuizResults ORDER BY pk_ID")
            + Rows("SELECT * FROM AnswerLog ORDER BY pk_ID");
    }
    // A word as any device names it: a built-in one by level and text, a
    // custom one by its list's name and text.
    static QString WordName(const QString& alias)
    {
        // Returns a subselect to paste into a larger SELECT, with `alias` being the column that
        // holds the word's id, such as "s.fk_question". The list's name replaces its key because
        // an import may move a list: Farm is custom3 on the source and custom2 on the target, yet
        // both give "Farm:" and the word.
        return "(SELECT CASE WHEN q.topic LIKE 'custom%' THEN (SELECT n.name FROM CustomWordListsNames n WHERE "
               "n.listKey = q.topic) ELSE q.topic END || ':' || q.question FROM Questions q WHERE q.pk_ID = " + alias + ")";
    }
    // Each child's progress, words named as above: the profile with its
    // options, its counts, results and answer history with the standings.
    QStringList Progress() const
    {
        // COALESCE turns a level that is a custom list into that list's name and leaves other
        // values as they are: 'custom3' becomes 'Farm', while '3' and 'n/a' stay. The LEFT JOIN on
        // the scores keeps a word that has counts but no score. Results and the answers of one
        // word are ordered by row id, so a changed order of storing shows as a difference.
        return Rows("SELECT name, picture, nQuestionsPerGame, answerTextCase, COALESCE((SELECT n.name FROM "
                    "CustomWordListsNames n WHERE n.listKey = levelKey), levelKey), practice FROM Profiles ORDER BY name")
            + Rows("SELECT p.name, " + WordName("s.fk_question") + " AS w, s.nRightAnswers, s.nWrongAnswers, l.score "
                   "FROM WordStats s JOIN Profiles p ON p.pk_ID = s.fk_profile LEFT JOIN LevelScores l ON "
                   "l.fk_profile = s.fk_profile AND l.fk_question = s.fk_question ORDER BY p.name, w")
            + Rows("SELECT p.name, r.created_ts, r.topic, r.nRightAnswers, r.nWrongAnswers FROM QuizResults r "
                   "JOIN Profiles p ON p.pk_ID = r.fk_profile ORDER BY p.name, r.pk_ID")
            + Rows("SELECT p.name, " + WordName("a.wordId") + " AS w, a.answeredAt, a.localDay, a.gameId, a.isRight, "
                   "a.firstTap, a.responseMs, a.asked, a.known, a.daysCounted, a.lastDay, a.reviewStep, a.dueDay "
                   "FROM AnswerLog a JOIN Profiles p ON p.pk_ID = a.profileId ORDER BY p.name, w, a.pk_ID");
    }
    int ProfileId(const QString& name) const
    {
        // Gives -1 when no profile has the name. The name is pasted into the SQL, so it must not
        // hold a single quote.
        return Rows("SELECT pk_ID FROM Profiles WHERE name = '" + name + "'").value(0, "-1").toInt();
    }
    // "name: word=<sha of its recording>, ..." for each custom list with words.
    QStringList ListsWithRecordings() const
    {
        // Recordings are compared by a hash of their content, because the importing device gives
        // the files names of its own. Lists come in the order of their rows and words by their
        // text, so neither keys nor word ids enter the result.
        QStringList lists;
        for (const QString& row : Rows("SELECT listKey, name FROM CustomWordListsNames ORDER BY pk_ID")) {
            const QString key = row.section('|', 0, 0);
            QStringList words;
            for (const QString& word : Rows("SELECT q.question, m.fileName FROM Questions q JOIN MediaFiles m ON "
                                            "m.fk_questionTable = q.pk_ID WHERE q.topic = '" + key + "' ORDER BY q.question")) {
                // The database holds the bare name; the folder and ".mp3" are added here. A row
                // whose file cannot be opened is reported as MISSING instead of being skipped.
                QFile file(storage + "/" + word.section('|', 1) + ".mp3");
                if (!file.open(QIODevice::ReadOnly))
                    words << word.section('|', 0, 0) + "=MISSING";
                else
                    words << word.section('|', 0, 0) + "=" + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
            }
            if (!words.isEmpty())
                lists << row.section('|', 1) + ": " + words.join(", ");
        }
        return lists;
    }
    QStringList SoundFileNames() const { return Rows("SELECT fileName FROM MediaFiles WHERE fileName IS NOT NULL"); }
};

// Blocks until the job is done, running the event loop meanwhile. A failed QVERIFY in here returns
// from this helper, not from the test, so the calling test carries on to its own checks with the
// failure recorded.
void Wait(TransferJob* job)
{
    QSignalSpy finished(job, &TransferJob::Finished);
    // The job was started before the spy existed. If Finished was emitted before that, the spy
    // never sees it and the wait runs its full 30 seconds; a job that no longer runs then still
    // counts as done.
    QVERIFY(finished.wait(30000) || !job->IsRunning());
}

// Runs a single statement on the file, as Qt's SQLite driver takes one statement per call. A
// statement that fails ends the run, so a damaged-file case cannot pass with a file that was never
// damaged.
void Exec(const QString& path, const QString& sql)
{
    // Stands before the query so that the query is destroyed first; a QSqlQuery should not outlive
    // its connection.
    ScopedConnection file(path);
    QSqlQuery query(file.Db());
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
}

// A file that cannot be opened gives an empty array, which fails the caller's comparison with the
// expected bytes.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}
}  // namespace

// Qt Test runs each private slot as a case, and a slot ending in _data fills the table for the
// slot of the same name. One object serves the whole run, so the output folder, the device counter
// and the recorded names carry over from case to case.
class TestWordsFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_out;
    // Numbers the device names, so that no two devices of a run share one.
    int m_devices = 0;
    QStringList m_named;  // every name the naming rule gave

    std::unique_ptr<Device> NewDevice(bool builtIn = false)
    {
        return std::make_unique<Device>(QString("device%1").arg(++m_devices), builtIn);
    }
    CustomListsImport::NameRecording Namer()
    {
        // Wraps the sample naming rule and notes each name it gives, so a test can check that
        // stored file names came from the rule. The function holds `this` and must not be called
        // after the test object is gone.
        return [this](const QString& word, const QDateTime& time) {
            const QString name = WordsFileSamples::NameRecording(word, time);
            m_named << name;
            return name;
        };
    }
    // A source device with "Animals" (custom1, 4 words) and "Farm" (custom3, 3 words).
    std::unique_ptr<Device> SourceDevice()
    {
        auto device = NewDevice();
        // The numbers are the count of lists, the words in each and the first list's number. The
        // gap at custom2 is useful: on an empty device Farm moves from custom3 to custom2, so a
        // test notices a key that was copied instead of translated. qFatal is used because QVERIFY
        // expands to a bare return, which a function with a return value cannot hold.
        if (!WordsFileSamples::FillLists(device->db->GetDB(), device->storage, 1, 4, 1, {"Animals"})
            || !WordsFileSamples::FillLists(device->db->GetDB(), device->storage, 1, 3, 3, {"Farm"}))
            qFatal("sample words could not be stored");
        return device;
    }
    // The source device with the shipped words, and three children who have
    // played them and the custom words: "Player 1" (its level the Farm list),
    // Sam and Mia.
    std::unique_ptr<Device> SourceWithChildren(int answersEach = 120)
    {
        auto device = NewDevice(true);
        if (!WordsFileSamples::FillLists(device->db->GetDB(), device->storage, 1, 4, 1, {"Animals"})
            || !WordsFileSamples::FillLists(device->db->GetDB(), device->storage, 1, 3, 3, {"Farm"})
            || !WordsFileSamples::FillProgress(device->db->GetDB(), {"Player 1", "Sam", "Mia"}, answersEach, 7))
            qFatal("sample progress could not be stored");
        // The three children cover the three kinds of level: a custom list, whose key must be
        // translated on import, a built-in level, and none chosen. These updates return no rows,
        // so the result of Rows() is dropped.
        device->Rows("UPDATE Profiles SET levelKey = 'custom3', nQuestionsPerGame = 10, practice = 1 WHERE pk_ID = 1");
        device->Rows("UPDATE Profiles SET levelKey = '3', answerTextCase = 0 WHERE name = 'Sam'");
        device->Rows("UPDATE Profiles SET levelKey = 'n/a' WHERE name = 'Mia'");  // none chosen yet, as the app stores it
        return device;
    }
    QString Export(const Device& device, const QStringList& keys, const QString& name = "words.pellorin-words",
                   bool withProfiles = false)
    {
        // Cases share this folder, so a later export under the same name replaces the earlier
        // file. A case that needs its file undisturbed passes a name of its own.
        const QString path = m_out.filePath(name);
        WordsExport exporter(device.Files());
        TransferJob* job = exporter.Start(keys, path, withProfiles);
        // The result is valid only once the job has finished. The exporter is a local object, so
        // the wait also keeps it alive for as long as the job runs.
        Wait(job);
        if (!exporter.Result().ok)
            qFatal("export failed: %s", qPrintable(exporter.Result().detail));
        return path;
    }

private slots:
    void roundTripGivesTheSameListsWordsAndRecordings()
    {
        auto source = SourceDevice();
        const QString path = Export(*source, {"custom1", "custom3"});
        auto target = NewDevice();
        // Earlier cases have added names too; without this, a name given for another import would
        // satisfy the check below.
        m_named.clear();
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        QCOMPARE(import.Refusal(), Refusal::None);
        QCOMPARE(import.Lists().size(), 2);
        // The device has no words yet, so the lists take the first two places: Animals stays
        // custom1 and Farm, custom3 on the source, becomes custom2.
        QCOMPARE(import.ListsSection().Placement(), QStringList({"custom1", "custom2"}));
        Wait(import.Apply());
        QVERIFY2(import.Applied(), qPrintable(import.Detail()));

        QCOMPARE(target->ListsWithRecordings(), source->ListsWithRecordings());
        // Equal lists alone would not prove it, since both sides could lack the same recording.
        QVERIFY(!target->ListsWithRecordings().join("").contains("MISSING"));
        // Every recording is named by the app's rule, never by the file.
        for (const QString& name : target->SoundFileNames())
            QVERIFY2(m_named.contains(name), qPrintable(name));
        // Farm's three words arrive under the translated key, with no right answers counted.
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM Questions WHERE topic = 'custom2' AND nRightAnswers = 0"), QStringList{"3"});
        // Nothing staged is left behind.
        QCOMPARE(QDir(target->storage).entryList({".import-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    void wordsTheAppDoesNotKeepStayOut()
    {
        auto source = SourceDevice();
        const QString path = Export(*source, {"custom1"});
        // value(1) is the second of the four Animals words, so the refused word lies inside the
        // list and words on both sides of it still have to arrive.
        const QString refused = source->Rows("SELECT question FROM Questions WHERE topic = 'custom1' ORDER BY pk_ID").value(1);
        auto target = NewDevice();
        // The last argument is the device's own rule for words. Returning false leaves that one
        // word out and does not refuse the file.
        WordsImport import(target->Files(), Namer(), nullptr, [refused](const QString& word) { return word != refused; });
        Wait(import.Read(path));
        QCOMPARE(import.Refusal(), Refusal::None);
        // The count is known after Read, before anything is stored. Of four words one is left out,
        // and Apply then stores three.
        QCOMPARE(import.ListsSection().WordsLeftOut(), 1);
        Wait(import.Apply());
        QVERIFY(import.Applied());
        QCOMPARE(import.ListsSection().WordsImported(), 3);
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM Questions WHERE question = '" + refused + "'"), QStringList{"0"});
        // The refused word's recording stays out with it: three media rows for three words.
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM MediaFiles"), QStringList{"3"});
    }

    void childrenTravelWithTheirProgress()
    {
        auto source = SourceWithChildren();
        const QString path = Export(*source, {"custom1", "custom3"}, "children.pellorin-words", true);
        {
            // The inner block ends the connection to the file before the import opens it.
            ScopedConnection file(path);
            QSqlQuery query(file.Db());
            QVERIFY(query.exec("SELECT version, items FROM Sections WHERE name = 'profiles'") && query.next());
            QCOMPARE(query.value(0).toInt(), ProfilesSection::VERSION);
            QCOMPARE(query.value(1).toInt(), 3);
        }
        // The target needs the shipped words as well, since progress on built-in words is matched
        // by level and text to the words it has.
        auto target = NewDevice(true);
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        QCOMPARE(import.Refusal(), Refusal::None);
        QVERIFY(import.HasProfiles());
        QCOMPARE(import.ProfilesSection().Profiles().size(), 3);
        // Profiles keep the order in which the children were stored, so index 1 is Sam, with the
        // default of 120 answers.
        QCOMPARE(import.ProfilesSection().Profiles()[1].answers, 120);
        // "Player 1" meets the device's own; the others are new.
        using ProfilesSection::Arrival;
        // These are the defaults Read proposes: Merge where the device has a profile of that name,
        // New otherwise. A fresh device already has "Player 1".
        QCOMPARE(import.ProfilesSection().Arrivals(), QList<Arrival>({Arrival::Merge, Arrival::New, Arrival::New}));
        Wait(import.Apply());
        QVERIFY2(import.Applied(), qPrintable(import.Detail()));
        QCOMPARE(import.ProfilesSection().Merged(), 1);
        QCOMPARE(import.ProfilesSection().Added(), 2);
        QCOMPARE(import.ProfilesSection().AnswersLeftOut(), 0);
        // Covers options, counts, scores, results and the answers with their standings in one
        // comparison, with words and levels by name, as ids and list keys may differ.
        QCOMPARE(target->Progress(), source->Progress());
        // Guards against two empty results being equal: 3 children with 120 answers make 360 rows
        // before profiles and counts are added.
        QVERIFY(target->Progress().size() > 3 * 120);
        // "Player 1" chose the Farm list, which arrived as custom2.
        QCOMPARE(target->Rows("SELECT levelKey FROM Profiles WHERE name = 'Player 1'"), QStringList{"custom2"});
        QCOMPARE(target->ListsWithRecordings(), source->ListsWithRecordings());
    }

    void fileWithoutProfilesLeavesThemAlone()
    {
        // The source does have children with progress, but Export is called without
        // `withProfiles`, so the file must not carry them.
        auto source = SourceWithChildren(20);
        const QString path = Export(*source, {"custom1"});
        auto target = NewDevice(true);
        const QStringList before = target->Progress();
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        QCOMPARE(import.Refusal(), Refusal::None);
        QVERIFY(!import.HasProfiles());
        Wait(import.Apply());
        QVERIFY(import.Applied());
        QCOMPARE(target->Progress(), before);
    }

    void profilesAloneNeedNoList()
    {
        auto source = SourceWithChildren(30);
        // An empty list of keys is allowed when profiles are exported.
        const QString path = Export(*source, {}, "alone.pellorin-words", true);
        auto target = NewDevice(true);
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        QCOMPARE(import.Refusal(), Refusal::None);
        QCOMPARE(import.Lists().size(), 0);
        Wait(import.Apply());
        QVERIFY(import.Applied());
        // The custom words' answers stayed on the source: only built-in ones came.
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM Profiles"), QStringList{"3"});
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM AnswerLog a JOIN Questions q ON q.pk_ID = a.wordId "
                              "WHERE q.topic LIKE 'custom%'"), QStringList{"0"});
        // The expected number is taken from the source by counting its answers to built-in words,
        // so the case does not depend on how the sample data spreads answers over words.
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM AnswerLog"),
                 source->Rows("SELECT COUNT(*) FROM AnswerLog a JOIN Questions q ON q.pk_ID = a.wordId "
                              "WHERE q.topic NOT LIKE 'custom%'"));
    }

    void mergeByNameAddsUp()
    {
        auto source = SourceWithChildren();
        const QString path = Export(*source, {"custom1", "custom3"}, "merge.pellorin-words", true);
        auto target = NewDevice(true);
        // The device's Sam played the same days (the histories interleave).
        QVERIFY(WordsFileSamples::FillProgress(target->db->GetDB(), {"Sam"}, 80, 3));
        // Gives Sam's right and wrong counts keyed by the word's name, because the word ids of two
        // devices cannot be compared.
        const auto countsOf = [](const Device& device) {
            QHash<QString, QPair<int, int>> counts;
            for (const QString& row : device.Rows("SELECT " + Device::WordName("s.fk_question") + ", s.nRightAnswers, "
                                                  "s.nWrongAnswers FROM WordStats s JOIN Profiles p ON p.pk_ID = "
                                                  "s.fk_profile WHERE p.name = 'Sam'"))
                counts.insert(row.section('|', 0, 0), {row.section('|', 1, 1).toInt(), row.section('|', 2, 2).toInt()});
            return counts;
        };
        const auto before = countsOf(*target), carried = countsOf(*source);
        // Leaves out the row id on purpose: putting answers in order of time may give rows new
        // ids, while the answers themselves must survive.
        const QStringList ownAnswers = target->Rows("SELECT wordId, answeredAt, isRight, responseMs FROM AnswerLog");
        const int ownResults = target->Rows("SELECT COUNT(*) FROM QuizResults").value(0).toInt();
        const int samId = target->ProfileId("Sam");
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        import.ProfilesSection().SetArrivals({ProfilesSection::Arrival::LeaveOut, ProfilesSection::Arrival::Merge,
                                              ProfilesSection::Arrival::LeaveOut});
        // Choices stand in the order of the file's profiles, so here only Sam, the second, is
        // taken, and merged. They have to be set after Read, which fills in the defaults, and
        // before Apply, which acts on them.
        Wait(import.Apply());
        QVERIFY2(import.Applied(), qPrintable(import.Detail()));
        QCOMPARE(target->Rows("SELECT name FROM Profiles ORDER BY pk_ID"), QStringList({"Player 1", "Sam"}));
        // Merging keeps the device's profile row, so whatever refers to Sam's id still holds.
        QCOMPARE(target->ProfileId("Sam"), samId);
        // Counts add up word by word.
        const auto after = countsOf(*target);
        // The union of the words from both sides. Together with the size check it shows that no
        // word was lost and none was made up.
        QSet<QString> words;
        for (const QString& w : before.keys() + carried.keys())
            words.insert(w);
        QCOMPARE(after.size(), words.size());
        for (const QString& w : words) {
            // value() gives a pair of zeros for a word the hash lacks, so a word played on one
            // side keeps its counts unchanged.
            const QPair<int, int> sum{before.value(w).first + carried.value(w).first,
                                      before.value(w).second + carried.value(w).second};
            QCOMPARE(after.value(w), sum);
        }
        // Results and answers are appended; the device's own answers all stay.
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM QuizResults WHERE fk_profile = " + QString::number(samId)),
                 QStringList{QString::number(ownResults + 12)});
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM AnswerLog"), QStringList{QString::number(80 + 120)});
        const QStringList all = target->Rows("SELECT wordId, answeredAt, isRight, responseMs FROM AnswerLog");
        for (const QString& own : ownAnswers)
            QVERIFY2(all.contains(own), qPrintable(own));
        // Each word's history reads in the order it was given, and its
        // standings are the rule's over that history.
        QHash<int, QList<AnswerFact>> history;
        // Time order is checked within one word only; the rows come sorted by word first, so time
        // may jump back where a new word begins. Starting lastWord at -1 keeps the first row from
        // being compared with nothing.
        qint64 lastAt = 0;
        int lastWord = -1;
        // No filter by profile is needed, since Sam is the only one on this device with answers.
        // Row id order within a word is the order in which its history is read.
        for (const QString& row : target->Rows("SELECT wordId, answeredAt, localDay, isRight, firstTap, responseMs, "
                                               "asked, known, daysCounted, lastDay, reviewStep, dueDay FROM AnswerLog "
                                               "ORDER BY wordId, pk_ID")) {
            const QStringList v = row.split('|');
            const int word = v[0].toInt();
            if (word == lastWord)
                QVERIFY(v[1].toLongLong() >= lastAt);
            lastWord = word;
            lastAt = v[1].toLongLong();
            // Fields 2 to 5 are the day, right, first tap and response time, the facts the rule
            // works from.
            history[word].append({v[2].toInt(), v[3] == "1", v[4] == "1", v[5].toInt()});
            // Folds the history up to and including this row, so each stored standing is checked
            // as of its own answer, not just the last one. An answer slotted in by the merge
            // without recomputing the later rows would fail here.
            const WordStanding s = WordStateRule::Fold(history[word]);
            // mid(6) leaves the six standing columns, from asked to dueDay, compared as text in
            // the order of the SELECT.
            QCOMPARE(QStringList(v.mid(6)), QStringList({QString::number(s.asked), QString::number(s.known),
                                                         QString::number(s.daysCounted), QString::number(s.lastDay),
                                                         QString::number(s.reviewStep), QString::number(s.dueDay)}));
        }
        // The word states the wall and Smart practice read are the ones the
        // merged history gives, as a fold of the whole log gives them.
        const QString states = QStringLiteral("SELECT * FROM WordState ORDER BY 1, 2");
        // Has to be read before Rebuild, which replaces the stored states with ones computed from
        // the whole log. Equal rows before and after mean the merge had already stored the right
        // ones.
        const QStringList merged = target->Rows(states);
        QVERIFY(!merged.isEmpty());
        QVERIFY(WordStateStore(target->db->GetDB()).Rebuild(samId));
        QCOMPARE(merged, target->Rows(states));
    }

    void newProfileOnATakenNameGetsAFreeOne()
    {
        auto source = SourceWithChildren(40);
        const QString path = Export(*source, {"custom1", "custom3"}, "clash.pellorin-words", true);
        auto target = NewDevice(true);
        // Gives the device a Sam of its own, so two of the three carried names are taken: "Player
        // 1" and "Sam".
        QVERIFY(WordsFileSamples::FillProgress(target->db->GetDB(), {"Sam"}, 30, 3));
        const QStringList samBefore = target->Rows("SELECT * FROM AnswerLog WHERE profileId = "
                                                   + QString::number(target->ProfileId("Sam")));
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        using ProfilesSection::Arrival;
        import.ProfilesSection().SetArrivals({Arrival::New, Arrival::New, Arrival::New});
        // FinalNames computes the names without storing anything. The same three names are then
        // expected in the database, so what it foretells and what Apply does must agree.
        QCOMPARE(ProfilesImport::FinalNames(import.ProfilesSection().Profiles(), import.ProfilesSection().Arrivals(),
                                            import.ProfilesSection().DeviceProfiles()),
                 QStringList({"Player 1 (2)", "Sam (2)", "Mia"}));
        Wait(import.Apply());
        QVERIFY2(import.Applied(), qPrintable(import.Detail()));
        QCOMPARE(target->Rows("SELECT name FROM Profiles ORDER BY pk_ID"),
                 QStringList({"Player 1", "Sam", "Player 1 (2)", "Sam (2)", "Mia"}));
        // Compares whole rows, ids included: a carried Sam who comes as a new profile must not
        // touch the history of the device's Sam.
        QCOMPARE(target->Rows("SELECT * FROM AnswerLog WHERE profileId = " + QString::number(target->ProfileId("Sam"))),
                 samBefore);
        // The carried answers hang on the new profile, with 40 for this child as exported.
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM AnswerLog WHERE profileId = "
                              + QString::number(target->ProfileId("Sam (2)"))),
                 QStringList{"40"});
    }

    void freeName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << "Mia" << QStringList{"Sam"} << "Mia";
        QTest::newRow("taken") << "Sam" << QStringList{"Sam"} << "Sam (2)";
        // Names that differ only in letter case count as the same name, both for the name itself
        // and, in the next row, for the numbered one.
        QTest::newRow("letter case ignored") << "Sam" << QStringList{"SAM"} << "Sam (2)";
        QTest::newRow("next free") << "Sam" << QStringList{"Sam", "sam (2)"} << "Sam (3)";
        // A name may have 12 characters. The suffix " (2)" takes four, so the first eight,
        // "Alexandr", are kept and the result is again exactly 12 long.
        QTest::newRow("long name shortened") << "Alexandrinaa" << QStringList{"alexandrinaa"} << "Alexandr (2)";
    }
    void freeName()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        const QString free = ProfilesSection::FreeName(name, taken);
        QCOMPARE(free, expected);
        // A name made up here must itself pass the check for carried names, or a later export of
        // that profile could not be read back.
        QVERIFY(ProfilesSection::IsCarriableName(free));
    }

    void answersOfWordsLeftOutAreDroppedAndCounted()
    {
        auto source = SourceWithChildren();
        const QString path = Export(*source, {"custom1", "custom3"}, "leftout.pellorin-words", true);
        // Leaves out profile 3, who is Mia, because she does not arrive: only answers of profiles
        // that are taken count as left out.
        const int farmAnswers = source->Rows("SELECT COUNT(*) FROM AnswerLog a JOIN Questions q ON q.pk_ID = a.wordId "
                                             "WHERE q.topic = 'custom3' AND a.profileId <> 3").value(0).toInt();
        // With no Farm answers at all the case would prove nothing, as both counts would be right
        // by default.
        QVERIFY(farmAnswers > 0);
        auto target = NewDevice(true);
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        import.ListsSection().SetPlacement({"custom1", QString()});  // Farm stays out
        import.ProfilesSection().SetArrivals({ProfilesSection::Arrival::Merge, ProfilesSection::Arrival::New,
                                              ProfilesSection::Arrival::LeaveOut});
        // The empty place leaves Farm out, so answers to its words have no word to belong to on
        // this device. They are dropped and counted, while the rest of each child's progress is
        // still imported.
        Wait(import.Apply());
        QVERIFY2(import.Applied(), qPrintable(import.Detail()));
        QCOMPARE(import.ProfilesSection().AnswersLeftOut(), farmAnswers);
        QCOMPARE(target->Rows("SELECT name FROM Profiles ORDER BY pk_ID"), QStringList({"Player 1", "Sam"}));
        // Player 1's level was the Farm list: left unset with it.
        QCOMPARE(target->Rows("SELECT levelKey IS NULL FROM Profiles WHERE name = 'Player 1'"), QStringList{"1"});
        // Two children with 120 answers each arrive, 240 in all, less those given to Farm words.
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM AnswerLog"),
                 QStringList{QString::number(2 * 120 - farmAnswers)});
    }

    void fileDescribesItself()
    {
        auto source = SourceDevice();
        const QString path = Export(*source, {"custom3"});
        ScopedConnection file(path);
        QSqlQuery query(file.Db());
        // Each query needs next() before a value can be read; joining the two also fails the case
        // if the row is absent.
        QVERIFY(query.exec("SELECT value FROM Metadata WHERE key = 'format'") && query.next());
        QCOMPARE(query.value(0).toString(), WordsFileFormat::FORMAT_ID);
        QVERIFY(query.exec("SELECT value FROM Metadata WHERE key = 'formatVersion'") && query.next());
        QCOMPARE(query.value(0).toInt(), WordsFileFormat::FORMAT_VERSION);
        QVERIFY(query.exec("SELECT value FROM Metadata WHERE key = 'appVersion'") && query.next());
        QCOMPARE(query.value(0).toString(), WordsFileFormat::AppVersion());
        QVERIFY(query.exec("SELECT name, version, items FROM Sections") && query.next());
        // The three columns run together: name "customLists", version 1 and 1 item, the one
        // exported list.
        QCOMPARE(query.value(0).toString() + query.value(1).toString() + query.value(2).toString(), QString("customLists11"));
        // SQLite keeps this number in the file's header, so the kind of file can be told without
        // reading a table.
        QVERIFY(query.exec("PRAGMA application_id") && query.next());
        QCOMPARE(query.value(0).toInt(), WordsFileFormat::APPLICATION_ID);
        QVERIFY(query.exec("SELECT r.mp3, r.sha256, r.bytes FROM Recordings r"));
        int recordings = 0;
        while (query.next()) {
            ++recordings;
            const QByteArray mp3 = query.value(0).toByteArray();
            // The checksum is stored as lower-case hex text over the recording's bytes, the form
            // toHex() gives; this comparison heeds letter case.
            QCOMPARE(query.value(1).toString(), QString(QCryptographicHash::hash(mp3, QCryptographicHash::Sha256).toHex()));
            QCOMPARE(query.value(2).toInt(), mp3.size());
        }
        QCOMPARE(recordings, 3);
    }

    void chosenListIsReplacedOthersStay()
    {
        auto source = SourceDevice();
        const QString path = Export(*source, {"custom3"});
        auto target = NewDevice();
        QVERIFY(WordsFileSamples::FillLists(target->db->GetDB(), target->storage, 2, 5, 1, {"Mine", "Keep"}));
        // File names are noted before the import, because the rows of the replaced list are gone
        // afterwards and could no longer tell which files to look for.
        const QStringList keptFiles = target->Rows("SELECT m.fileName FROM MediaFiles m WHERE topic = 'custom2'");
        const QStringList oldFiles = target->Rows("SELECT m.fileName FROM MediaFiles m WHERE topic = 'custom1'");
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        // Mine and Keep hold custom1 and custom2, so by default nothing is overwritten. Replacing
        // a list takes the explicit choice that follows.
        QCOMPARE(import.ListsSection().Placement(), QStringList{"custom3"});  // the first free one
        import.ListsSection().SetPlacement({"custom1"});
        Wait(import.Apply());
        QVERIFY(import.Applied());
        QCOMPARE(target->Rows("SELECT name FROM CustomWordListsNames WHERE listKey IN ('custom1','custom2') ORDER BY listKey"),
                 QStringList({"Farm", "Keep"}));
        // Three Farm words take the place of Mine's five; a count of eight would mean the old
        // words had stayed.
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM Questions WHERE topic = 'custom1'"), QStringList{"3"});
        QCOMPARE(target->Rows("SELECT m.fileName FROM MediaFiles m WHERE topic = 'custom2'"), keptFiles);
        // Replacing a list removes its recordings from the storage folder too, not just the rows,
        // while the files of the other list remain.
        for (const QString& id : oldFiles)
            QVERIFY2(!QFile::exists(target->storage + "/" + id + ".mp3"), qPrintable(id));
        for (const QString& id : keptFiles)
            QVERIFY(QFile::exists(target->storage + "/" + id + ".mp3"));
    }

    void leftOutListChangesNothing()
    {
        auto source = SourceDevice();
        const QString path = Export(*source, {"custom1"});
        auto target = NewDevice();
        const QStringList before = target->Snapshot();
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        import.ListsSection().SetPlacement({QString()});
        Wait(import.Apply());
        // Leaving out the one list is a valid choice: the import succeeds and has nothing to
        // store.
        QVERIFY(import.Applied());
        QCOMPARE(target->Snapshot(), before);
    }

    void finalNames_data()
    {
        QTest::addColumn<QStringList>("imported");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QStringList>("expected");
        // The device holds "Custom 1" ... "Custom 10" with custom2 renamed "Animals".
        QTest::newRow("own name") << QStringList{"Farm"} << QStringList{"custom3"} << QStringList{"Farm"};
        // custom2 keeps "Animals", so the list going to custom3 gets the next number. In the row
        // after this one custom2 is itself replaced, which frees its name.
        QTest::newRow("name kept on the device") << QStringList{"Animals"} << QStringList{"custom3"} << QStringList{"Animals 2"};
        QTest::newRow("name of the replaced list") << QStringList{"Animals"} << QStringList{"custom2"} << QStringList{"Animals"};
        // Names given earlier in the same import count as taken too, so the second Zoo is numbered
        // even though the device has none.
        QTest::newRow("two alike") << QStringList{"Zoo", "Zoo"} << QStringList{"custom3", "custom4"} << QStringList{"Zoo", "Zoo 2"};
        // custom5 holds this name. The number is added to the whole name, as "Custom 5 2" has just
        // ten characters.
        QTest::newRow("long name shortened") << QStringList{"Custom 5"} << QStringList{"custom3"} << QStringList{"Custom 5 2"};
        QTest::newRow("full length") << QStringList{"Animals12345"} << QStringList{"custom3", ""} << QStringList{"Animals12345"};
        // An empty target means the list is left out. It still yields an empty name, so the result
        // lines up with the imported lists by index.
        QTest::newRow("left out") << QStringList{"Zoo", "Farm"} << QStringList{"", "custom3"} << QStringList{"", "Farm"};
    }
    void finalNames()
    {
        QFETCH(QStringList, imported);
        QFETCH(QStringList, targets);
        QFETCH(QStringList, expected);
        QList<CustomListsSection::DeviceList> device;
        // The third value is the number of words a list holds. It is 0 throughout here, as names
        // on the device count as taken even for empty lists.
        for (int i = 1; i <= 10; ++i)
            device.append({QString("custom%1").arg(i), i == 2 ? QString("Animals") : QString("Custom %1").arg(i), 0});
        QList<CustomListsSection::CarriedList> lists;
        for (const QString& name : imported)
            lists.append({name, {}});
        QCOMPARE(CustomListsImport::FinalNames(lists, targets, device), expected);
    }

    void defaultPlacementUsesFreeListsOnly()
    {
        QList<CustomListsSection::DeviceList> device;
        // i % 3 == 1 holds for 1, 4, 7 and 10, which leaves six empty lists for the seven that
        // arrive. The seventh gets an empty place, meaning it is left out by default instead of
        // overwriting words.
        for (int i = 1; i <= 10; ++i)
            device.append({QString("custom%1").arg(i), QString("Custom %1").arg(i), i % 3 == 1 ? 5 : 0});
        // custom1, 4, 7 and 10 hold words.
        QCOMPARE(CustomListsImport::DefaultPlacement(7, device),
                 QStringList({"custom2", "custom3", "custom5", "custom6", "custom8", "custom9", ""}));
    }

    void refusals_data()
    {
        // Either a keyword that refusals() acts on, such as "noise", or SQL to run on the exported
        // file, with several statements separated by "; ".
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<bool>("profiles");  // the file carries the children
        QTest::newRow("not sqlite") << "noise" << int(Refusal::NotSqlite) << false;
        QTest::newRow("empty file") << "empty" << int(Refusal::NotSqlite) << false;
        // Half the file still begins with a valid SQLite header, so looking at the first bytes is
        // not enough to recognise this case.
        QTest::newRow("cut short") << "truncate" << int(Refusal::NotSqlite) << false;
        QTest::newRow("over 200 MB") << "huge" << int(Refusal::TooLarge) << false;
        QTest::newRow("another sqlite file") << "foreign" << int(Refusal::NotWordsFile) << false;
        QTest::newRow("metadata missing") << "DROP TABLE Metadata" << int(Refusal::NotWordsFile) << false;
        QTest::newRow("another format") << "UPDATE Metadata SET value = 'other' WHERE key = 'format'" << int(Refusal::NotWordsFile) << false;
        QTest::newRow("newer format") << "UPDATE Metadata SET value = '2' WHERE key = 'formatVersion'" << int(Refusal::NewerVersion) << false;
        QTest::newRow("newer section") << "UPDATE Sections SET version = 2" << int(Refusal::NewerVersion) << false;
        QTest::newRow("sections missing") << "DROP TABLE Sections" << int(Refusal::MissingTables) << false;
        QTest::newRow("recordings missing") << "DROP TABLE Recordings" << int(Refusal::MissingTables) << false;
        QTest::newRow("words missing") << "DROP TABLE Words" << int(Refusal::MissingTables) << false;
        // A view answers the same SELECT as a table but is refused; the file has to hold real
        // tables.
        QTest::newRow("lists a view") << "ALTER TABLE Lists RENAME TO L2; CREATE VIEW Lists AS SELECT * FROM L2" << int(Refusal::MissingTables) << false;
        QTest::newRow("a recording missing") << "DELETE FROM Recordings WHERE wordId = 2" << int(Refusal::MissingTables) << false;
        // One byte is added to the recording while the stored checksum stays, so the two no longer
        // match.
        QTest::newRow("bad checksum") << "UPDATE Recordings SET mp3 = mp3 || x'00' WHERE wordId = 2" << int(Refusal::BadChecksum) << false;
        // A blank checksum is a mismatch, not a sign that the check may be skipped.
        QTest::newRow("checksum blank") << "UPDATE Recordings SET sha256 = '' WHERE wordId = 1" << int(Refusal::BadChecksum) << false;
        QTest::newRow("not mp3") << "notmp3" << int(Refusal::NotMp3) << false;
        QTest::newRow("word is a path") << "UPDATE Words SET word = '../../x' WHERE id = 1" << int(Refusal::BadContent) << false;
        // Thirteen letters.
        QTest::newRow("word too long") << "UPDATE Words SET word = 'abcdefghijklm' WHERE id = 1" << int(Refusal::BadContent) << false;
        QTest::newRow("word twice") << "UPDATE Words SET word = (SELECT word FROM Words WHERE id = 2) WHERE id = 1" << int(Refusal::BadContent) << false;
        QTest::newRow("word of no list") << "UPDATE Words SET listId = 99 WHERE id = 1" << int(Refusal::BadContent) << false;
        QTest::newRow("list name blank") << "UPDATE Lists SET name = ' '" << int(Refusal::BadContent) << false;
        // An unknown section name is no error in itself; the file is refused because nothing in it
        // is left to import.
        QTest::newRow("no section this app reads") << "UPDATE Sections SET name = 'somethingElse'" << int(Refusal::NothingToImport) << false;
        // The children's part of the file.
        const auto bad = [](const char* tag, const char* damage, Refusal refusal) {
            // The rows below share the last column: the file is exported with profiles and the
            // target gets the shipped words.
            QTest::newRow(tag) << QString(damage) << int(refusal) << true;
        };
        bad("profiles section newer", "UPDATE Sections SET version = 2 WHERE name = 'profiles'", Refusal::NewerVersion);
        bad("answers missing", "DROP TABLE Answers", Refusal::MissingTables);
        bad("profile words missing", "DROP TABLE ProfileWords", Refusal::MissingTables);
        // A missing column is refused like a missing table, before any answers are read.
        bad("a column of the answers missing", "ALTER TABLE Answers DROP COLUMN responseMs", Refusal::MissingTables);
        bad("results missing", "DROP TABLE Results", Refusal::MissingTables);
        bad("profile name blank", "UPDATE Profiles SET name = ' ' WHERE id = 2", Refusal::BadProfiles);
        bad("profile name too long", "UPDATE Profiles SET name = 'Samanthabella' WHERE id = 2", Refusal::BadProfiles);
        // Profile 3 is "Mia", so this name clashes only when letter case is ignored.
        bad("profile name twice", "UPDATE Profiles SET name = 'MIA' WHERE id = 2", Refusal::BadProfiles);
        bad("picture is a path", "UPDATE Profiles SET picture = '../face' WHERE id = 2", Refusal::BadProfiles);
        bad("questions per game out of range", "UPDATE Profiles SET questionsPerGame = 99", Refusal::BadProfiles);
        bad("unknown level", "UPDATE Profiles SET level = '9' WHERE id = 2", Refusal::BadProfiles);
        bad("level a list not in the file", "UPDATE Profiles SET levelListId = 7 WHERE id = 1", Refusal::BadProfiles);
        bad("negative count", "UPDATE WordCounts SET nRight = -1 WHERE rowid = 1", Refusal::BadProfiles);
        // SQLite lets an ordinary integer column hold text, so the importer has to check the type
        // of each value itself. The same goes for the answer time 'noon'.
        bad("count not a number", "UPDATE WordCounts SET nWrong = 'many' WHERE rowid = 1", Refusal::BadProfiles);
        bad("count of no profile", "UPDATE WordCounts SET profileId = 99 WHERE rowid = 1", Refusal::BadProfiles);
        bad("answer neither right nor wrong", "UPDATE Answers SET isRight = 2 WHERE id = 5", Refusal::BadProfiles);
        bad("answer time not a number", "UPDATE Answers SET answeredAt = 'noon' WHERE id = 5", Refusal::BadProfiles);
        bad("negative response time", "UPDATE Answers SET responseMs = -5 WHERE id = 5", Refusal::BadProfiles);
        bad("answer of no profile", "UPDATE Answers SET profileId = 99 WHERE id = 5", Refusal::BadProfiles);
        bad("answer of no word", "UPDATE Answers SET wordRef = 9999 WHERE id = 5", Refusal::BadProfiles);
        bad("word not in its level", "UPDATE ProfileWords SET word = 'zzzz' WHERE level IS NOT NULL", Refusal::BadProfiles);
        bad("word of a level the app lacks", "UPDATE ProfileWords SET level = '9' WHERE level IS NOT NULL", Refusal::BadProfiles);
        // Leaves the words themselves in place and breaks the link to them, so the reference has
        // to be checked against the words the file carries.
        bad("custom word not in the file", "UPDATE ProfileWords SET customWordId = 999 WHERE customWordId IS NOT NULL",
            Refusal::BadProfiles);
        bad("result time not a time", "UPDATE Results SET created = 'yesterday' WHERE id = 1", Refusal::BadProfiles);
        bad("result of no profile", "UPDATE Results SET profileId = 99 WHERE id = 1", Refusal::BadProfiles);
    }
    void refusals()
    {
        QFETCH(QString, damage);
        QFETCH(int, refusal);
        QFETCH(bool, profiles);
        auto source = profiles ? SourceWithChildren(30) : SourceDevice();
        // Named after the table row, so each row damages a file of its own.
        const QString path = Export(*source, {"custom1"}, QString("damaged-%1.pellorin-words").arg(QTest::currentDataTag()),
                                    profiles);
        if (damage == "noise") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(Fixtures::NoiseBytes(7, 40000));
        } else if (damage == "empty") {
            QVERIFY(QFile::resize(path, 0));
        } else if (damage == "truncate") {
            QVERIFY(QFile::resize(path, QFileInfo(path).size() / 2));
        } else if (damage == "huge") {
            QVERIFY(QFile::resize(path, WordsFileFormat::MAX_FILE_BYTES + 1));  // sparse: no disk taken
        } else if (damage == "foreign") {
            // The exported file has to go first, or the table would be added to a valid words
            // file. Exec then creates a new database at that path.
            QFile::remove(path);
            Exec(path, "CREATE TABLE Notes (id INTEGER PRIMARY KEY, text TEXT)");
        } else if (damage == "notmp3") {
            const QByteArray noise = Fixtures::NoiseBytes(3, 9000);
            ScopedConnection file(path);
            QSqlQuery query(file.Db());
            query.prepare("UPDATE Recordings SET mp3 = :mp3, sha256 = :sha WHERE wordId = 3");
            query.bindValue(":mp3", noise);
            // The checksum is made to match the noise, so the file passes that check and the
            // content of the recording is what gets it refused.
            query.bindValue(":sha", QString(QCryptographicHash::hash(noise, QCryptographicHash::Sha256).toHex()));
            QVERIFY(query.exec());
        } else {
            // The driver runs one statement per call, so the damage is split. The statements run
            // in order: the view can be made only after the table has been renamed.
            for (const QString& sql : damage.split("; "))
                Exec(path, sql);
        }

        auto target = NewDevice(profiles);
        // Gives the device words, recordings and, where profiles are tested, progress of its own,
        // so that the snapshot has something to lose.
        QVERIFY(WordsFileSamples::FillLists(target->db->GetDB(), target->storage, 1, 3, 2, {"Ours"}));
        if (profiles)
            QVERIFY(WordsFileSamples::FillProgress(target->db->GetDB(), {"Sam"}, 10, 3));
        const QStringList before = target->Snapshot();
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        QCOMPARE(int(import.Refusal()), refusal);
        if (refusal == int(Refusal::BadProfiles))
            QVERIFY2(import.RefusalText().contains("children's progress"), qPrintable(import.RefusalText()));
        QVERIFY(!import.RefusalText().isEmpty());
        QCOMPARE(import.RefusalText(), WordsFileFormat::RefusalText(Refusal(refusal)));
        // Apply is never called here: reading a file that is refused must already leave database
        // and storage folder as they were.
        QCOMPARE(target->Snapshot(), before);
    }

    void failureHalfWayLeavesTheDeviceAsItWas_data()
    {
        // The name of the point at which the fault strikes; `after` is how often that point is
        // passed unharmed before it does.
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("profiles");
        QTest::newRow("writing the first recording") << "stage" << 0 << false;
        // Fails the fifth time the step is reached, when files are already staged and have to be
        // removed again.
        QTest::newRow("writing a later recording") << "stage" << 4 << false;
        QTest::newRow("storing the first word") << "apply" << 0 << false;
        QTest::newRow("storing a later word") << "apply" << 5 << false;
        QTest::newRow("the commit") << "commit" << 0 << false;
        QTest::newRow("after the first profile") << "profile" << 0 << true;
        QTest::newRow("after the merged profile") << "profile" << 1 << true;
        QTest::newRow("the commit, with profiles") << "commit" << 0 << true;
    }
    void failureHalfWayLeavesTheDeviceAsItWas()
    {
        QFETCH(QString, step);
        QFETCH(int, after);
        QFETCH(bool, profiles);
        auto source = profiles ? SourceWithChildren(40) : SourceDevice();
        const QString path = Export(*source, {"custom1", "custom3"}, "words.pellorin-words", profiles);
        auto target = NewDevice(profiles);
        QVERIFY(WordsFileSamples::FillLists(target->db->GetDB(), target->storage, 2, 4, 1, {"Mine", "Keep"}));
        // The device's Sam is merged into, the others come new.
        if (profiles)
            QVERIFY(WordsFileSamples::FillProgress(target->db->GetDB(), {"Sam"}, 25, 3));
        const QStringList before = target->Snapshot();
        DeviceFiles files = target->Files();
        auto count = std::make_shared<int>(0);
        // The count moves only when the step matches, since && stops early. With `after` 4 the
        // first four calls pass, the fifth fails and later ones pass again. The counter is shared
        // through a pointer, so copies of the function keep counting together.
        files.fault = [step, after, count](const QString& at) { return at == step && (*count)++ == after; };
        WordsImport import(files, Namer());
        Wait(import.Read(path));
        // The fault concerns storing, so reading must still succeed; otherwise the case would not
        // reach Apply.
        QCOMPARE(import.Refusal(), Refusal::None);
        import.ListsSection().SetPlacement({"custom1", "custom3"});  // one replaces, one is free
        Wait(import.Apply());
        QVERIFY(!import.Applied());
        QCOMPARE(import.FailureText(), WordsFileImporter::FAILED_TEXT);
        // The snapshot covers rows and hidden files, so this catches a half-applied transaction, a
        // staged recording left behind and an old recording deleted too early.
        QCOMPARE(target->Snapshot(), before);
        // The same import without the fault then goes through.
        WordsImport again(target->Files(), Namer());
        // Files() gives a fresh copy without the fault. A second import that succeeds shows the
        // failed one left nothing that blocks it.
        Wait(again.Read(path));
        again.ListsSection().SetPlacement({"custom1", "custom3"});
        Wait(again.Apply());
        QVERIFY(again.Applied());
        // Four Animals and three Farm words. Had the replaced list's words stayed, the count would
        // be higher.
        QCOMPARE(target->Rows("SELECT COUNT(*) FROM Questions WHERE topic IN ('custom1', 'custom3')"), QStringList{"7"});
        // 25 answers of the device's Sam and 40 for each of the three carried children, 145 in
        // all; a merge adds to the log and replaces nothing.
        if (profiles)
            QCOMPARE(target->Rows("SELECT COUNT(*) FROM AnswerLog"), QStringList{QString::number(25 + 3 * 40)});
    }

    void fullDiskLeavesNoFileAndSaysSo()
    {
        auto source = SourceDevice();
        // A folder of its own instead of the shared one, so that the listing at the end shows just
        // what this export left.
        QTemporaryDir folder;
        const QString path = folder.filePath("words.pellorin-words");
        // An older file of that name stays whole.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older file");
        old.close();
        WordsExport exporter(source->Files());
        // Caps the new database at four pages, too few for seven recordings, so writing fails the
        // way a full disk makes it fail.
        exporter.SetMaxPageCount(4);
        Wait(exporter.Start({"custom1", "custom3"}, path));
        QVERIFY(!exporter.Result().ok);
        QCOMPARE(exporter.Result().message, WordsFileWriter::DISK_FULL_TEXT);
        // Shows that the export does not write over the target until it has succeeded; the older
        // file is untouched byte for byte.
        QCOMPARE(ReadAll(path), QByteArray("older file"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"words.pellorin-words"});
    }

    void failedWriteLeavesNoFile()
    {
        auto source = SourceDevice();
        QTemporaryDir folder;
        const QString path = folder.filePath("words.pellorin-words");
        DeviceFiles files = source->Files();
        // Fails at the commit, when the content has already been written, so an unfinished file
        // exists by then and has to be cleared away.
        files.fault = [](const QString& at) { return at == "commit"; };
        WordsExport exporter(files);
        Wait(exporter.Start({"custom1"}, path));
        QVERIFY(!exporter.Result().ok);
        QCOMPARE(exporter.Result().message, WordsFileWriter::WRITE_FAILED_TEXT);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // A folder that does not exist: the same message, nothing made.
        WordsExport nowhere(source->Files());
        // The export does not create missing folders, and the failure is reported as a failed
        // write, not as a full disk.
        Wait(nowhere.Start({"custom1"}, folder.filePath("missing/words.pellorin-words")));
        QCOMPARE(nowhere.Result().message, WordsFileWriter::WRITE_FAILED_TEXT);
    }

    void exportReplacesAnOlderFileWhole()
    {
        auto source = SourceDevice();
        const QString path = Export(*source, {"custom1"}, "again.pellorin-words");
        Export(*source, {"custom1", "custom3"}, "again.pellorin-words");
        auto target = NewDevice();
        WordsImport import(target->Files(), Namer());
        Wait(import.Read(path));
        // The second export holds both lists. One list would mean the older file had stayed, three
        // that the new lists had been added to it.
        QCOMPARE(import.Lists().size(), 2);
    }

    void wordWithoutItsRecordingIsLeftOut()
    {
        auto source = SourceDevice();
        const QString gone = source->Rows("SELECT fileName FROM MediaFiles WHERE topic = 'custom3' ORDER BY pk_ID").value(0);
        // Only the file is removed; its database row stays, so the export finds the loss when it
        // looks for the recording.
        QVERIFY(QFile::remove(source->storage + "/" + gone + ".mp3"));
        WordsExport exporter(source->Files());
        Wait(exporter.Start({"custom3"}, m_out.filePath("partial.pellorin-words")));
        // A missing recording is reported but does not fail the export: of Farm's three words two
        // are written.
        QVERIFY(exporter.Result().ok);
        QCOMPARE(exporter.Result().missingRecordings, 1);
        QCOMPARE(exporter.Result().words, 2);
    }

    void progressRisesToTheEnd()
    {
        auto source = SourceDevice();
        WordsExport exporter(source->Files());
        TransferJob* job = exporter.Start({"custom1", "custom3"}, m_out.filePath("progress.pellorin-words"));
        // Connected after the start, so it may miss early steps. That does no harm, since the
        // checks need only the order and the last value.
        QSignalSpy progress(job, &TransferJob::Progress);
        Wait(job);
        // Delivers progress signals that may still be queued when the job reports its end.
        QCoreApplication::processEvents();
        QVERIFY(!progress.isEmpty());
        // Starts below the lowest percentage, so a first step of 0 passes. Equal steps in a row
        // are allowed, going back is not.
        int last = -1;
        for (const QList<QVariant>& step : progress) {
            QVERIFY(step.at(0).toInt() >= last);
            last = step.at(0).toInt();
        }
        QCOMPARE(last, 100);
    }
};

// The test class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it; without it the class would not link.
PELLORIN_TEST_MAIN(TestWordsFile)
#include "tst_wordsfile.moc"
