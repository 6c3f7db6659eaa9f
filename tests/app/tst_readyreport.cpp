/*
 * Checks the lines a ReadyReport emits while a QuizApp starts. The in-process cases attach a new
 * app to a window, collect the report's lines through a callback and let the event loop run until
 * two have arrived: painted first, then ready or not-ready. What differs between them is the state
 * of the database path in the storage folder before launch. The remaining cases run the built app
 * as a child process and check that the environment variable decides whether a report is
 * installed.
 */
#include "support/TestMain.h"
#include "media/AudioInterfaceManager.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "ui/BuildConfig.h"
#include "app/QuizApp.h"
#include "data/WordDatabase.h"
#include <QSqlQuery>
#include "app/ReadyReport.h"
#include "TestPaths.h"
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

// The start-up report the cold-start benchmark reads.
class TestReadyReport : public QObject
{
    Q_OBJECT
private slots:
    // Leftover words or a broken database from one case would change the start-up of the next, so
    // each begins with no storage folder.
    void init() { QDir(Paths::StorageDir()).removeRecursively(); }

    void reportsFirstPaintThenWordsReadyWhenAGameCouldStart()
    {
        GameWindow window;
        auto* app = new QuizApp();
        window.show();
        app->AttachToWindow(&window);
        struct Line { QByteArray text; bool painted; int words; double soundsReady; };
        QList<Line> lines;
        // The callback samples the app while the line is being delivered; read after the wait, the
        // same values could already have moved on.
        new ReadyReport(window, *app, [&](const QByteArray& line) {
            QSqlQuery count(app->GetDB());
            // -1 marks a query that failed, which a count of 0 would hide.
            const int words = count.exec("SELECT COUNT(*) FROM MediaFiles") && count.next() ? count.value(0).toInt() : -1;
            const AudioInterfaceManager* sounds = app->InterfaceSounds();
            lines.append({line, window.HasPainted(), words, sounds ? sounds->GetCacheAssestsPercentageReady() : -1});
        }, ReadyReport::Quit::NEVER);
        QTRY_COMPARE_WITH_TIMEOUT(lines.size(), 2, 10000);
        // The wait above ends at the second line, so a repeated one would only show up after some
        // more time in the event loop.
        QTest::qWait(50);
        QCOMPARE(lines.size(), 2);  // each line once

        const QList<QByteArray> painted = lines[0].text.trimmed().split(' ');
        const QList<QByteArray> ready = lines[1].text.trimmed().split(' ');
        // Split on spaces, parts 0 and 1 name the event and part 2 is a number. value() gives an
        // empty array for a missing part, so a short line fails the comparison instead of
        // asserting.
        QCOMPARE(painted.value(0) + ' ' + painted.value(1), QByteArray("pellorin painted"));
        QCOMPARE(ready.value(0) + ' ' + ready.value(1), QByteArray("pellorin ready"));
        QVERIFY(lines[0].text.endsWith('\n'));
        QVERIFY(lines[0].painted);
        QVERIFY(ready.value(2).toLongLong() >= painted.value(2).toLongLong());
        QVERIFY(painted.value(2).toLongLong() > 0);
        // At "ready" the words are stored and every interface sound is decoded.
        QCOMPARE(lines[1].words, 220);
        QCOMPARE(lines[1].soundsReady, 100.0);
        delete app;
    }

    // No game could start (the database refuses the words): said once, never "ready".
    void reportsNotReadyWhenTheDatabaseRefusesTheWords()
    {
        {
            // SetUp must run before the trigger is created, because the trigger needs the
            // Questions table to exist. The inner block ends this connection's object before the
            // app starts on the same file.
            WordDatabase wdb(QStringLiteral("prepare"));
            QVERIFY(wdb.Open(Paths::StorageDir() + "/" + BuildConfig::DB_NAME));
            QVERIFY(wdb.SetUp());
            QVERIFY(QSqlQuery(wdb.GetDB()).exec(
                "CREATE TRIGGER refuse BEFORE INSERT ON Questions BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        }
        GameWindow window;
        auto* app = new QuizApp();
        window.show();
        app->AttachToWindow(&window);
        QList<QByteArray> lines;
        new ReadyReport(window, *app, [&](const QByteArray& line) { lines.append(line.trimmed()); },
                        ReadyReport::Quit::NEVER);
        QTRY_COMPARE_WITH_TIMEOUT(lines.size(), 2, 10000);
        QTest::qWait(200);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith("pellorin painted "));
        QVERIFY(lines[1].startsWith("pellorin not-ready "));
        QVERIFY(lines[1].endsWith(" database-failed"));
        delete app;
        QFile::remove(Paths::StorageDir() + "/" + BuildConfig::DB_NAME);
    }

    // A database that can't be made (a folder holds its name) gives way to
    // one in memory: the packaged levels play, so the app is ready.
    void reportsReadyWhenTheDatabaseCannotBeMade()
    {
        QVERIFY(QDir().mkpath(Paths::StorageDir() + "/" + BuildConfig::DB_NAME));
        GameWindow window;
        auto* app = new QuizApp();
        window.show();
        app->AttachToWindow(&window);
        QList<QByteArray> lines;
        new ReadyReport(window, *app, [&](const QByteArray& line) { lines.append(line.trimmed()); },
                        ReadyReport::Quit::NEVER);
        QTRY_COMPARE_WITH_TIMEOUT(lines.size(), 2, 10000);
        // The trailing space and full prefix matter: "pellorin not-ready ..." does not match.
        QVERIFY(lines[1].startsWith("pellorin ready "));
        delete app;
        QDir(Paths::StorageDir() + "/" + BuildConfig::DB_NAME).removeRecursively();
    }

    // The production app prints nothing, Qt's own warnings included (a
    // machine without a sound server makes Qt Multimedia complain).
    void productionAppPrintsNothing()
    {
        if (!BuildConfig::m_bProductionBuild)
            QSKIP("a development build logs by design");
        QTemporaryDir home;
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", home.path());
        // The temporary folder is new and holds no such socket, so connecting to a PulseAudio
        // server fails even on a machine that has one.
        env.insert("PULSE_SERVER", "unix:" + home.path() + "/no-such-server");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // With "quit" the child is expected to end by itself; otherwise waitForFinished would time
        // out and fail the case.
        env.insert(ReadyReport::ENV_VAR, "quit");
        env.remove("XDG_RUNTIME_DIR");
        app.setProcessEnvironment(env);
        app.start(PELLORIN_APP_BINARY);
        QVERIFY(app.waitForFinished(20000));
        QCOMPARE(app.exitCode(), 0);
        QCOMPARE(app.readAllStandardError(), QByteArray());
        QVERIFY(app.readAllStandardOutput().contains("pellorin ready"));
    }

    void installedOnlyWhenAsked()
    {
        for (const bool asked : {false, true}) {
            if (asked)
                qputenv(ReadyReport::ENV_VAR, "1");
            else
                qunsetenv(ReadyReport::ENV_VAR);
            // Declared before the app, so the app is destroyed first, while its window still
            // exists.
            GameWindow window;
            QuizApp app;
            app.AttachToWindow(&window);
            ReadyReport::InstallFromEnvironment(window, app);
            QCOMPARE(app.findChild<ReadyReport*>() != nullptr, asked);
        }
        // The variable belongs to the whole process and would otherwise stay set after this case.
        qunsetenv(ReadyReport::ENV_VAR);
    }
};

PELLORIN_TEST_MAIN(TestReadyReport)
#include "tst_readyreport.moc"
