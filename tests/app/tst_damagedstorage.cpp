// Damaged storage, each case through the real start-up path on the test's
// own storage folder: a seeded folder (custom lists with real recordings,
// word counts, results, options) is damaged for real with the app stopped,
// and the app is started on it. Each case checks the message the parent is
// shown, what is kept (rows before and after, every kept row as it was,
// recordings byte for byte), that a packaged level still plays and that the
// damaged file is kept. Read-only cases need permissions enforced: as root
// they run again as an unprivileged user.
#include "support/Fixtures.h"
#include "support/WordRows.h"
#include "support/TestMain.h"
#include "app/QuizApp.h"
#include "data/DatabaseRepair.h"
#include "data/LevelData.h"
#include "data/RecordingRecovery.h"
#include "data/WordDatabase.h"
#include "furniture/AlertBox.h"
#include "game/PagesScreen.h"
#include "media/AudioInterfaceManager.h"
#include "platform/GameWindow.h"
#include "platform/KeyValueStore.h"
#include "platform/Paths.h"
#include "platform/TextNode.h"
#include "ui/AppDataStore.h"
#include "ui/AppUsageData.h"
#include "ui/Settings.h"
#include "TestPaths.h"
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtEndian>
#include <unistd.h>

namespace {
QString Storage() { return Paths::StorageDir(); }
QString DatabasePath() { return Storage() + "/" + BuildConfig::DB_NAME; }
QString StorePath() { return Storage() + "/" + BuildConfig::SHARED_OBJECT_NAME + ".kvs"; }

// One run of the app on the test's storage. Leaving the scope stops it: the destructor's body
// deletes the app first and the window member goes after it, so the app never outlives its window.
// The tests use these scopes to make sure that the app is stopped before its files are damaged.
struct Launch
{
    GameWindow window;
    QuizApp* app;
    Launch() : app(new QuizApp())
    {
        window.resize(320, 480);
        window.show();
        app->AttachToWindow(&window);
    }
    ~Launch() { delete app; }
    // Keeps the event loop running for up to 20 seconds until the check of the database is settled
    // and the level data is there. Before that, rows and lists can't be relied on.
    bool WaitUntilReady()
    {
        return QTest::qWaitFor([this] { return app->Repair().IsSettled() && app->XMLdata() != nullptr; }, 20000);
    }
    int Count(const QString& sql) const
    {
        // A failed query gives -1, which can't be mistaken for a count of 0.
        QSqlQuery q(app->GetDB());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
    AlertBox* Box() const
    {
        // Plain graphics items give a null object here, and qobject_cast passes null on, so they
        // are skipped.
        for (QGraphicsItem* item : app->Dialogs().DialogsLayer()->childItems())
            if (auto* box = qobject_cast<AlertBox*>(item->toGraphicsObject()))
                return box;
        return nullptr;
    }
    // The storage message the first screen shows ("" for none).
    QString Message() const { return Box() ? Box()->MainText() : QString(); }
    // The size of its letters on the 320 x 480 screen, in pixels.
    qreal MessagePixels() const
    {
        // Needs a box on screen, as Box() is used without a check. The scene's vertical scale
        // turns the font size into pixels: size 20 at scale 0.6 gives 12.
        TextNode* text = Box()->MainTextField();
        return text->GetTextFormat().size * text->sceneTransform().m22();
    }
};

// The rows a case compares: results and custom words, each by pk_ID.
QMap<int, QString> Rows(const QSqlDatabase& db, const QString& sql)
{
    // The query must select the key first. The other columns are joined with "|", so the first
    // seeded word becomes "worda|custom1|worda_20260101120000" under its key.
    QMap<int, QString> rows;
    QSqlQuery q(db);
    // A failed query gives the same empty map as an empty table.
    if (!q.exec(sql))
        return rows;
    while (q.next()) {
        QStringList values;
        for (int i = 1; i < q.record().count(); ++i)
            values << q.value(i).toString();
        rows.insert(q.value(0).toInt(), values.join('|'));
    }
    return rows;
}
const QString RESULT_ROWS = "SELECT pk_ID, created_ts, topic, nRightAnswers, nWrongAnswers FROM QuizResults";
// The join leaves out custom words without a recording, and a word with two recordings would keep
// only the last one read.
const QString CUSTOM_ROWS =
    "SELECT q.pk_ID, q.question, q.topic, m.fileName FROM Questions q JOIN MediaFiles m ON m.fk_questionTable = q.pk_ID "
    "WHERE q.topic LIKE 'custom%'";
const QString COUNT_ROWS = "SELECT pk_ID, question, topic, nRightAnswers, nWrongAnswers FROM Questions "
                           "WHERE topic NOT LIKE 'custom%' AND type <> 'decoy'";

QMap<QString, QByteArray> Recordings()
{
    QMap<QString, QByteArray> files;
    // Looks at the storage folder itself and not into subfolders.
    for (const QFileInfo& info : QDir(Storage()).entryInfoList({"*.mp3"}, QDir::Files)) {
        QFile f(info.filePath());
        f.open(QIODevice::ReadOnly);
        files.insert(info.fileName(), f.readAll());
    }
    return files;
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    // A file that can't be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Overwrite(const QString& path, qint64 at, const QByteArray& bytes)
{
    // ReadWrite keeps the rest of the file; WriteOnly would cut it to nothing first.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(at));
    f.write(bytes);
}

// The words are named by letter, from "worda" to "wordr", so this must stay at 26 or below.
constexpr int CUSTOM_WORDS = 18;
// Enough rows to spread over more than ten leaf pages, which the junk in the middle needs.
constexpr int RESULTS = 3000;

// Two named custom lists with 18 recorded words (real MP3 files), counts on
// the packaged words, 3,000 results, 11 questions per game, one game started.
void Seed()
{
    // The data goes in through a real run of the app, so the files have the form the app itself
    // writes. They are ready for damage once this run ends with the function.
    Launch launch;
    QVERIFY(launch.WaitUntilReady());
    QSqlDatabase db = launch.app->GetDB();
    QSqlQuery q(db);
    // The lists already exist under fixed keys; only their names change.
    QVERIFY(q.exec("UPDATE CustomWordListsNames SET name = 'Animals' WHERE listKey = 'custom1'"));
    QVERIFY(q.exec("UPDATE CustomWordListsNames SET name = 'Family' WHERE listKey = 'custom2'"));
    const QStringList fixtures = QDir(QStringLiteral(PELLORIN_FIXTURES_DIR "/audio")).entryList({"*.mp3"});
    QVERIFY(!fixtures.isEmpty());
    // One transaction for all the rows, which spares SQLite a sync to disk for each insert.
    db.transaction();
    for (int i = 0; i < CUSTOM_WORDS; ++i) {
        // Ten words go to the first list and eight to the second.
        const QString list = i < 10 ? "custom1" : "custom2";
        const QString word = QStringLiteral("word%1").arg(QChar('a' + i));
        const QString fileId = word + QStringLiteral("_202601011200%1").arg(i, 2, 10, QChar('0'));
        // The fixtures are used in turn, so several words may share the same sound but never the
        // same file name.
        QVERIFY(QFile::copy(QStringLiteral(PELLORIN_FIXTURES_DIR "/audio/") + fixtures[i % fixtures.size()],
                            Storage() + "/" + fileId + ".mp3"));
        const int pk = Fixtures::InsertWord(db, word, list, "n/a", i % 4, i % 3);
        q.prepare("INSERT INTO MediaFiles (created_ts, topic, type, fileName, fk_questionTable) "
                  "VALUES ('2026-01-01T12:00:00.000', :topic, 'mp3', :file, :fk)");
        // The list key is stored with the recording as well as with the word, and the foreign key
        // ties the two together.
        q.bindValue(":topic", list);
        q.bindValue(":file", fileId);
        q.bindValue(":fk", pk);
        QVERIFY(q.exec());
    }
    // Gives every word whose key divides by three 3 right and 1 wrong answers.
    QVERIFY(q.exec("INSERT OR REPLACE INTO WordStats (fk_profile, fk_question, nRightAnswers, nWrongAnswers) "
                   "SELECT 1, pk_ID, 3, 1 FROM Questions WHERE pk_ID % 3 = 0"));
    q.prepare("INSERT INTO QuizResults (created_ts, topic, nRightAnswers, nWrongAnswers) VALUES (:ts, :topic, :r, :w)");
    // The values repeat: rows 0 and 120 have the same time, topic and counts. Only the key tells
    // them apart, which is why the comparison goes by key.
    for (int i = 0; i < RESULTS; ++i) {
        q.bindValue(":ts", QStringLiteral("2026-02-01T10:%1:00.000").arg(i % 60, 2, 10, QChar('0')));
        q.bindValue(":topic", i % 2 ? "Grade 1" : "Animals");
        q.bindValue(":r", i % 8);
        q.bindValue(":w", i % 5);
        QVERIFY(q.exec());
    }
    QVERIFY(db.commit());
    // 11 is the number the cases look for afterwards to see whether the options survived.
    launch.app->DataStore().GetSettings().SetNquestionsPerGame(11);
    QVERIFY(launch.app->DataStore().SaveAppSettings());
    // Puts the level key into the store, the entry that the junk bytes will hit.
    launch.app->DataStore().SetLevelKey(QStringLiteral("3"));
    QVERIFY(launch.app->DataStore().CountGameStart());
}

// The pages of a table's leaves, in file order (SQLite's dbstat table).
QList<int> LeafPages(const QString& table)
{
    QList<int> pages;
    // Opens the file under its own connection name, apart from the app's. If it can't be opened or
    // the query fails, the list is empty and the caller's size check reports it.
    WordDatabase db(QStringLiteral("pages"));
    if (!db.Open(DatabasePath()))
        return pages;
    QSqlQuery q(db.GetDB());
    q.prepare("SELECT pageno FROM dbstat WHERE name = :name AND pagetype = 'leaf' ORDER BY pageno");
    q.bindValue(":name", table);
    if (q.exec())
        while (q.next())
            pages << q.value(0).toInt();
    return pages;
}

// Must equal the page size of the database file, as the offsets of damaged pages are worked out
// from it.
constexpr int PAGE = 4096;

// The offset of an entry's frame in the settings store, by key (keys are
// written sorted, each entry framed by its length and checksum).
qint64 EntryOffset(const QByteArray& file, int index)
{
    // The entries start at byte 8.
    qint64 pos = 8;
    for (int i = 0; i < index; ++i)
        pos += 6 + qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(file.constData()) + pos);
    return pos;
}

// The first nine hit the database, its log or its folder, the last four the settings store.
enum class Damage {
    JunkPagesInMiddle, JunkPagesAtEnd, Truncated, JunkHeader, ZeroLength, FolderInPlace,
    ReadOnlyDatabase, ReadOnlyFolder, JunkLog, StoreJunkBytes, StoreBadLength, StoreHalved, ReadOnlyStore,
};

// Call it only while no Launch exists, or the app would be writing to the same files. A failed
// check leaves this function but not the test, so the caller has to ask whether it failed.
void Apply(Damage damage)
{
    switch (damage) {
    case Damage::JunkPagesInMiddle: {
        // Three leaves of the results in the middle of their table.
        const QList<int> leaves = LeafPages("QuizResults");
        QVERIFY(leaves.size() > 10);
        // With 20 leaves these are numbers 10, 11 and 12 of the list. SQLite counts pages from 1,
        // so page 5 starts at 4 * 4096 = 16384.
        for (int i = leaves.size() / 2; i < leaves.size() / 2 + 3; ++i)
            Overwrite(DatabasePath(), qint64(leaves[i] - 1) * PAGE, Fixtures::NoiseBytes(i, PAGE));
        break;
    }
    case Damage::JunkPagesAtEnd: {
        const qint64 size = QFileInfo(DatabasePath()).size();
        // The last three pages may belong to any table, so this case can't say beforehand which
        // rows are lost.
        Overwrite(DatabasePath(), size - 3 * PAGE, Fixtures::NoiseBytes(11, 3 * PAGE));
        break;
    }
    case Damage::Truncated:
        // Rounds down to whole pages: 101 pages are 413696 bytes, half of that is 206848, and the
        // division and multiplication bring it to 204800, which is 50 pages.
        QVERIFY(QFile::resize(DatabasePath(), QFileInfo(DatabasePath()).size() / 2 / PAGE * PAGE));
        break;
    case Damage::JunkHeader:
        // The first 100 bytes are SQLite's file header; without it the file isn't recognised as a
        // database, although the pages behind it are intact.
        Overwrite(DatabasePath(), 0, Fixtures::NoiseBytes(5, 100));
        break;
    case Damage::ZeroLength:
        QVERIFY(QFile::resize(DatabasePath(), 0));
        break;
    case Damage::FolderInPlace:
        QVERIFY(QFile::remove(DatabasePath()));
        // A folder under the database's name can't be opened as a file.
        QVERIFY(QDir().mkpath(DatabasePath()));
        break;
    case Damage::ReadOnlyDatabase:
        QVERIFY(QFile::setPermissions(DatabasePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        break;
    case Damage::ReadOnlyFolder:
        // The folder can be listed and entered, but nothing can be made in it. The files keep
        // their own permissions.
        QVERIFY(QFile::setPermissions(Storage(), QFile::ReadOwner | QFile::ExeOwner));
        break;
    case Damage::JunkLog: {
        // SQLite looks for its write-ahead log under this name. Noise has no valid log header, so
        // it is ignored and the database stays as it was.
        QFile log(DatabasePath() + "-wal");
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(Fixtures::NoiseBytes(9, 3 * PAGE));
        break;
    }
    case Damage::StoreJunkBytes: {
        // Inside the second entry ("LevelKey"): it is lost, the others stay.
        const QByteArray file = Bytes(StorePath());
        // Skips the 6 bytes of frame and 2 of content. The length stays right, so the next entry
        // can still be found.
        Overwrite(StorePath(), EntryOffset(file, 1) + 8, Fixtures::NoiseBytes(3, 6));
        break;
    }
    case Damage::StoreBadLength: {
        // The first entry ("AppUsageData") claims to be far longer than it is.
        const QByteArray file = Bytes(StorePath());
        // The length becomes 0x7f00, or 32512 bytes. The size is passed explicitly because the
        // text starts with a zero byte and would otherwise count as empty.
        Overwrite(StorePath(), EntryOffset(file, 0), QByteArray("\x00\x00\x7f\x00", 4));
        break;
    }
    case Damage::StoreHalved:
        // Where the cut falls depends on the entries' lengths, so the row doesn't fix what is left
        // of the options.
        QVERIFY(QFile::resize(StorePath(), QFileInfo(StorePath()).size() / 2));
        break;
    case Damage::ReadOnlyStore:
        QVERIFY(QFile::setPermissions(StorePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        break;
    }
}

bool NeedsUnprivilegedUser(Damage damage)
{
    // Root may write in spite of these permissions, so for root the damage would have no effect.
    return damage == Damage::ReadOnlyDatabase || damage == Damage::ReadOnlyFolder || damage == Damage::ReadOnlyStore;
}

// What a case keeps of the rows: all as they were, part of them (each kept one
// as it was), or none (the database was lost whole, or can't be opened).
enum class Kept { All, Part, None };
}  // namespace

// QtTest needs both enums registered to keep them in data columns.
Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(Kept)

class TestDamagedStorage : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The read-only folder case takes away write permission, and without it the files inside
        // could not be removed.
        QFile::setPermissions(Storage(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(Storage()).removeRecursively();
    }
    void cleanup() { init(); }

    void damagedStorageThroughStartUp_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("message");  // a pattern; %DB% and %DIR% stand for the paths
        QTest::addColumn<Kept>("results");
        QTest::addColumn<Kept>("customWords");
        // Above 0 it is an exact number and 0 means none. Below 0 the split between the lists is
        // open, and only the total is checked.
        QTest::addColumn<int>("recovered");    // recordings brought back as "Recovered words"
        QTest::addColumn<QString>("keptFile"); // the damaged file kept beside the new one ("" for none)
        // The options' number after the damage; -1 leaves it unchecked.
        QTest::addColumn<int>("questionsPerGame");

        // The kept copy has a stamp of eight and six digits after its name, so the rows match it
        // by pattern.
        const QString keptDb = BuildConfig::DB_NAME + R"(\.damaged-\d{8}-\d{6})";
        const QString keptStore = BuildConfig::SHARED_OBJECT_NAME + R"(\.kvs\.damaged-\d{8}-\d{6})";
        const QString keptAs = R"( The damaged file was kept as )";
        // Only pages of the results are hit, so the custom words must survive whole. The four
        // digits in the message call for at least 1000 results left.
        QTest::newRow("junk pages in the middle")
            << Damage::JunkPagesInMiddle
            << R"(^Some progress could not be read\. Kept: 2 custom lists, 18 recorded words, \d{4} results, word counts\. )"
               R"(Lost: some results\.)" + keptAs + keptDb + R"(\.$)"
            << Kept::Part << Kept::All << 0 << keptDb << 11;
        QTest::newRow("junk pages at the end")
            << Damage::JunkPagesAtEnd << R"(^Some progress could not be read\. Kept: .*Lost: .*)" + keptAs + keptDb + R"(\.$)"
            << Kept::Part << Kept::Part << -1 << keptDb << 11;
        QTest::newRow("truncated")
            << Damage::Truncated << R"(^Some progress could not be read\. Kept: .*Lost: .*)" + keptAs + keptDb + R"(\.$)"
            << Kept::Part << Kept::Part << -1 << keptDb << 11;
        QTest::newRow("junk header")
            << Damage::JunkHeader
            << R"(^Pellorin could not read its saved progress, so it started anew\. 18 recordings found in the )"
               R"(folder are back in the list "Recovered words"\.)" + keptAs + keptDb + R"(\.$)"
            << Kept::None << Kept::None << CUSTOM_WORDS << keptDb << 11;
        // An empty file holds nothing worth keeping, so the message names no kept file, unlike the
        // junk header.
        QTest::newRow("zero length")
            << Damage::ZeroLength
            << R"(^Pellorin's saved progress was missing\. 18 recordings found in the folder are back in the list "Recovered words"\.$)"
            << Kept::None << Kept::None << CUSTOM_WORDS << QString() << 11;
        // No recordings are brought back here, because there is no database that could take them.
        QTest::newRow("folder in the database's place")
            << Damage::FolderInPlace
            << R"(^Pellorin cannot open its progress file %DB%\. The levels can be played, but results and word counts will not be kept\.$)"
            << Kept::None << Kept::None << 0 << QString() << 11;
        QTest::newRow("read-only database")
            << Damage::ReadOnlyDatabase
            << R"(^Pellorin cannot save progress: its progress file %DB% is read-only\. Games can be played, but results and word counts will not be kept\.$)"
            << Kept::All << Kept::All << 0 << QString() << 11;
        QTest::newRow("read-only folder")
            << Damage::ReadOnlyFolder
            << R"(^Pellorin cannot save anything: its storage folder %DIR% cannot be written\. The levels can be played, but results, word counts and options will not be kept\.$)"
            << Kept::All << Kept::All << 0 << QString() << 11;
        // The pattern matches only an empty message: the parent isn't bothered with this one.
        QTest::newRow("junk write-ahead log")
            << Damage::JunkLog << QString("^$") << Kept::All << Kept::All << 0 << QString() << 11;
        QTest::newRow("settings: junk bytes")
            << Damage::StoreJunkBytes
            << R"(^Pellorin's options file was damaged, so some options were reset\.)" + keptAs + keptStore + R"(\.$)"
            << Kept::All << Kept::All << 0 << keptStore << 11;
        QTest::newRow("settings: damaged length")
            << Damage::StoreBadLength
            << R"(^Pellorin's options file was damaged, so some options were reset\.)" + keptAs + keptStore + R"(\.$)"
            << Kept::All << Kept::All << 0 << keptStore << 11;
        QTest::newRow("settings: halved")
            << Damage::StoreHalved
            << R"(^Pellorin's options file was damaged, so some options were reset\.)" + keptAs + keptStore + R"(\.$)"
            << Kept::All << Kept::All << 0 << keptStore << -1;
        QTest::newRow("read-only settings")
            << Damage::ReadOnlyStore
            << R"(^Pellorin cannot save its options: the file %STORE% cannot be written\. Options and the game counter will not be kept\.$)"
            << Kept::All << Kept::All << 0 << QString() << 11;
    }

    void damagedStorageThroughStartUp()
    {
        QFETCH(Damage, damage);
        QFETCH(QString, message);
        QFETCH(Kept, results);
        QFETCH(Kept, customWords);
        QFETCH(int, recovered);
        QFETCH(QString, keptFile);
        QFETCH(int, questionsPerGame);
        // As root the row is handed to a child process with another user, and the child's result
        // counts as this one's.
        if (NeedsUnprivilegedUser(damage) && geteuid() == 0) {
            RunAsUnprivilegedUser();
            return;
        }

        Seed();
        QMap<int, QString> resultsBefore, wordsBefore, countsBefore;
        {
            // The scope closes this connection before the file is damaged.
            WordDatabase db(QStringLiteral("before"));
            QVERIFY(db.Open(DatabasePath()));
            resultsBefore = Rows(db.GetDB(), RESULT_ROWS);
            wordsBefore = Rows(db.GetDB(), CUSTOM_ROWS);
            countsBefore = Rows(db.GetDB(), COUNT_ROWS);
        }
        // These counts also stop the test when Seed broke off early, since a failed check inside
        // Seed only leaves Seed.
        QCOMPARE(resultsBefore.size(), RESULTS);
        QCOMPARE(wordsBefore.size(), CUSTOM_WORDS);
        const QMap<QString, QByteArray> recordings = Recordings();
        QCOMPARE(recordings.size(), CUSTOM_WORDS);

        Apply(damage);
        if (QTest::currentTestFailed())
            return;
        // Taken after the damage and before the start, because the kept copy must match the
        // damaged file and not the sound one.
        const QByteArray damagedDb = QFileInfo(DatabasePath()).isFile() ? Bytes(DatabasePath()) : QByteArray();
        const QByteArray damagedStore = Bytes(StorePath());

        Launch launch;
        QVERIFY(launch.WaitUntilReady());
        // Salvaging can go on after the app is ready, and the rows are only final when it has
        // ended.
        QTRY_VERIFY_WITH_TIMEOUT(!launch.app->Repair().IsSalvaging(), 10000);

        // What the parent is told, once.
        const QString pattern = QString(message)
                                    .replace("%DB%", QRegularExpression::escape(DatabasePath()))
                                    .replace("%DIR%", QRegularExpression::escape(Storage()))
                                    .replace("%STORE%", QRegularExpression::escape(StorePath()));
        const QString shown = launch.Message();
        // The paths were escaped above, as a dot in them would otherwise match any character.
        QVERIFY2(QRegularExpression(pattern).match(shown).hasMatch(), qPrintable(shown));
        if (!shown.isEmpty()) {
            qInfo("message letters %.1f px", MessagePixelsOf(launch));
            // Measured only when there is a message, because the measurement needs its box. 11
            // pixels is the least that passes as readable.
            QVERIFY(MessagePixelsOf(launch) >= 11);
        }

        // What is kept: rows counted before and after, each kept row as it was.
        const QMap<int, QString> resultsAfter = Rows(launch.app->GetDB(), RESULT_ROWS);
        const QMap<int, QString> wordsAfter = Rows(launch.app->GetDB(), CUSTOM_ROWS);
        const QMap<int, QString> countsAfter = Rows(launch.app->GetDB(), COUNT_ROWS);
        qInfo("results %lld -> %lld, custom words %lld -> %lld, word counts %lld -> %lld", qlonglong(resultsBefore.size()),
              qlonglong(resultsAfter.size()), qlonglong(wordsBefore.size()), qlonglong(wordsAfter.size()),
              qlonglong(countsBefore.size()), qlonglong(countsAfter.size()));
        // A failed check inside the lambda marks the test as failed but leaves only the lambda, so
        // the remaining checks still run.
        const auto checkKept = [](const QMap<int, QString>& before, const QMap<int, QString>& after, Kept kept,
                                  const char* what) {
            if (kept == Kept::All)
                QVERIFY2(after == before, what);
            if (kept == Kept::Part) {
                QVERIFY2(after.size() <= before.size(), what);
                // A row under a new key is a recorded word the recovery
                // brought back from its file: the same word and file.
                QSet<QString> recoverable;
                // Drops the list from the row, as recovery changes it:
                // "worda|custom1|worda_20260101120000" becomes "worda|worda_20260101120000".
                for (const QString& row : before)
                    recoverable.insert(row.section('|', 0, 0) + '|' + row.section('|', 2));
                // A key known from before must still hold exactly the same row; a new key passes
                // only if its word and file were there before.
                for (auto it = after.cbegin(); it != after.cend(); ++it)
                    QVERIFY2(before.contains(it.key())
                                 ? before.value(it.key()) == it.value()
                                 : recoverable.contains(it.value().section('|', 0, 0) + '|' + it.value().section('|', 2)),
                             what);
            }
        };
        checkKept(resultsBefore, resultsAfter, results, "results");
        // At least one result must be gone, or the damage missed its target.
        if (results == Kept::Part)
            QVERIFY(resultsAfter.size() < resultsBefore.size());
        if (results == Kept::None)
            QCOMPARE(resultsAfter.size(), 0);
        // Words recovered in a known number are counted further down and not compared by key here.
        if (recovered <= 0) {
            checkKept(wordsBefore, wordsAfter, customWords, "custom words");
            if (customWords == Kept::None)
                QCOMPARE(wordsAfter.size(), 0);
        }
        // Word counts of the packaged words survive wherever the results do.
        if (results == Kept::All)
            QCOMPARE(countsAfter, countsBefore);
        // A recording that lost its word comes back in "Recovered words".
        const QString recoveredList = launch.app->Levels().GetStandardLevelData(6)->GetHomeScreenButtonLabel();
        // The list is found by its name, as its key depends on which list the recovery used.
        const int inRecovered = launch.Count("SELECT COUNT(*) FROM Questions q JOIN CustomWordListsNames n "
                                             "ON n.listKey = q.topic WHERE n.name = 'Recovered words'");
        if (recovered > 0) {
            // Custom words under other lists don't count; all the recovered ones must be in this
            // list.
            QCOMPARE(inRecovered, recovered);
            QCOMPARE(recoveredList, RecordingRecovery::LIST_NAME);
        }
        if (recovered < 0)  // every recording is in a list again, its own or "Recovered words"
            QCOMPARE(launch.Count("SELECT COUNT(*) FROM MediaFiles WHERE topic LIKE 'custom%'"), CUSTOM_WORDS);
        if (recovered == 0 && customWords == Kept::None)
            QCOMPARE(recoveredList, QStringLiteral("Custom 1"));  // the lists read as their defaults
        // The recordings are untouched.
        QCOMPARE(Recordings(), recordings);
        if (questionsPerGame > 0)
            QCOMPARE(launch.app->DataStore().GetSettings().GetNquestionsPerGame(), questionsPerGame);

        // The damaged file is kept, byte for byte.
        if (!keptFile.isEmpty()) {
            // Exactly one copy is allowed, so a second start-up step that kept the file again
            // would fail here.
            const QStringList kept = QDir(Storage()).entryList(QDir::Files).filter(QRegularExpression("^" + keptFile + "$"));
            QCOMPARE(kept.size(), 1);
            // The name tells which of the two files was damaged and so which bytes to compare.
            QCOMPARE(Bytes(Storage() + "/" + kept[0]), keptFile.startsWith(BuildConfig::DB_NAME) ? damagedDb : damagedStore);
        }
        // The folder is left where it is, neither removed nor replaced by a new database.
        if (damage == Damage::FolderInPlace)
            QVERIFY(QFileInfo(DatabasePath()).isDir());
        if (damage == Damage::ReadOnlyDatabase) {
            // Saving must report the failure, and the file must stay the same byte for byte.
            QVERIFY(!launch.app->Data().Quiz().SaveQuizResult(Fixtures::PLAYER_1, QDateTime::currentDateTime(), 1, 0, "PK"));
            QCOMPARE(Bytes(DatabasePath()), damagedDb);
        }

        // A packaged level still plays.
        launch.app->DataStore().SetLevelKey(QStringLiteral("1"));
        // Waits for the sounds to be loaded, so the game doesn't start without them.
        QTRY_COMPARE_WITH_TIMEOUT(launch.app->InterfaceSounds()->GetCacheAssestsPercentageReady(), 100.0, 10000);
        // childItems returns a copy of the list, so boxes may leave the layer during the loop.
        // Items that aren't dialog boxes are passed over.
        for (QGraphicsItem* item : launch.app->Dialogs().DialogsLayer()->childItems())
            if (auto* box = qobject_cast<DialogBox*>(item->toGraphicsObject()))
                box->Dismiss();
        launch.app->Navigation().OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
        PagesScreen* game = launch.app->Navigation().GetPagesScreen();
        QVERIFY(game);
        // Reaching this state means that the game has put its first question and accepts an
        // answer.
        QTRY_COMPARE_WITH_TIMEOUT(game->CurrentStateName(), PagesScreen::STATE_WAITING_FOR_ANSWER, 15000);
    }

    // On a sound file the check runs on its worker after the first paint, and
    // nothing reaches the file before it has passed.
    void firstWriteWaitsForTheCheck()
    {
        {
            // The first run makes the database, so the second one starts on an existing, sound
            // file.
            Launch first;
            QVERIFY(first.WaitUntilReady());
        }
        const QByteArray before = Bytes(DatabasePath());
        Launch launch;
        // No event loop has run since the constructor, so nothing is painted and the check hasn't
        // begun. Anything that handles events before these lines would make them unreliable.
        QVERIFY(!launch.window.HasPainted());
        QVERIFY(!launch.app->Repair().IsStarted());
        QVERIFY(launch.app->Database().WritesHeld());
        QSqlQuery write(launch.app->GetDB());
        // The write fails at once while writes are held; it is neither queued nor delayed until
        // the check has passed.
        QVERIFY(!write.exec("INSERT INTO QuizResults (topic) VALUES ('early')"));
        QCOMPARE(Bytes(DatabasePath()), before);
        QVERIFY(launch.WaitUntilReady());
        QVERIFY(launch.app->Repair().CheckMilliseconds() >= 0);  // it ran, on its worker
        QVERIFY(!launch.app->Database().WritesHeld());
        // The same query object works now, so the hold is lifted on the open connection without
        // opening it again.
        QVERIFY(write.exec("INSERT INTO QuizResults (topic) VALUES ('later')"));
        QCOMPARE(launch.Message(), QString());
    }

private:
    static qreal MessagePixelsOf(const Launch& launch) { return launch.MessagePixels(); }
    // Runs this row again as an unprivileged user, where permissions hold;
    // skipped, saying why, when the user can't be changed.
    void RunAsUnprivilegedUser()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This folder belongs to the current user, and the child could not use it after the change
        // of user.
        env.remove("XDG_RUNTIME_DIR");
        child.setProcessEnvironment(env);
        // One stream for both outputs, as the text is searched below for setpriv's errors and for
        // the test's result.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // "function:tag" makes QtTest run this one row only.
        const QString test = QStringLiteral("damagedStorageThroughStartUp:") + QTest::currentDataTag();
        // The child isn't root, so it doesn't come back to this function but runs the case itself.
        // Clearing the groups takes away access that root's groups would still give.
        child.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                QCoreApplication::applicationFilePath(), test});
        if (!child.waitForStarted(10000))
            QSKIP("read-only cases need an unprivileged user, and setpriv could not be started");
        QVERIFY(child.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        // setpriv's own messages begin with its name, which tells a failed change of user from a
        // failed test.
        if (output.startsWith("setpriv:"))
            QSKIP(qPrintable("read-only cases need an unprivileged user, and setpriv could not change to one: "
                             + output.trimmed()));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        // The exit code alone isn't enough, because a skipped row also ends with 0. The PASS line
        // for this very row must be there.
        QVERIFY2(output.contains(QStringLiteral("PASS   : TestDamagedStorage::damagedStorageThroughStartUp(%1)")
                                     .arg(QString::fromUtf8(QTest::currentDataTag()))),
                 qPrintable(output));
    }
};

PELLORIN_TEST_MAIN(TestDamagedStorage)
#include "tst_damagedstorage.moc"
