/*
 * Drives the storage of recorded words from the call to the disk: saves, replacements, renames,
 * deletions and purges work on a real SQLite database and a real folder, and the tests compare
 * rows, files and change events with each other. StartAdd and StartReplace return a job that
 * reports through the event loop; Run() waits for that report, and Stored(), Rows(), Files() and
 * GameWords() then read what is left behind. Time stands still on a manual clock, so file names
 * and timestamps can be written out exactly and move on only when a test advances it. Failures
 * inside a transaction are forced with SQLite triggers that abort a statement.
 */
#include "support/WordRows.h"
#include "support/SyntheticMicrophone.h"
#include "support/TestMain.h"
#include "data/CustomWordQueries.h"
#include "data/DataEvents.h"
#include "data/QuizQueries.h"
#include "data/WordDatabase.h"
#include "editor/CustomWordStorage.h"
#include "editor/Take.h"
#include "editor/TakeEncoder.h"
#include "platform/Clock.h"
#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/Mp3Encoder.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
using Result = WordSaveJob::Result;

// The rows of one word, as the database holds them.
struct StoredWord
{
    // The two counters show duplicates and missing rows; the other fields hold the values of the
    // last row read.
    int questionRows = 0;
    int mediaRows = 0;
    QString questionType, questionCreated, answer, topic;
    // -1 means that no word row was found, as opposed to a stored word with a count of 0.
    int nRight = -1, nWrong = -1;
    QString mediaType, mediaCreated, mediaTopic;
    QVariant fileName;
    int fk = -1;
};
}

