#include "support/WordRows.h"
#include "support/Fixtures.h"
#include "support/TestMain.h"
#include <QRegularExpression>
#include "data/DataConfig.h"
#include "data/DatabaseRepair.h"
#include "data/LevelData.h"
#include "data/QuizDataDocument.h"
#include "data/WordDatabase.h"
#include "media/AudioInterfaceManager.h"
#include "platform/GameWindow.h"
#include "platform/KeyValueStore.h"
#include "platform/Paths.h"
#include "ui/AppDataStore.h"
#include "ui/AppUsageData.h"
#include "platform/TextNode.h"
#include "furniture/AlertBox.h"
#include "home/StartupNotice.h"
#include "ui/IMobileView.h"
#include "app/QuizApp.h"
#include "ui/Settings.h"
#include <QSqlQuery>

namespace {
// One launch of the app against the test's storage folder.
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
    bool WaitForData() { return QTest::qWaitFor([this] { return app->XMLdata() != nullptr; }, 10000); }
    // What the first screen's notice of a problem says ("" when it shows none).
    QString Status() const
    {
        for (QGraphicsItem* item : app->CurrentScreen()->childItems())
            if (auto* notice = qobject_cast<StartupNotice*>(item->toGraphicsObject()))
                return notice->Text();
        return QStringLiteral("no notice");
    }
    int Count(const QString& sql)
    {
        QSqlQuery q(app->GetDB());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
};

// Packaged files as shipped, with the data file replaced by `content`.
struct PackagedFiles
{
    QTemporaryDir dir;
    explicit PackagedFiles(const QByteArray& content)
    {
        const QString shipped = Paths::PackagedDir();
        for (const char* folder : {"art", "audio"})
            QFile::link(shipped + "/" + folder, dir.filePath(folder));
        QDir().mkpath(dir.filePath("data"));
        QFile file(dir.filePath("data/" + BuildConfig::DATA_FILE_NAME));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        Paths::SetPackagedDirOverride(dir.path());
    }
    ~PackagedFiles() { Paths::SetPackagedDirOverride(QString()); }
};


// Packaged files as shipped, with the interface effect w3 replaced by bytes
// that do not decode when `damaged`.
struct EffectFiles
{
    QTemporaryDir dir;
    explicit EffectFiles(bool damaged)
    {
        const QString shipped = Paths::PackagedDir();
        for (const char* folder : {"art", "data", "audio/SightWords"}) {
            QDir().mkpath(QFileInfo(dir.filePath(folder)).path());
            QFile::link(shipped + "/" + folder, dir.filePath(folder));
        }
        QDir().mkpath(dir.filePath("audio/Interface"));
        for (const QFileInfo& effect : QDir(shipped + "/audio/Interface").entryInfoList(QDir::Files)) {
            const QString to = dir.filePath("audio/Interface/" + effect.fileName());
            if (damaged && effect.fileName() == QLatin1String("w3.mp3")) {
                QFile file(to);
                if (file.open(QIODevice::WriteOnly))
                    file.write(QByteArray(3000, '\x5a'));
            } else {
                QFile::link(effect.filePath(), to);
            }
        }
        Paths::SetPackagedDirOverride(dir.path());
    }
    ~EffectFiles() { Paths::SetPackagedDirOverride(QString()); }
};

int WordsStored(QuizApp* app)
{
    QSqlQuery query(app->GetDB());
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM Questions WHERE type <> 'decoy'")) && query.next()
        ? query.value(0).toInt()
        : 0;
}

QString DatabasePath() { return Paths::StorageDir() + "/" + BuildConfig::DB_NAME; }
}

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QDir(Paths::StorageDir()).removeRecursively(); }
    void cleanup()
    {
        QDir(Paths::StorageDir()).removeRecursively();
    }

    // Effects are decoded after the first paint or when played: a game may
    // start before any is decoded; only an effect known to fail refuses it.
    void gameStartWaitsOnlyForFailedEffects_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("afterCheck");
        QTest::addColumn<bool>("starts");
        QTest::newRow("shipped effects, tapped at once") << false << false << true;
        QTest::newRow("shipped effects, tapped after the check") << false << true << true;
        QTest::newRow("one damaged, tapped before it is found") << true << false << true;
        QTest::newRow("one damaged, tapped after the check") << true << true << false;
    }
    void gameStartWaitsOnlyForFailedEffects()
    {
        QFETCH(bool, damaged);
        QFETCH(bool, afterCheck);
        QFETCH(bool, starts);
        EffectFiles files(damaged);
        Launch launch;
        QVERIFY(launch.WaitForData());
        AudioInterfaceManager* effects = launch.app->InterfaceSounds();
        QVERIFY(effects);
        if (afterCheck)
            QTRY_VERIFY_WITH_TIMEOUT(effects->Sounds()->IsSettled(), 10000);
        else
            QVERIFY(!effects->Sounds()->IsSettled());
        QCOMPARE(effects->GetCacheMissingAssests(), afterCheck && damaged ? QString("*w3*") : QString());
        launch.app->DataStore().SetLevelKey(QStringLiteral("1"));
        launch.app->Navigation().OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
        QCOMPARE(launch.app->Navigation().GetPagesScreen() != nullptr, starts);
    }

    void firstLaunchFillsDatabaseAndStartsSounds()
    {
        Launch launch;
        // Before the data file arrives the schema is there and the words are not.
        QVERIFY(launch.app->CurrentScreen());
        QCOMPARE(launch.Count("SELECT COUNT(*) FROM CustomWordListsNames"), 10);
        QVERIFY(launch.WaitForData());
        QCOMPARE(launch.Count("SELECT COUNT(*) FROM Questions WHERE type <> 'decoy'"), 220);
        QCOMPARE(launch.Count("SELECT COUNT(*) FROM MediaFiles"), 220);
        QVERIFY(launch.Count("SELECT COUNT(*) FROM Questions WHERE type = 'decoy'") >= 100);
        QVERIFY(launch.app->InterfaceSounds());
        QCOMPARE(launch.app->InterfaceSounds()->SoundsDirectory(), QStringLiteral("audio/Interface"));
        // Every shipped effect loads: a game could start.
        QTRY_COMPARE_WITH_TIMEOUT(launch.app->InterfaceSounds()->GetCacheAssestsPercentageReady(), 100.0, 10000);
        QCOMPARE(launch.app->Levels().GetStandardLevelData(6)->GetHomeScreenButtonLabel(), QStringLiteral("Custom 1"));
        QVERIFY(QFileInfo::exists(Paths::StorageDir() + "/" + BuildConfig::DB_NAME));
        QCOMPARE(launch.app->DataStore().GetUsageData().GetTimesPlayed(), 0);
        QVERIFY(!launch.app->Status().DataFileDamaged());
        QVERIFY(!launch.app->Status().DatabaseFailed());
        QCOMPARE(launch.Status(), QString());
    }

    // Filling the database waits for the first frame, so the first screen
    // shows first; a window that is never painted waits half a second.
    void dataWaitsForTheFirstFrame()
    {
        GameWindow window;
        window.resize(320, 480);
        auto* app = new QuizApp();
        bool paintedFirst = false;
        connect(&app->Status(), &AppStatus::DataFileArrived, [&] { paintedFirst = window.HasPainted(); });
        window.show();
        app->AttachToWindow(&window);
        QVERIFY(QTest::qWaitFor([&] { return app->XMLdata() != nullptr; }, 10000));
        QVERIFY(paintedFirst);
        delete app;
    }
    // A first run's settings store reaches the disk after the first frame,
    // which waits for no disk sync of it.
    void firstRunStoreWrittenAfterTheFirstFrame()
    {
        const QString file = Paths::StorageDir() + "/" + BuildConfig::SHARED_OBJECT_NAME + ".kvs";
        QVERIFY(!QFile::exists(file));
        GameWindow window;
        window.resize(320, 480);
        auto* app = new QuizApp();
        int atFirstFrame = -1;
        connect(&window, &GameWindow::FirstPaint, [&] { atFirstFrame = QFile::exists(file); });
        window.show();
        app->AttachToWindow(&window);
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(file); }, 10000));
        QCOMPARE(atFirstFrame, 0);
        KeyValueStore written(BuildConfig::SHARED_OBJECT_NAME, Paths::StorageDir());
        QVERIFY(written.GetRecordAs<AppUsageData>(QStringLiteral("AppUsageData")));
        delete app;
    }
    void neverPaintedWindowWaitsHalfASecond()
    {
        QElapsedTimer since;
        since.start();
        GameWindow window;  // never shown, so never painted
        window.resize(320, 480);
        auto* app = new QuizApp();
        app->AttachToWindow(&window);
        // The file is read in a few milliseconds; the filling still waits.
        while (since.elapsed() < 300) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QVERIFY(!app->XMLdata());
        }
        // ...but not much longer than half a second.
        QVERIFY(QTest::qWaitFor([&] { return app->XMLdata() != nullptr; }, 2500));
        QVERIFY(!window.HasPainted());
        QCOMPARE(WordsStored(app), 220);
        delete app;
    }

    // A damaged installation says so instead of waiting for words for ever.
    void damagedDataFileIsTold_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("malformed") << QByteArray("<quizInfo><pages><page><question><text>the</text>");
        QTest::newRow("no words") << QByteArray("<quizInfo><defaultPageType>quizX</defaultPageType><pages/></quizInfo>");
        QTest::newRow("noise") << Fixtures::NoiseBytes(7, 2048);
    }
    void damagedDataFileIsTold()
    {
        QFETCH(QByteArray, content);
        PackagedFiles files(content);
        Launch launch;
        QSignalSpy failed(&launch.app->Status(), &AppStatus::DataFileFailed);
        QVERIFY(failed.wait(10000) || launch.app->Status().DataFileDamaged());
        QVERIFY(launch.app->Status().DataFileDamaged());
        QVERIFY(!launch.app->XMLdata());
        QCOMPARE(launch.Status(), StartupNotice::DAMAGED_FILES_TEXT);
        // A screen made later (the home screen's way back) tells it too.
        launch.app->Navigation().ShowOpeningScreen();
        QCOMPARE(launch.Status(), StartupNotice::DAMAGED_FILES_TEXT);
    }

    // A database file that isn't one is moved aside, whole, and a new one
    // takes its place; the app works as on a first start.
    void foreignDatabaseFileIsMovedAside()
    {
        const QByteArray noise = Fixtures::NoiseBytes(3, 65536);
        {
            QFile file(DatabasePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(noise);
        }
        Launch launch;
        QVERIFY(!launch.app->Status().DatabaseFailed());
        QVERIFY(launch.WaitForData());
        QCOMPARE(launch.Count("SELECT COUNT(*) FROM Questions WHERE type <> 'decoy'"), 220);
        QCOMPARE(launch.Status(), QString());
        // Set aside under a name that says what it is and when.
        const QString asidePath = launch.app->DatabaseSetAsidePath();
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(DatabasePath()) + R"(\.damaged-\d{8}-\d{6}$)")
                     .match(asidePath).hasMatch(), qPrintable(asidePath));
        QFile aside(asidePath);
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), noise);
        // The first screen tells the parent, once, in a message box.
        const QList<QGraphicsItem*> dialogs = launch.app->Dialogs().DialogsLayer()->childItems();
        QCOMPARE(dialogs.size(), 1);
        auto* box = qobject_cast<AlertBox*>(dialogs[0]->toGraphicsObject());
        QVERIFY(box);
        QCOMPARE(box->MainText(), QStringLiteral("Pellorin could not read its saved progress, so it started "
                                                 "anew. The damaged file was kept as %1.")
                                      .arg(QFileInfo(asidePath).fileName()));
        launch.app->Navigation().ShowOpeningScreen();
        QCOMPARE(launch.app->Dialogs().DialogsLayer()->childItems().size(), 1);
    }

    // A file that starts as a database but whose pages are garbage ("database
    // disk image is malformed") is set aside the same way, with its log.
    void malformedDatabaseIsMovedAside()
    {
        {
            Launch first;
            QVERIFY(first.WaitForData());
        }
        QFile file(DatabasePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        QVERIFY(file.seek(100));  // the 100-byte header stays whole
        file.write(Fixtures::NoiseBytes(5, int(size - 100)));
        file.close();
        const QByteArray garbled = [&] { QFile f(DatabasePath()); f.open(QIODevice::ReadOnly); return f.readAll(); }();

        Launch launch;
        QVERIFY(!launch.app->Status().DatabaseFailed());
        QVERIFY(launch.WaitForData());
        QCOMPARE(launch.Count("SELECT COUNT(*) FROM Questions WHERE type <> 'decoy'"), 220);
        QVERIFY(launch.app->DatabaseSetAsidePath().startsWith(DatabasePath() + ".damaged-"));
        QFile aside(launch.app->DatabaseSetAsidePath());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), garbled);
    }

    // A database that can't be made at all (here a folder holds its name) is
    // left alone and told; the packaged levels play from a database in
    // memory, and the lists read as their defaults.
    void unusableDatabaseIsTold()
    {
        QVERIFY(QDir().mkpath(DatabasePath()));
        Launch launch;
        QVERIFY(!launch.app->Status().DatabaseFailed());
        QVERIFY(launch.WaitForData());
        QCOMPARE(launch.Status(), QString());
        QVERIFY(launch.app->Database().IsInMemory());
        QCOMPARE(launch.app->Data().Quiz().SelectGameWords(Fixtures::PLAYER_1, QStringLiteral("1"), 7).pages.size(), 7);
        QCOMPARE(launch.app->Levels().GetStandardLevelData(6)->GetHomeScreenButtonLabel(), QStringLiteral("Custom 1"));
        QVERIFY(QFileInfo(DatabasePath()).isDir());
    }

    // An older database needs writes to be set up: it is read whole while
    // opening instead of after the first paint, then migrated, words kept.
    void olderDatabaseIsCheckedThenMigrated()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "v1");
            db.setDatabaseName(DatabasePath());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE Questions (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, created_ts DATE, "
                           "question TEXT, answer TEXT, type TEXT, topic TEXT, nRightAnswers INT, nWrongAnswers INT)"));
            QVERIFY(q.exec("INSERT INTO Questions (question, answer, type, topic, nRightAnswers, nWrongAnswers) "
                           "VALUES ('dog', 'dog', 'n/a', 'custom1', 4, 1)"));
            db.close();
        }
        QSqlDatabase::removeDatabase("v1");
        Launch launch;
        QVERIFY(!launch.app->Database().WritesHeld());
        QVERIFY(launch.WaitForData());
        QCOMPARE(launch.Count("SELECT MAX(schemaVersion) FROM Versions"), DataConfig::DB_VERSION);
        // The counts became the first player's.
        QCOMPARE(launch.Count("SELECT s.nRightAnswers FROM WordStats s JOIN Questions q ON q.pk_ID = s.fk_question "
                              "WHERE s.fk_profile = 1 AND q.question = 'dog' AND q.topic = 'custom1'"),
                 4);
        QCOMPARE(launch.app->Repair().CheckMilliseconds(), -1.0);  // checked while opening, not again
        QCOMPARE(launch.app->DatabaseSetAsidePath(), QString());
    }

    void relaunchKeepsEverything()
    {
        {
            Launch launch;
            QVERIFY(launch.WaitForData());
            launch.app->DataStore().GetSettings().SetNquestionsPerGame(11);
            launch.app->DataStore().SaveAppSettings();
            launch.app->DataStore().SetLevelKey(QStringLiteral("4"));
            launch.app->DataStore().CountGameStart();
            Fixtures::SetCounts(launch.app->GetDB(), Fixtures::PLAYER_1, 5, 0, 3);
        }
        Launch again;
        QVERIFY(again.WaitForData());
        QCOMPARE(again.Count("SELECT COUNT(*) FROM Questions WHERE type <> 'decoy'"), 220);
        QCOMPARE(again.Count("SELECT COUNT(*) FROM MediaFiles"), 220);
        QCOMPARE(again.Count("SELECT COUNT(*) FROM Versions"), 1);
        QCOMPARE(again.Count("SELECT nWrongAnswers FROM WordStats WHERE fk_profile = 1 AND fk_question = 5"), 3);
        QCOMPARE(again.app->DataStore().GetSettings().GetNquestionsPerGame(), 11);
        QCOMPARE(again.app->DataStore().SelectedLevelKey(), QStringLiteral("4"));
        QCOMPARE(again.app->DataStore().GetUsageData().GetTimesPlayed(), 1);
    }

    // The words can't be stored (the database refuses them): told, not "0 words ready".
    void refusedWordsAreTold()
    {
        {
            WordDatabase wdb(QStringLiteral("prepare"));
            QVERIFY(wdb.Open(DatabasePath()));
            QVERIFY(wdb.SetUp());
            QVERIFY(QSqlQuery(wdb.GetDB()).exec(
                "CREATE TRIGGER refuse BEFORE INSERT ON Questions BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        }
        Launch launch;
        QVERIFY(!launch.app->Status().DatabaseFailed());
        QVERIFY(launch.WaitForData());
        QVERIFY(launch.app->Status().DatabaseFailed());
        QCOMPARE(launch.Status(), StartupNotice::DATABASE_FAILED_TEXT);
    }

    // A store file that can't be replaced (a folder holds its name): every
    // save says so, and the values stay for the run.
    void refusedSavesAreReported()
    {
        QVERIFY(QDir().mkpath(Paths::StorageDir() + "/" + BuildConfig::SHARED_OBJECT_NAME + ".kvs"));
        Launch launch;
        launch.app->DataStore().GetSettings().SetNquestionsPerGame(11);
        QVERIFY(!launch.app->DataStore().SaveAppSettings());
        QVERIFY(!launch.app->DataStore().SaveAppUsageData());
        QVERIFY(!launch.app->DataStore().SaveAppData());
        QVERIFY(!launch.app->DataStore().CountGameStart());
        QCOMPARE(launch.app->DataStore().GetSettings().GetNquestionsPerGame(), 11);
        QCOMPARE(launch.app->DataStore().GetUsageData().GetTimesPlayed(), 1);
    }

    void finishedGameStoredUnderTheLevelsLogName()
    {
        Launch launch;
        QVERIFY(launch.WaitForData());
        launch.app->DataStore().SetLevelKey(QStringLiteral("4"));
        QVERIFY(launch.app->Data().Quiz().SaveQuizResult(Fixtures::PLAYER_1, 
            QDateTime(QDate(2026, 5, 1), QTime(10, 30)), 2, 1,
            launch.app->Levels().ResultsLogName(launch.app->DataStore().SelectedLevelKey())));
        QVERIFY(launch.app->Data().Quiz().DeleteWordStats(Fixtures::PLAYER_1));
        QSqlQuery q(launch.app->GetDB());
        QVERIFY(q.exec("SELECT topic, nRightAnswers, nWrongAnswers, " + QuizQueries::GetQuizResultAccuracySQL()
                       + " FROM QuizResults ORDER BY pk_ID DESC LIMIT 1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Grade 2"));
        // The log shows the figure the game showed: rounded up.
        QCOMPARE(q.value(3).toInt(), 67);
        QCOMPARE(QuizQueries::CalculateScore(2, 1), 67);
    }

    void garbledStoreFileStillStarts()
    {
        const QString storeFile = Launch().app->DataStore().GetStore()->FilePath();
        QFile file(storeFile);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        for (int i = bytes.size() / 3; i < bytes.size(); i += 7)
            bytes[i] = char(bytes[i] ^ 0x5A);
        file.seek(0);
        file.write(bytes);
        file.close();

        Launch launch;
        QVERIFY(launch.app->CurrentScreen());
        launch.app->DataStore().SaveAppSettings();  // the next flush writes a whole, valid file
        KeyValueStore reread(BuildConfig::SHARED_OBJECT_NAME, Paths::StorageDir());
        QVERIFY(reread.HoldsRecord(AppDataStore::KEY_SETTINGS));
        QVERIFY(reread.Contains(AppDataStore::KEY_RUNS));
    }
};

PELLORIN_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
