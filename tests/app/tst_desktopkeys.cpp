#include "support/WordRows.h"
#include "support/TestMain.h"
#include "home/HomeFixture.h"
#include "app/WindowPlacement.h"
#include "data/QuizQueries.h"
#include "game/PagesScreen.h"
#include "home/OpeningScreen_Pellorin.h"
#include "records/ResultsLogScreen.h"
#include "furniture/SimpleButtonExtended.h"
#include "platform/Paths.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"
#include "ui/Settings.h"
#include <QDir>

// The keys a desktop user reaches for: Escape closes the box that is up as
// its close or cancel button does, else does what the screen's Home or back
// button does; F11 toggles full screen; the window opens where it was left.
class TestDesktopKeys : public QObject
{
    Q_OBJECT

    // The screen, and the box on top of it when one is up.
    static QString Shown(HomeLaunch& launch)
    {
        QString shown = launch.app->CurrentScreen()->metaObject()->className();
        if (QGraphicsItem* top = launch.app->Dialogs().TopDialog())
            if (QGraphicsObject* box = top->toGraphicsObject())
                shown += QStringLiteral(" + ") + box->metaObject()->className();
        return shown;
    }
    static void Settle(HomeLaunch& launch)
    {
        launch.driver.Advance(1000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        launch.driver.Advance(100);
    }
    static bool RunUntil(HomeLaunch& launch, const std::function<bool()>& done)
    {
        // Each step also lets a millisecond of real time pass: the game's
        // start-up timer and the sound decoding run on the real clock.
        for (int i = 0; i < 600 && !done(); ++i) {
            launch.driver.Advance(17);
            QTest::qWait(1);
        }
        return done();
    }
    static PagesScreen* Game(HomeLaunch& launch) { return qobject_cast<PagesScreen*>(launch.app->CurrentScreen()); }

    // Brings the app to the place the row names.
    static void GoTo(HomeLaunch& launch, const QString& where)
    {
        launch.app->DataStore().CountGameStart();  // past the welcome screen
        launch.app->Navigation().ShowOpeningScreen();
        Settle(launch);
        auto* home = qobject_cast<OpeningScreen_Pellorin*>(launch.app->CurrentScreen());
        QVERIFY(home);
        if (where == "options") {
            launch.Tap(home->OptionsButton());
        } else if (where == "results log" || where == "delete results question") {
            QVERIFY(launch.app->Data().Quiz().SaveQuizResult(Fixtures::PLAYER_1, QDateTime::currentDateTime(), 3, 1, "K"));
            launch.app->Navigation().OnOpeningScreen_ShowResultsLog();
            if (where == "delete results question")
                qobject_cast<ResultsLogScreen*>(launch.app->CurrentScreen())->OnResetQuizResults();
        } else if (where == "problem words") {
            launch.app->Navigation().OnOpeningScreen_ShowStats();
        } else if (where == "word lists") {
            launch.app->Navigation().OnOpeningScreen_ShowWordListsEditorScreen();
        } else if (where == "game" || where == "results dialog") {
            launch.app->DataStore().GetSettings().SetNquestionsPerGame(3);
            // custom1 has no words: the game ends on its first frame.
            launch.app->DataStore().SetLevelKey(where == "game" ? QStringLiteral("1") : QStringLiteral("custom1"));
            launch.app->Navigation().OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
            QVERIFY(RunUntil(launch, [&] {
                PagesScreen* game = Game(launch);
                return game && (where == "game" ? game->isAnswerAllowed() : game->ResultsDialog() != nullptr);
            }));
        } else if (where == "rating prompt") {
            launch.app->Navigation().ShowRateAppDialog();
        }
        Settle(launch);
    }

private slots:
    void init() { QDir(Paths::StorageDir()).removeRecursively(); }

    void escape_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("after");
        const QString home = "OpeningScreen_Pellorin";
        QTest::newRow("home: nothing to close, nowhere to go back to") << "home" << home << 1 << home;
        QTest::newRow("options close as OK does") << "options" << home + " + OptionsDialog" << 1 << home;
        QTest::newRow("results log: Home") << "results log" << "ResultsLogScreen" << 1 << home;
        QTest::newRow("problem words: Home") << "problem words" << "StatsScreen_Pellorin" << 1 << home;
        QTest::newRow("word lists: Home") << "word lists" << "EditorScreensContainer" << 1 << home;
        QTest::newRow("a question is answered NO")
            << "delete results question" << "ResultsLogScreen + AlertBox" << 1 << "ResultsLogScreen";
        QTest::newRow("game: Home asks whether to quit") << "game" << "PagesScreen" << 1 << "PagesScreen + AlertBox";
        QTest::newRow("game: the quit question answered NO") << "game" << "PagesScreen" << 2 << "PagesScreen";
        QTest::newRow("results: back to the levels") << "results dialog" << "PagesScreen + ResultsDialog" << 1 << home;
        QTest::newRow("rating prompt: later") << "rating prompt" << home + " + RatingDialog" << 1 << home;
    }
    void escape()
    {
        QFETCH(QString, where);
        QFETCH(int, presses);
        HomeLaunch launch;
        GoTo(launch, where);
        QTEST(Shown(launch), "before");
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(launch.window.get(), Qt::Key_Escape);
            Settle(launch);
        }
        QTEST(Shown(launch), "after");
        // The shade is up exactly while a box is.
        QCOMPARE(launch.app->Dialogs().DialogShade()->isVisible(), launch.app->Dialogs().TopDialog() != nullptr);
        // A NO deletes nothing; Escape in a game never stops it without the question.
        if (where == "delete results question")
            QVERIFY(launch.app->Data().Quiz().OneRowFound(Fixtures::PLAYER_1));
        if (where == "game")
            QVERIFY(Game(launch) && !Game(launch)->ResultsDialog());
    }

    void f11TogglesFullScreen()
    {
        HomeLaunch launch;
        QVERIFY(!launch.window->isFullScreen());
        QTest::keyClick(launch.window.get(), Qt::Key_F11);
        QVERIFY(launch.window->windowState() & Qt::WindowFullScreen);
        QTest::keyClick(launch.window.get(), Qt::Key_F11);
        QVERIFY(!(launch.window->windowState() & Qt::WindowFullScreen));
    }

    // Kept in the options store at the end of a run, put back before the next shows.
    void windowOpensWhereItWasLeft_data()
    {
        QTest::addColumn<QRect>("left");
        QTest::newRow("small, near the corner") << QRect(20, 30, 360, 560);
        QTest::newRow("wide") << QRect(100, 50, 640, 400);
    }
    void windowOpensWhereItWasLeft()
    {
        QFETCH(QRect, left);
        const QString folder = Paths::StorageDir();
        {
            AppDataStore store(folder);
            store.Open();
            GameWindow window;
            QVERIFY(!WindowPlacement::Restore(window, store));  // nothing kept yet: the default size
            QCOMPARE(window.size(), GameWindow::FittingDefaultSize(QGuiApplication::primaryScreen()->availableGeometry().size()));
            window.setGeometry(left);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(WindowPlacement::Keep(window, store));
        }
        AppDataStore store(folder);
        store.Open();
        GameWindow window;
        QVERIFY(WindowPlacement::Restore(window, store));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.geometry(), left);
        QVERIFY(!window.isFullScreen());
    }
};

PELLORIN_TEST_MAIN(TestDesktopKeys)
#include "tst_desktopkeys.moc"