class TestCustomWordStorage : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<WordDatabase> m_wdb;
    std::unique_ptr<CustomWordStorage> m_storage;
    std::unique_ptr<ManualClock> m_clock;
    QVector<float> m_take;

    QSqlDatabase Db() const { return m_wdb->GetDB(); }
    QString StoreDir() const { return m_dir->filePath("store"); }
    CustomWordQueries Queries() const { return CustomWordQueries(Db()); }

    // Runs a save to its end; the job's result.
    Result Run(WordSaveJob* job, QStringList* progressTexts = nullptr)
    {
        // Connecting after the job was started is early enough, because a job reports from the
        // event loop and not from inside StartAdd or StartReplace. A job that has already finished
        // must not be passed in: its signal is over and the wait would run into the time limit.
        QSignalSpy finished(job, &WordSaveJob::Finished);
        QSignalSpy progress(job, &WordSaveJob::Progress);
        // No test expects Running, so a save that hangs for ten seconds fails the caller's
        // comparison.
        if (!finished.wait(10000))
            return Result::Running;
        // QCOMPARE returns without a value and so cannot be used in a function that has a result;
        // a second report ends the whole run instead.
        if (finished.count() != 1)
            qFatal("a save reported %d times", int(finished.count()));
        if (progressTexts) {
            for (const auto& args : progress)
                progressTexts->append(args.at(1).toString());
        }
        return finished.at(0).at(0).value<Result>();
    }
    // An empty take stands for the default m_take here, so a test that wants to save an empty take
    // has to call StartAdd itself.
    Result Add(const QString& list, const QString& word, const QVector<float>& take = {})
    {
        return Run(m_storage->StartAdd(list, word, take.isEmpty() ? m_take : take));
    }
    StoredWord Stored(const QString& list, const QString& word) const
    {
        StoredWord s;
        QSqlQuery q(Db());
        // The counts come from the WordStats row of profile 1. A word without such a row reads 0
        // and 0 through COALESCE, while a word that is not stored keeps the -1 of the struct.
        q.prepare("SELECT pk_ID, type, created_ts, answer, topic, COALESCE(s.nRightAnswers, 0), "
                  "COALESCE(s.nWrongAnswers, 0) FROM Questions q LEFT JOIN WordStats s "
                  "ON s.fk_profile = 1 AND s.fk_question = q.pk_ID WHERE topic = :topic AND question = :question");
        q.bindValue(":topic", list);
        q.bindValue(":question", word);
        q.exec();
        int pk = -1;
        while (q.next()) {
            ++s.questionRows;
            pk = q.value(0).toInt();
            s.questionType = q.value(1).toString();
            s.questionCreated = q.value(2).toString();
            s.answer = q.value(3).toString();
            s.topic = q.value(4).toString();
            s.nRight = q.value(5).toInt();
            s.nWrong = q.value(6).toInt();
        }
        q.prepare("SELECT type, created_ts, topic, fileName, fk_questionTable FROM MediaFiles "
                  "WHERE fk_questionTable = :fk");
        // For a word that is not stored, pk is still -1 and no sound row matches. A sound row left
        // behind by a deleted word is therefore invisible here; tests that look for one count the
        // whole table with Rows().
        q.bindValue(":fk", pk);
        q.exec();
        while (q.next()) {
            ++s.mediaRows;
            s.mediaType = q.value(0).toString();
            s.mediaCreated = q.value(1).toString();
            s.mediaTopic = q.value(2).toString();
            s.fileName = q.value(3);
            s.fk = q.value(4).toInt();
        }
        return s;
    }
    // Counts every row of the table, rejected words and orphans included. A table name cannot be
    // bound as a value, so it is joined into the text.
    int Rows(const QString& table) const
    {
        QSqlQuery q(Db());
        q.exec("SELECT COUNT(*) FROM " + table);
        q.next();
        return q.value(0).toInt();
    }
    // Every file in the storage folder (temporary ones of a save included).
    QStringList Files() const { return QDir(StoreDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // Used to prepare a state, such as a trigger. If that fails, the test would go on and prove
    // nothing, so the run stops with the database's message.
    void Exec(const QString& sql)
    {
        QSqlQuery q(Db());
        if (!q.exec(sql))
            qFatal("%s", qPrintable(q.lastError().text()));
    }
    QStringList GameWords(const QString& list) const
    {
        // Each entry reads "word=sound name", so one comparison shows both that a game would ask
        // the word and which recording it would play.
        QStringList words;
        for (const auto& page : QuizQueries(Db()).SelectGameWords(Fixtures::PLAYER_1, list, 15).pages)
            words << page.m_answerText + "=" + page.m_answerSound;
        return words;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_wdb = std::make_unique<WordDatabase>("storage-test");
        QVERIFY(m_wdb->Open(m_dir->filePath("words.db")));
        QVERIFY(m_wdb->SetUp());
        QDir().mkpath(StoreDir());
        // The storage reports its changes through the database's own event object, which is where
        // the tests listen.
        m_storage = std::make_unique<CustomWordStorage>(Db(), StoreDir(), nullptr, &m_wdb->Events());
        // The expected names ending in 20250305140307 come from this moment, 14:03:07 on 5 March
        // 2025.
        m_clock = std::make_unique<ManualClock>(0, QDateTime(QDate(2025, 3, 5), QTime(14, 3, 7)));
        m_take = SyntheticMicrophone::SpokenWord(0, 700, 300);
    }
    void cleanup()
    {
        // The storage works on the database's connection, so it goes first; the folder goes last,
        // once nothing uses the files in it.
        m_storage.reset();
        m_wdb.reset();
        m_clock.reset();
        m_dir.reset();
    }

    void soundFileIds_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("id");
        QTest::newRow("afternoon") << QDateTime(QDate(2025, 3, 5), QTime(14, 3, 7)) << "cat_20250305140307";
        // Only the hour between midnight and one is written as 24, and the date stays that of the
        // new day: 00:30:00 on 5 March gives 20250305243000, which sorts after 23:59:59 of the
        // same date.
        QTest::newRow("after midnight is hour 24") << QDateTime(QDate(2025, 3, 5), QTime(0, 30, 0)) << "cat_20250305243000";
        QTest::newRow("one in the morning") << QDateTime(QDate(2025, 3, 5), QTime(1, 0, 0)) << "cat_20250305010000";
        QTest::newRow("noon") << QDateTime(QDate(2025, 12, 31), QTime(12, 0, 59)) << "cat_20251231120059";
        QTest::newRow("last second") << QDateTime(QDate(2025, 3, 5), QTime(23, 59, 59)) << "cat_20250305235959";
    }
    void soundFileIds()
    {
        QFETCH(QDateTime, time);
        QTEST(CustomWordStorage::SoundFileId("cat", time), "id");
    }

    // A word's file name: the word percent-encoded, readable back from the name.
    void encodedSoundFileIds_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("id");
        QTest::newRow("plain") << "cat" << "cat_20250305140307";
        QTest::newRow("accent") << QString::fromUtf8("café") << "caf%C3%A9_20250305140307";
        QTest::newRow("apostrophe") << "Emma's" << "Emma%27s_20250305140307";
        QTest::newRow("hyphen") << "Jean-Luc" << "Jean-Luc_20250305140307";
        // The slash becomes %2F, so the name holds no separator and stays a single file name; the
        // dots alone do no harm.
        QTest::newRow("a path") << "../cat" << "..%2Fcat_20250305140307";
    }
    void encodedSoundFileIds()
    {
        QFETCH(QString, word);
        QFETCH(QString, id);
        QCOMPARE(CustomWordStorage::SoundFileId(word, QDateTime(QDate(2025, 3, 5), QTime(14, 3, 7))), id);
        // The way back must give exactly the word that went in, because the encoded name is the
        // only place this function has to read it from.
        QCOMPARE(CustomWordStorage::WordOfSoundFileId(id), word);
    }

    // Twenty letters of four UTF-8 bytes each would pass the file system's
    // 255 bytes: the encoded word is cut at a whole escape.
    void aVeryLongEncodingIsCutSafely()
    {
        QString word;
        // Each of these characters becomes twelve characters, %F0%A0%80%80, so the whole word
        // would take 240. With the underscore, fourteen digits and ".mp3" the file name would
        // reach 259.
        for (int i = 0; i < 20; ++i)
            word += QString::fromUcs4(U"\U00020000", 1);
        const QString id = CustomWordStorage::SoundFileId(word, QDateTime(QDate(2025, 3, 5), QTime(14, 3, 7)));
        // The 4 stands for ".mp3". Together with the fifteen characters of the time part this
        // leaves at most 236 for the encoded word.
        QVERIFY(id.size() + 4 <= 255);
        const QString encoded = id.left(id.lastIndexOf('_'));
        QVERIFY(encoded.size() <= CustomWordStorage::MAX_ENCODED_WORD);
        // The word consists of nothing but three-character escapes, so a remainder would mean that
        // the cut went through one of them.
        QCOMPARE(encoded.size() % 3, 0);
        QVERIFY(QRegularExpression("^(%[0-9A-F]{2})+$").match(encoded).hasMatch());
    }

    // A corrected spelling keeps the word's row, counts and recording.
    void renamingAWord_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::addColumn<QString>("outcome");  // "renamed", "refused" or "rejected"
        QTest::newRow("corrected") << "elephant" << "renamed";
        QTest::newRow("accents kept") << QString::fromUtf8("éléphant") << "renamed";
        // Differs from the stored word in letter case alone, so it would count as a twin if the
        // word's own row were not left out of the search.
        QTest::newRow("capitals of itself") << "Elefant" << "renamed";
        QTest::newRow("twin of another word") << "MOON" << "refused";
        QTest::newRow("not allowed") << "ele phant" << "refused";
        QTest::newRow("rude") << "dumbass" << "rejected";
    }
    void renamingAWord()
    {
        QFETCH(QString, spelling);
        QFETCH(QString, outcome);
        // "moon" is there to be the other word: it makes "MOON" a twin, and its file and row show
        // that a rename touches nothing else.
        QCOMPARE(Add("custom1", "moon"), Result::Done);
        m_clock->Advance(1000);
        QCOMPARE(Add("custom1", "elefant"), Result::Done);
        Exec("INSERT INTO WordStats (fk_profile, fk_question, nRightAnswers, nWrongAnswers) "
             "SELECT 1, pk_ID, 4, 1 FROM Questions WHERE question = 'elefant'");
        const CustomWordQueries::Entry before = Queries().FindWord("custom1", "elefant");
        // The new file name carries the time of the rename, so it differs from the old one in its
        // digits as well as its spelling.
        m_clock->Advance(5000);
        const std::optional<QString> id = m_storage->RenameWord(before.pk, "custom1", spelling, before.soundFileId);
        // Three outcomes share one return value: no value for a refusal, an empty string for a
        // rejected word, and the new sound name for a rename that went through.
        QCOMPARE(bool(id), outcome != "refused");
        if (outcome == "refused") {
            // A refusal must leave the row pointing to the same recording, and the recording on
            // the disk.
            QCOMPARE(Queries().FindWord("custom1", "elefant").soundFileId, before.soundFileId);
            QVERIFY(QFile::exists(m_storage->SoundFilePath(before.soundFileId)));
            QCOMPARE(Files().size(), 2);
            return;
        }
        const StoredWord after = Stored("custom1", spelling);
        QCOMPARE(after.questionRows, 1);
        QCOMPARE(after.answer, spelling);
        // The counts are joined by pk_ID, so they survive only if the word's row is changed in
        // place; a new row would read 0 and 0.
        QCOMPARE(after.nRight, 4);
        QCOMPARE(after.nWrong, 1);
        QCOMPARE(Stored("custom1", "elefant").questionRows, 0);
        QVERIFY(!QFile::exists(m_storage->SoundFilePath(before.soundFileId)));
        if (outcome == "rejected") {
            // Like a new rude word: marked, its sound gone, never asked.
            QCOMPARE(after.questionType, CustomWordQueries::BAD_WORD_TYPE);
            QVERIFY(id->isEmpty());
            // Only the recording of "moon" is left.
            QCOMPARE(Files().size(), 1);
            QCOMPARE(GameWords("custom1").size(), 1);
            return;
        }
        QCOMPARE(after.questionType, QStringLiteral("n/a"));
        QCOMPARE(after.fileName.toString(), *id);
        QCOMPARE(CustomWordStorage::WordOfSoundFileId(*id), spelling);
        QVERIFY(QFile::exists(m_storage->SoundFilePath(*id)));
        QCOMPARE(Files().size(), 2);
        QCOMPARE(GameWords("custom1").size(), 2);
    }

    void addingAWordStoresTheFileAndBothRows()
    {
        Exec("INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers) "
             "VALUES ('2020-01-01T00:00:00.000', 'older', 'older', 'n/a', 'custom1', 0, 0)");
        // The 1 refers to the row inserted just above, the first one in a fresh database.
        Exec("INSERT INTO MediaFiles (topic, type, fileName, fk_questionTable) VALUES ('custom1', 'mp3', 'older_x', 1)");
        // Shows that the two hand-made rows form a listed word before the save adds its own.
        QCOMPARE(Queries().CountWords("custom1"), 1);

        WordSaveJob* job = m_storage->StartAdd("custom1", "cat", m_take);
        QStringList progress;
        QCOMPARE(Run(job, &progress), Result::Done);
        QVERIFY(!progress.isEmpty());
        // The last report has to be the full 100%, so a progress display does not stop short of
        // the end.
        QCOMPARE(progress.last(), QStringLiteral("saving ... completed 100%"));
        for (const QString& text : progress)
            QVERIFY(text.startsWith("saving ... completed ") && text.endsWith("%"));

        // The file, under its name, decoding to about the take's length.
        QCOMPARE(job->SoundFileId(), QStringLiteral("cat_20250305140307"));
        QCOMPARE(Files(), QStringList{"cat_20250305140307.mp3"});
        QFile file(m_storage->SoundFilePath(job->SoundFileId()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto decoded = Mp3Decoder::Decode(file.readAll());
        QVERIFY2(decoded.sound, qPrintable(decoded.error));
        const double takeMs = m_take.size() * 1000.0 / 44100;
        // An MP3 holds whole frames of 1152 samples, about 26 ms at 44100 Hz, and encoding pads
        // the sound at its ends. The tolerance of 60 ms leaves room for a little over two frames.
        QVERIFY2(qAbs(decoded.sound->LengthMs() - takeMs) < 60.0, qPrintable(QString::number(decoded.sound->LengthMs())));

        // Both rows, with the one saving time.
        const StoredWord s = Stored("custom1", "cat");
        QCOMPARE(s.questionRows, 1);
        QCOMPARE(s.mediaRows, 1);
        QCOMPARE(s.answer, QStringLiteral("cat"));
        QCOMPARE(s.questionType, QStringLiteral("n/a"));
        QCOMPARE(s.nRight, 0);
        QCOMPARE(s.nWrong, 0);
        QCOMPARE(s.mediaType, QStringLiteral("mp3"));
        QCOMPARE(s.mediaTopic, QStringLiteral("custom1"));
        QCOMPARE(s.fileName.toString(), job->SoundFileId());
        // The sound row points to the word through the key that the job reports, so a caller can
        // use WordPk() without searching for the word.
        QCOMPARE(s.fk, job->WordPk());
        QCOMPARE(s.questionCreated, WordDatabase::TimestampText(QDateTime(QDate(2025, 3, 5), QTime(14, 3, 7))));
        QCOMPARE(s.mediaCreated, s.questionCreated);

        // First in the list, counted, and asked by a game of the list.
        QCOMPARE(Queries().CountWords("custom1"), 2);
        // "older" is dated 2020, so the newest-first order puts the word just saved in front of
        // it.
        QCOMPARE(Queries().PageOfWords("custom1", CustomWordQueries::SORT_TIME, 0, 10).first().word, QStringLiteral("cat"));
        QCOMPARE(QuizQueries(Db()).GetNumberOfWordsForTopic("custom1"), 2);
        QVERIFY(GameWords("custom1").contains("cat=cat_20250305140307"));
        QCOMPARE(Queries().FindWord("custom1", "cat").soundFileId, job->SoundFileId());
    }

    // The moment the rows are committed, the file they name is already whole
    // under its name, and no staged file is left beside it.
    void theRowsNameOnlyAWholeFile_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("add") << false;
        QTest::newRow("replace") << true;
    }
    void theRowsNameOnlyAWholeFile()
    {
        QFETCH(bool, replace);
        CustomWordQueries::Entry before;
        if (replace) {
            QCOMPARE(Add("custom1", "cat"), Result::Done);
            before = Queries().FindWord("custom1", "cat");
            // Two seconds later the replacement gets a name of its own, so the old and the new
            // file can be told apart in the folder.
            m_clock->Advance(2000);
        }
        QStringList seen;
        // Stays at -1 if the file is missing or cannot be decoded at the moment of the event,
        // which fails the length check below.
        double decodedMs = -1;
        // The listener looks at the folder and the rows from inside the event, before the job has
        // ended. It is connected after the first save of the replace case, so it sees only the
        // save under test.
        connect(&m_wdb->Events(), &DataEvents::CustomWordsChanged, this, [&] {
            seen = Files();
            QFile file(m_storage->SoundFilePath(Queries().FindWord("custom1", "cat").soundFileId));
            if (file.open(QIODevice::ReadOnly)) {
                const auto decoded = Mp3Decoder::Decode(file.readAll());
                decodedMs = decoded.sound ? decoded.sound->LengthMs() : -1;
            }
        });
        const QVector<float> take = SyntheticMicrophone::SpokenWord(0, 1200, 0);
        WordSaveJob* job = replace ? m_storage->StartReplace(before.pk, "custom1", "cat", before.soundFileId, take)
                                   : m_storage->StartAdd("custom1", "cat", take);
        QCOMPARE(Run(job), Result::Done);
        QVERIFY2(qAbs(decodedMs - take.size() * 1000.0 / 44100) < 60.0, qPrintable(QString::number(decodedMs)));
        // The old sound goes only after the commit; nothing staged stays.
        QStringList expected{job->SoundFileId() + ".mp3"};
        // Files() sorts by name, and the older time sorts first: cat_20250305140307 before
        // cat_20250305140309.
        if (replace)
            expected.prepend(before.soundFileId + ".mp3");
        QCOMPARE(seen, expected);
        // By the time the job has reported its end, the old recording is gone too.
        QCOMPARE(Files(), QStringList{job->SoundFileId() + ".mp3"});
    }

    void oneSavingTimeNamesEverything()
    {
        // A wall clock that moves on 400 ms at every reading: reading it more
        // than once per save would split the name across a second boundary.
        QDateTime now(QDate(2025, 3, 5), QTime(14, 3, 7, 900));
        // Starting from 7.900 s, the readings give 8.300, 8.700 and then 9.100, so a third reading
        // already falls into another second, and the second one differs in its milliseconds.
        Clock::SetWallSource([&now] { now = now.addMSecs(400); return now; });
        WordSaveJob* job = m_storage->StartAdd("custom1", "cat", m_take);
        QCOMPARE(Run(job), Result::Done);
        // The source refers to the local variable "now", so it has to be taken out before that
        // variable ends.
        Clock::SetWallSource({});
        const StoredWord s = Stored("custom1", "cat");
        const QDateTime saved = WordDatabase::ParseTimestamp(s.questionCreated);
        QCOMPARE(s.mediaCreated, s.questionCreated);
        QCOMPARE(job->SavingTime(), saved);
        // Builds the name again from the time in the database, which proves that the row and the
        // file name come from one reading.
        QCOMPARE(s.fileName.toString(), CustomWordStorage::SoundFileId("cat", saved));
        QVERIFY(QFile::exists(m_storage->SoundFilePath(s.fileName.toString())));
    }

    void twoSavesInOneSecondGetTheirOwnFiles()
    {
        QCOMPARE(Add("custom1", "cat"), Result::Done);
        // The clock has not moved and both lists share one folder, so the wanted name is already
        // taken. The save moves its time on by one second until the name is free, here from 07 to
        // 08.
        QCOMPARE(Add("custom2", "cat"), Result::Done);
        const QString first = Stored("custom1", "cat").fileName.toString();
        const QString second = Stored("custom2", "cat").fileName.toString();
        QCOMPARE(first, QStringLiteral("cat_20250305140307"));
        QCOMPARE(second, QStringLiteral("cat_20250305140308"));
        // The row takes the moved time as well; otherwise the timestamp and the file name would
        // disagree.
        QCOMPARE(Stored("custom2", "cat").questionCreated,
                 WordDatabase::TimestampText(QDateTime(QDate(2025, 3, 5), QTime(14, 3, 8))));
        // Deleting one word leaves the other's sound in place.
        QVERIFY(m_storage->DeleteWord(Queries().FindWord("custom1", "cat").pk));
        QVERIFY(QFile::exists(m_storage->SoundFilePath(second)));
        QVERIFY(!QFile::exists(m_storage->SoundFilePath(first)));
    }

    void replacingKeepsTheWordAndRemovesTheOldSound()
    {
        QCOMPARE(Add("custom1", "cat"), Result::Done);
        const CustomWordQueries::Entry before = Queries().FindWord("custom1", "cat");
        Fixtures::SetCounts(Db(), Fixtures::PLAYER_1, before.pk, 3, 1);
        // The steps add up to the expected name: "cat" at 14:03:07, "dog" 65 seconds later at
        // 14:04:12, and the replacement another 60 seconds later at 14:05:12.
        m_clock->Advance(65 * 1000);
        QCOMPARE(Add("custom1", "dog"), Result::Done);
        m_clock->Advance(60 * 1000);

        WordSaveJob* job = m_storage->StartReplace(before.pk, "custom1", "cat", before.soundFileId,
                                                   SyntheticMicrophone::SpokenWord(0, 1500, 0));
        QCOMPARE(Run(job), Result::Done);
        const StoredWord s = Stored("custom1", "cat");
        QCOMPARE(s.questionRows, 1);
        QCOMPARE(s.mediaRows, 1);
        // The word keeps the time of its first save, which decides its place in the list; only the
        // sound row gets the new time.
        QCOMPARE(s.questionCreated, WordDatabase::TimestampText(before.created));
        QCOMPARE(s.nRight, 3);
        QCOMPARE(s.nWrong, 1);
        QCOMPARE(s.fileName.toString(), QStringLiteral("cat_20250305140512"));
        QCOMPARE(s.mediaCreated, WordDatabase::TimestampText(QDateTime(QDate(2025, 3, 5), QTime(14, 5, 12))));
        QVERIFY(!QFile::exists(m_storage->SoundFilePath(before.soundFileId)));
        QVERIFY(QFile::exists(m_storage->SoundFilePath(s.fileName.toString())));
        QCOMPARE(Files().size(), 2);
        // Its place in the time order is kept: dog is still the newest.
        QCOMPARE(Queries().PageOfWords("custom1", CustomWordQueries::SORT_TIME, 0, 10).first().word, QStringLiteral("dog"));
        QCOMPARE(Queries().CountWords("custom1"), 2);
    }

    void savesAndDeletionsAreToldOnlyOnceCommitted()
    {
        QSignalSpy changed(&m_wdb->Events(), &DataEvents::CustomWordsChanged);
        QCOMPARE(Add("custom1", "cat"), Result::Done);
        QCOMPARE(changed.count(), 1);
        // takeFirst also empties the spy, so the counts that follow start again from 0.
        QCOMPARE(changed.takeFirst().at(0).toString(), QStringLiteral("custom1"));
        m_clock->Advance(1000);
        QCOMPARE(Add("custom1", "cat"), Result::Failed);  // the same word twice is refused
        // A refused save changes no row, so it must not make the listeners reload.
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_storage->DeleteWord(Queries().FindWord("custom1", "cat").pk));
        // A deletion is finished when the call returns, so its event can be counted without
        // waiting.
        QCOMPARE(changed.count(), 1);
    }
    void deletingRemovesBothRowsAndTheFile()
    {
        QCOMPARE(Add("custom1", "cat"), Result::Done);
        QCOMPARE(Add("custom1", "dog"), Result::Done);
        const auto cat = Queries().FindWord("custom1", "cat");
        QVERIFY(m_storage->DeleteWord(cat.pk));
        QCOMPARE(Stored("custom1", "cat").questionRows, 0);
        QCOMPARE(Stored("custom1", "cat").mediaRows, 0);
        // Counts the whole table, because Stored() could not find a sound row whose word is gone.
        QCOMPARE(Rows("MediaFiles"), 1);
        QVERIFY(!QFile::exists(m_storage->SoundFilePath(cat.soundFileId)));
        QCOMPARE(Queries().CountWords("custom1"), 1);
        // A file already gone does not stop the rows going.
        const auto dog = Queries().FindWord("custom1", "dog");
        // Takes the file away behind the storage's back, as if it had been deleted by hand.
        QVERIFY(QFile::remove(m_storage->SoundFilePath(dog.soundFileId)));
        QVERIFY(m_storage->DeleteWord(dog.pk));
        QCOMPARE(Rows("Questions"), 0);
        QCOMPARE(Rows("MediaFiles"), 0);
    }

    void rejectedWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("plain") << "shit";
        QTest::newRow("look-alike digits") << "5h1t";
        QTest::newRow("capitals and digits") << "A55";
    }
    void rejectedWords()
    {
        QFETCH(QString, word);
        QCOMPARE(Add("custom1", "cat"), Result::Done);
        WordSaveJob* job = m_storage->StartAdd("custom1", word, m_take);
        // A rejected word ends as Done like any other, so a caller that wants to know has to ask
        // IsRejected().
        QCOMPARE(Run(job), Result::Done);
        QVERIFY(job->IsRejected());
        // Stored marked, without a sound file.
        const StoredWord s = Stored("custom1", word);
        QCOMPARE(s.questionRows, 1);
        QCOMPARE(s.mediaRows, 1);
        QCOMPARE(s.questionType, QStringLiteral("bad_word"));
        QCOMPARE(s.mediaType, QStringLiteral("bad_word"));
        // The sound row exists, but names no file: the column holds NULL and not an empty text.
        QVERIFY(s.fileName.isNull());
        QCOMPARE(Files().size(), 1);
        // Listed in the editor until purged, never asked nor counted for a game.
        QCOMPARE(Queries().CountWords("custom1"), 2);
        QVERIFY(Queries().PageOfWords("custom1", CustomWordQueries::SORT_TIME, 0, 10).first().rejected);
        QCOMPARE(GameWords("custom1"), QStringList{"cat=cat_20250305140307"});
        QCOMPARE(QuizQueries(Db()).GetNumberOfWordsForTopic("custom1"), 1);

        // The same rejected word again: still one row pair, and it looks like a save.
        QCOMPARE(Add("custom1", word), Result::Done);
        QCOMPARE(Stored("custom1", word).questionRows, 1);
        QCOMPARE(Rows("MediaFiles"), 2);

        // A rejected word kept in another list waits for its own list's purge.
        QCOMPARE(Add("custom2", word), Result::Done);
        // The result is the number of words removed from this list; the same word in custom2
        // stays.
        QCOMPARE(m_storage->PurgeRejected("custom1"), 1);
        QCOMPARE(Stored("custom1", word).questionRows, 0);
        QCOMPARE(Rows("MediaFiles"), 2);
        QCOMPARE(Queries().CountWords("custom2"), 1);
        QCOMPARE(m_storage->PurgeAllRejected(), 1);
        // The row that is left is "cat", which no purge may touch.
        QCOMPARE(Rows("Questions"), 1);
        QCOMPARE(Rows("MediaFiles"), 1);
        QCOMPARE(m_storage->PurgeAllRejected(), 0);
    }

    void aRejectedReplacementStoresNothing()
    {
        // A word stored before the entry list caught it keeps its old sound.
        QCOMPARE(Add("custom1", "cat"), Result::Done);
        const auto cat = Queries().FindWord("custom1", "cat");
        // Written straight into the table, because StartAdd would have marked this word as
        // rejected and stored no sound for it.
        Exec("UPDATE Questions SET question = 'twat', answer = 'twat' WHERE pk_ID = " + QString::number(cat.pk));
        m_clock->Advance(2000);
        WordSaveJob* job = m_storage->StartReplace(cat.pk, "custom1", "twat", cat.soundFileId, m_take);
        QCOMPARE(Run(job), Result::Done);
        QVERIFY(job->IsRejected());
        // The file still carries the name made from "cat", since nothing about the recording was
        // changed.
        QCOMPARE(Files(), QStringList{cat.soundFileId + ".mp3"});
        QCOMPARE(Stored("custom1", "twat").fileName.toString(), cat.soundFileId);
    }

    void aStorageGoneMidSaveLeavesNoFile()
    {
        // Held by a plain pointer, so the test can destroy the storage while its job is still at
        // work.
        auto* storage = new CustomWordStorage(Db(), StoreDir());
        // The job belongs to this object and not to the storage, so it outlives the storage and
        // its result can still be read.
        QObject owner;
        WordSaveJob* job = storage->StartAdd("custom1", "cat", m_take, &owner);
        QSignalSpy finished(job, &WordSaveJob::Finished);
        QSignalSpy progress(job, &WordSaveJob::Progress);
        // The first progress report proves that the work is under way; a deletion before that
        // would test much less.
        QVERIFY(progress.wait(5000));
        delete storage;
        // Gives the event loop time to deliver a late report and the background work time to clear
        // up after itself.
        QTest::qWait(200);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(job->GetResult(), Result::Cancelled);
        QCOMPARE(Rows("Questions"), 0);
        QVERIFY(Files().isEmpty());
    }

    void ordinaryWordsContainingAnEntryAreKept_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("class") << "class";
        QTest::newRow("grass") << "grass";
        // Read with 4 as a and 5 as s this is "class", so the exceptions have to apply to the
        // look-alike reading as well as to the text as typed.
        QTest::newRow("look-alike digits") << "cl455";
    }
    void ordinaryWordsContainingAnEntryAreKept()
    {
        QFETCH(QString, word);
        WordSaveJob* job = m_storage->StartAdd("custom1", word, m_take);
        QCOMPARE(Run(job), Result::Done);
        QVERIFY(!job->IsRejected());
        QCOMPARE(Stored("custom1", word).questionType, QStringLiteral("n/a"));
        QVERIFY(QFile::exists(m_storage->SoundFilePath(job->SoundFileId())));
        QCOMPARE(GameWords("custom1").size(), 1);
    }

    void aFailedStatementLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("word row refused")
            << "CREATE TRIGGER refuse BEFORE INSERT ON Questions BEGIN SELECT RAISE(ABORT, 'refused'); END";
        // Here the word row has already been accepted when the sound row is refused, so the test
        // passes only if the first insert is rolled back.
        QTest::newRow("sound row refused")
            << "CREATE TRIGGER refuse BEFORE INSERT ON MediaFiles BEGIN SELECT RAISE(ABORT, 'refused'); END";
    }
    void aFailedStatementLeavesEverythingAsItWas()
    {
        QFETCH(QString, trigger);
        // Saved before the trigger exists, it shows that a failed save leaves earlier words and
        // files alone.
        QCOMPARE(Add("custom1", "dog"), Result::Done);
        const QStringList filesBefore = Files();
        Exec(trigger);
        m_clock->Advance(5000);
        WordSaveJob* job = m_storage->StartAdd("custom1", "cat", m_take);
        QCOMPARE(Run(job), Result::Failed);
        QVERIFY(!job->Error().isEmpty());
        // No key is reported, even where the word row was inserted for a moment before the
        // rollback.
        QCOMPARE(job->WordPk(), -1);
        QCOMPARE(Stored("custom1", "cat").questionRows, 0);
        QCOMPARE(Rows("Questions"), 1);
        QCOMPARE(Rows("MediaFiles"), 1);
        // The sound had to be encoded before the rows could be written, so a failure there must
        // also take the new file away.
        QCOMPARE(Files(), filesBefore);
        QCOMPARE(Queries().CountWords("custom1"), 1);
    }

    void aFailedReplaceKeepsTheOldRecording_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("new sound row refused")
            << "CREATE TRIGGER refuse BEFORE INSERT ON MediaFiles BEGIN SELECT RAISE(ABORT, 'refused'); END";
        // Lets the new sound row in and refuses the removal of the old one, so without a rollback
        // the word would end with two recordings.
        QTest::newRow("old sound row kept")
            << "CREATE TRIGGER refuse BEFORE DELETE ON MediaFiles BEGIN SELECT RAISE(ABORT, 'refused'); END";
    }
    void aFailedReplaceKeepsTheOldRecording()
    {
        QFETCH(QString, trigger);
        QCOMPARE(Add("custom1", "cat"), Result::Done);
        const auto before = Queries().FindWord("custom1", "cat");
        Exec(trigger);
        m_clock->Advance(3000);
        WordSaveJob* job = m_storage->StartReplace(before.pk, "custom1", "cat", before.soundFileId, m_take);
        QCOMPARE(Run(job), Result::Failed);
        // The old file may be removed only after the commit; a removal before it could not be
        // undone by the rollback.
        QCOMPARE(Files(), QStringList{before.soundFileId + ".mp3"});
        const auto after = Queries().FindWord("custom1", "cat");
        QCOMPARE(after.soundFileId, before.soundFileId);
        QCOMPARE(Stored("custom1", "cat").mediaRows, 1);
        QCOMPARE(GameWords("custom1"), QStringList{"cat=" + before.soundFileId});
    }

    void replacingAWordThatIsGoneFails()
    {
        QCOMPARE(Add("custom1", "cat"), Result::Done);
        const auto cat = Queries().FindWord("custom1", "cat");
        QVERIFY(m_storage->DeleteWord(cat.pk));
        // The caller still holds the key and sound name of a word deleted in the meantime. The
        // replacement must notice that the row is gone and must not bring the word back.
        QCOMPARE(Run(m_storage->StartReplace(cat.pk, "custom1", "cat", cat.soundFileId, m_take)), Result::Failed);
        QCOMPARE(Rows("MediaFiles"), 0);
        QVERIFY(Files().isEmpty());
    }

    void aFailedDeleteChangesNothing()
    {
        QCOMPARE(Add("custom1", "cat"), Result::Done);
        const auto cat = Queries().FindWord("custom1", "cat");
        Exec("CREATE TRIGGER refuse BEFORE DELETE ON Questions BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // The word row refuses to go, so the sound row has to stay as well, and the file must not
        // be touched before the rows are really gone.
        QVERIFY(!m_storage->DeleteWord(cat.pk));
        QCOMPARE(Stored("custom1", "cat").mediaRows, 1);
        QVERIFY(QFile::exists(m_storage->SoundFilePath(cat.soundFileId)));
    }

    // Twins ignore letter case for every letter, not only A-Z.
    void twinsIgnoreLetterCase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("twins");
        QTest::newRow("same") << "cat" << "cat" << true;
        QTest::newRow("capital") << "moon" << "Moon" << true;
        QTest::newRow("all capitals") << "Moon" << "MOON" << true;
        QTest::newRow("accented capital") << QString::fromUtf8("Zoë") << QString::fromUtf8("ZOË") << true;
        QTest::newRow("Greek") << QString::fromUtf8("Σοφία") << QString::fromUtf8("σοφία") << true;
        QTest::newRow("accent typed apart") << QString::fromUtf8("café") << QString::fromUtf8("café") << true;
        QTest::newRow("accent makes another word") << QString::fromUtf8("café") << "cafe" << false;
        QTest::newRow("another word") << "cat" << "cap" << false;
    }
    void twinsIgnoreLetterCase()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, twins);
        QCOMPARE(Add("custom1", stored), Result::Done);
        QCOMPARE(Queries().CountSameWord("custom1", typed), twins ? 1 : 0);
        QCOMPARE(Queries().CountSameWord("custom2", typed), 0);
        const int pk = Queries().FindWord("custom1", stored).pk;
        // The optional key leaves one row out of the count, so a word does not count as its own
        // twin. Changing only the capitals of a word depends on this.
        QCOMPARE(Queries().CountSameWord("custom1", typed, pk), 0);
        m_clock->Advance(1000);
        // The storage refuses a twin too, whoever asks.
        QCOMPARE(Add("custom1", typed), twins ? Result::Failed : Result::Done);
        QCOMPARE(Files().size(), twins ? 1 : 2);
        QCOMPARE(Queries().CountWords("custom1"), twins ? 1 : 2);
    }

    // Twins are looked for before the encoding and, when anything was
    // written meanwhile, again with the rows: two saves of one word at once,
    // or the word stored while a save runs, keep the list free of twins.
    void aTwinStoredMeanwhileIsStillRefused_data()
    {
        QTest::addColumn<bool>("bySave");
        QTest::newRow("by another save") << true;
        QTest::newRow("by a statement") << false;
    }
    void aTwinStoredMeanwhileIsStillRefused()
    {
        QFETCH(bool, bySave);
        WordSaveJob* first = m_storage->StartAdd("custom1", "cat", m_take);
        QSignalSpy firstProgress(first, &WordSaveJob::Progress);
        QVERIFY(firstProgress.wait(5000)); // past its twin check, encoding
        WordSaveJob* second = nullptr;
        if (bySave) {
            // Started while the first save is still encoding and no row exists, so this job's
            // first twin check finds nothing either.
            second = m_storage->StartAdd("custom1", "Cat", m_take);
            QSignalSpy secondProgress(second, &WordSaveJob::Progress);
            QVERIFY(secondProgress.wait(5000));
        } else {
            Exec("INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers) "
                 "VALUES ('2020-01-01T00:00:00.000', 'CAT', 'CAT', 'n/a', 'custom1', 0, 0)");
        }
        // The waits above run the event loop, in which this job may have ended already. Run()
        // would then wait for a signal that has passed, so a finished job is asked for its result
        // instead.
        const Result firstResult = first->IsRunning() ? Run(first) : first->GetResult();
        if (second) {
            // Whichever ends first is stored; the other one is refused.
            const Result secondResult = second->IsRunning() ? Run(second) : second->GetResult();
            // The set leaves open which of the two wins; exactly one may be Done and the other has
            // to fail.
            QCOMPARE(QSet<Result>({firstResult, secondResult}), QSet<Result>({Result::Done, Result::Failed}));
        } else {
            QCOMPARE(firstResult, Result::Failed);
        }
        QCOMPARE(Rows("Questions"), 1);
        // The row inserted by the statement has no sound row and no file, so in that case anything
        // above 0 was left behind by the refused save.
        QCOMPARE(Rows("MediaFiles"), bySave ? 1 : 0);
        QCOMPARE(Files().size(), bySave ? 1 : 0);
    }

    // A take encoded while it was recorded is saved as the very bytes a
    // save encoding it whole makes, however the samples came; samples that
    // are not the take as it stands are never handed over.
    void aTakeEncodedWhileRecordedSavesTheSameFile_data()
    {
        QTest::addColumn<int>("block");   // samples per microphone block
        QTest::addColumn<bool>("retake"); // a first take recorded, then started again
        QTest::addColumn<bool>("again");  // a first save cancelled, the take saved again
        QTest::newRow("10 ms blocks") << 441 << false << false;
        QTest::newRow("blocks bigger than a batch") << 5000 << false << false;
        QTest::newRow("a take after a dropped one") << 441 << true << false;
        QTest::newRow("saved again after a cancelled save") << 706 << false << true;
    }
    void aTakeEncodedWhileRecordedSavesTheSameFile()
    {
        QFETCH(int, block);
        QFETCH(bool, retake);
        QFETCH(bool, again);
        Take take;
        // The encoder keeps a pointer to the take, so it is declared after it and destroyed before
        // it.
        TakeEncoder encoder(&take);
        // Clear() starts a new take, then the voice arrives in blocks as from a microphone. The
        // last block is shorter when the length is not a multiple of the block, because mid()
        // stops at the end.
        auto record = [&](const QVector<float>& voice) {
            take.Clear();
            for (qsizetype at = 0; at < voice.size(); at += block)
                take.Append(voice.mid(at, block));
        };
        // This voice differs from m_take, so anything of it left in the encoder would change the
        // bytes compared at the end.
        if (retake)
            record(SyntheticMicrophone::SpokenWord(0, 400, 100, 0.3f));
        record(m_take);
        const QVector<float>& samples = take.Samples();
        // The copy holds equal values in another buffer and is still turned down: only the take's
        // own samples are accepted, not a look-alike.
        QVERIFY(!encoder.HandOver(QVector<float>(samples.constBegin(), samples.constEnd())));
        QVERIFY(!encoder.HandOver(samples.mid(0, samples.size() - 1)));
        if (again) {
            // The first hand-over must not use up the encoded data, because the same take is
            // handed over again after this save is cancelled.
            WordSaveJob* first = m_storage->StartAdd("custom1", "cat", samples, nullptr, encoder.HandOver(samples));
            QSignalSpy progress(first, &WordSaveJob::Progress);
            QVERIFY(progress.wait(5000));
            first->Cancel();
            delete first;
        }
        std::shared_ptr<EncodedTake> encoded = encoder.HandOver(samples);
        QVERIFY(encoded);
        WordSaveJob* job = m_storage->StartAdd("custom1", "cat", samples, nullptr, std::move(encoded));
        // Only the tail was left to encode: one report, not one a chunk.
        QStringList progress;
        QCOMPARE(Run(job, &progress), Result::Done);
        QCOMPARE(progress, QStringList{WordSaveJob::ProgressText(100)});
        QFile file(m_storage->SoundFilePath(job->SoundFileId()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compares byte for byte with an encoding of the whole take in one go, so a lost, doubled
        // or reordered block would show.
        QCOMPARE(file.readAll(), Mp3Encoder::EncodeSamples(samples.constData(), samples.size(), 44100, 64, {}));
        // A cancelled save's file is taken away on the thread pool.
        QTRY_COMPARE_WITH_TIMEOUT(Files().size(), 1, 5000);
        QCOMPARE(Rows("MediaFiles"), 1);
    }

    void whatCannotBeSavedFailsCleanly_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("emptyTake");
        QTest::newRow("empty take") << "custom1" << "cat" << true;
        QTest::newRow("no word") << "custom1" << "" << false;
        // Refused as a word, although SoundFileId on its own would turn it into a harmless name.
        QTest::newRow("a path in the word") << "custom1" << "../cat" << false;
        QTest::newRow("no list") << "" << "cat" << false;
    }
    void whatCannotBeSavedFailsCleanly()
    {
        QFETCH(QString, list);
        QFETCH(QString, word);
        QFETCH(bool, emptyTake);
        WordSaveJob* job = m_storage->StartAdd(list, word, emptyTake ? QVector<float>() : m_take);
        QSignalSpy finished(job, &WordSaveJob::Finished);
        QCOMPARE(finished.count(), 0); // reported from the event loop, after the caller connected
        QCOMPARE(Run(job), Result::Failed);
        QVERIFY(!job->Error().isEmpty());
        QCOMPARE(Rows("Questions"), 0);
        QVERIFY(Files().isEmpty());
        // Looks one folder above the store, which is where a file named from "../cat" would have
        // landed.
        QVERIFY(QDir(m_dir->path()).entryList({"*.mp3"}, QDir::Files).isEmpty());
    }

    void anUnwritableFolderFailsWithoutRows()
    {
        // A plain file stands where the path needs a folder, so "blocked/store" cannot be created
        // by any user, whatever the access rights.
        QFile blocker(m_dir->filePath("blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        CustomWordStorage storage(Db(), m_dir->filePath("blocked/store"));
        WordSaveJob* job = storage.StartAdd("custom1", "cat", m_take);
        QCOMPARE(Run(job), Result::Failed);
        QVERIFY(job->Error().contains("sound file"));
        QCOMPARE(Rows("Questions"), 0);
    }

    void aCancelledSaveLeavesNothingAndNeverReports()
    {
        WordSaveJob* job = m_storage->StartAdd("custom1", "cat", m_take);
        QSignalSpy finished(job, &WordSaveJob::Finished);
        QSignalSpy progress(job, &WordSaveJob::Progress);
        // Cancelling only after the first report means the job is stopped in the middle of its
        // work and has something to clear up.
        QVERIFY(progress.wait(5000));
        job->Cancel();
        // The result changes at once, without waiting for the background work to stop.
        QCOMPARE(job->GetResult(), Result::Cancelled);
        QTest::qWait(200);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(Rows("Questions"), 0);
        QVERIFY(Files().isEmpty());

        // A job dropped while it runs (its screen went away) does the same.
        QPointer<WordSaveJob> second = m_storage->StartAdd("custom1", "dog", m_take);
        QSignalSpy secondProgress(second.data(), &WordSaveJob::Progress);
        QVERIFY(secondProgress.wait(5000));
        delete second.data();
        QTest::qWait(200);
        QCOMPARE(Rows("Questions"), 0);
        QVERIFY(Files().isEmpty());
        // Cancel after the end changes nothing.
        WordSaveJob* third = m_storage->StartAdd("custom1", "emu", m_take);
        QCOMPARE(Run(third), Result::Done);
        // A finished save is final: a late Cancel() must neither change the result nor remove the
        // stored file.
        third->Cancel();
        QCOMPARE(third->GetResult(), Result::Done);
        QCOMPARE(Files().size(), 1);
    }

    void listPagesInBothOrders()
    {
        // Eleven words, inserted a minute apart: "time" is newest first,
        // "alpha" by character code, so capitals come first.
        const QStringList words = {"pear", "Zebra", "apple", "kiwi", "Banana", "fig", "date", "lime", "Cherry", "grape", "melon"};
        for (int i = 0; i < words.size(); ++i) {
            QSqlQuery q(Db());
            q.prepare("INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers) "
                      "VALUES (:created_ts, :w, :w, 'n/a', 'custom3', 0, 0)");
            // The position becomes the minute, so "pear" is from 10:00 and "melon", the last of
            // the eleven, from 10:10.
            q.bindValue(":created_ts", WordDatabase::TimestampText(QDateTime(QDate(2025, 1, 1), QTime(10, i))));
            // The name appears twice in the statement, and one binding fills both the question and
            // the answer.
            q.bindValue(":w", words[i]);
            QVERIFY(q.exec());
            const int pk = q.lastInsertId().toInt();
            q.prepare("INSERT INTO MediaFiles (topic, type, fileName, fk_questionTable) VALUES ('custom3', 'mp3', :f, :pk)");
            q.bindValue(":f", words[i] + "_snd");
            q.bindValue(":pk", pk);
            QVERIFY(q.exec());
        }
        // A word row without its sound row is not part of the list.
        Exec("INSERT INTO Questions (created_ts, question, answer, type, topic) VALUES ('2030-01-01', 'ghost', 'ghost', 'n/a', 'custom3')");

        CustomWordQueries queries = Queries();
        QCOMPARE(queries.CountWords("custom3"), 11);
        auto texts = [](const QList<CustomWordQueries::Entry>& page) {
            QStringList t;
            for (const auto& e : page)
                t << e.word;
            return t;
        };
        const auto page1 = queries.PageOfWords("custom3", CustomWordQueries::SORT_TIME, 0, 10);
        QCOMPARE(texts(page1), (QStringList{"melon", "grape", "Cherry", "lime", "date", "fig", "Banana", "kiwi", "apple", "Zebra"}));
        QCOMPARE(page1.first().soundFileId, QStringLiteral("melon_snd"));
        QCOMPARE(page1.first().created, QDateTime(QDate(2025, 1, 1), QTime(10, 10)));
        // The last two arguments are the offset and the page size: eleven words make a full page
        // of ten and a second page with one.
        QCOMPARE(texts(queries.PageOfWords("custom3", CustomWordQueries::SORT_TIME, 10, 10)), QStringList{"pear"});
        // Letter case does not separate the words here: "Banana" stands between "apple" and
        // "Cherry", and "Zebra" comes last, on the second page.
        QCOMPARE(texts(queries.PageOfWords("custom3", CustomWordQueries::SORT_ALPHA, 0, 10)),
                 (QStringList{"apple", "Banana", "Cherry", "date", "fig", "grape", "kiwi", "lime", "melon", "pear"}));
        QCOMPARE(texts(queries.PageOfWords("custom3", CustomWordQueries::SORT_ALPHA, 10, 10)), QStringList{"Zebra"});
        // An offset past the end gives an empty page and not the last one.
        QVERIFY(queries.PageOfWords("custom3", CustomWordQueries::SORT_ALPHA, 20, 10).isEmpty());
        QCOMPARE(queries.CountWords("custom4"), 0);

        // A broken connection gives the documented defaults.
        CustomWordQueries closed{QSqlDatabase()};
        QCOMPARE(closed.CountWords("custom3"), CustomWordQueries::COUNT_FAILED);
        QVERIFY(closed.PageOfWords("custom3", CustomWordQueries::SORT_TIME, 0, 10).isEmpty());
        QCOMPARE(closed.FindWord("custom3", "pear").pk, -1);
        // -1 marks a purge that could not run, while 0 means that there was nothing to remove.
        QCOMPARE(closed.PurgeAllRejected(), -1);
    }
};

PELLORIN_TEST_MAIN(TestCustomWordStorage)
#include "tst_customwordstorage.moc"
