/*
 * Launches the whole app several times over one storage folder and checks what ends up in the
 * database, the settings and the key-value store. Each test builds a Launch, waits for the quiz
 * data where it needs it, and queries through the app's own connection. The folder is emptied
 * once, before the first test, so order matters: the play count must be 0 in the first test and 1
 * after the relaunch.
 */
#include "support/TestMain.h"
#include "data/LevelData.h"
#include "data/QuizDataDocument.h"
#include "data/WordDatabase.h"
#include "media/AudioInterfaceManager.h"
#include "platform/GameWindow.h"
#include "platform/KeyValueStore.h"
#include "platform/Paths.h"
#include "shell/AppDataStore.h"
#include "shell/AppUsageData.h"
#include "shell/IMobileView.h"
#include "shell/QuizApp.h"
#include "shell/Settings.h"
#include <QSqlQuery>

namespace {
// One launch of the app against the test's storage folder.
struct Launch
{
    // Outlives the app: the destructor body deletes the app while the window it is attached to
    // still exists.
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
    // Gives the first column of the first row as a number, or -1 when the query fails or has no
    // row, so a broken statement can't pass for a count of 0.
    int Count(const QString& sql)
    {
        QSqlQuery q(app->GetDB());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
};
}

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QDir(Paths::StorageDir()).removeRecursively(); }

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
        QCOMPARE(launch.app->GetStandardLevelData(6)->GetHomeScreenButtonLabel(), QStringLiteral("Custom 1"));
        QVERIFY(QFileInfo::exists(Paths::StorageDir() + "/" + BuildConfig::DB_NAME));
        QCOMPARE(launch.app->DataStore().GetUsageData().GetTimesPlayed(), 0);
    }

    void relaunchKeepsEverything()
    {
        {
            // The inner block ends the first app before the second starts, so what `again` reads
            // has come through storage and not from live objects.
            Launch launch;
            QVERIFY(launch.WaitForData());
            launch.app->GetSettings().SetNquestionsPerGame(11);
            launch.app->SaveAppSettings();
            launch.app->SetLevelKey(QStringLiteral("4"));
            launch.app->DataStore().CountGameStart();
            QSqlQuery(launch.app->GetDB()).exec("UPDATE Questions SET nWrongAnswers = 3 WHERE pk_ID = 5");
        }
        Launch again;
        QVERIFY(again.WaitForData());
        // The same totals as after a first launch show that a second start doesn't insert the
        // shipped rows again.
        QCOMPARE(again.Count("SELECT COUNT(*) FROM Questions WHERE type <> 'decoy'"), 220);
        QCOMPARE(again.Count("SELECT COUNT(*) FROM MediaFiles"), 220);
        QCOMPARE(again.Count("SELECT COUNT(*) FROM Versions"), 1);
        QCOMPARE(again.Count("SELECT nWrongAnswers FROM Questions WHERE pk_ID = 5"), 3);
        QCOMPARE(again.app->GetSettings().GetNquestionsPerGame(), 11);
        QCOMPARE(again.app->selectedLevelKey(), QStringLiteral("4"));
        QCOMPARE(again.app->DataStore().GetUsageData().GetTimesPlayed(), 1);
    }

    void finishedGameStoredUnderTheLevelsLogName()
    {
        Launch launch;
        QVERIFY(launch.WaitForData());
        launch.app->SetLevelKey(QStringLiteral("4"));
        launch.app->SaveQuizResult(QDateTime(QDate(2026, 5, 1), QTime(10, 30)), 2, 1);
        QSqlQuery q(launch.app->GetDB());
        QVERIFY(q.exec("SELECT topic, nRightAnswers, nWrongAnswers, " + App::GetQuizResultAccuracySQL()
                       + " FROM QuizResults ORDER BY pk_ID DESC LIMIT 1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Grade 2"));
        // Two right out of three is 66.67 %, so the two roundings differ here; one out of two
        // would not tell them apart.
        QCOMPARE(q.value(3).toInt(), 66);                   // the log rounds down...
        QCOMPARE(QuizApp::CalculateScore(2, 1), 67);        // ...the game rounds up
    }

    void garbledStoreFileStillStarts()
    {
        // The temporary Launch is gone at the end of this statement, so its app no longer runs
        // when the file is damaged.
        const QString storeFile = Launch().app->DataStore().GetStore()->FilePath();
        QFile file(storeFile);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Leaves the first third intact and changes each seventh byte from there on: in a file of
        // 30 bytes, those at 10, 17 and 24. The length stays the same, so writing from the start
        // replaces the whole content.
        for (int i = bytes.size() / 3; i < bytes.size(); i += 7)
            bytes[i] = char(bytes[i] ^ 0x5A);
        file.seek(0);
        file.write(bytes);
        file.close();

        Launch launch;
        QVERIFY(launch.app->CurrentScreen());
        launch.app->SaveAppSettings();  // the next flush writes a whole, valid file
        KeyValueStore reread(BuildConfig::SHARED_OBJECT_NAME, Paths::StorageDir());
        QVERIFY(reread.HoldsRecord(AppDataStore::KEY_SETTINGS));
        QVERIFY(reread.Contains(AppDataStore::KEY_RUNS));
    }
};

PELLORIN_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
