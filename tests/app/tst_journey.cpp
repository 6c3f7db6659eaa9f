// Whole journeys through the real application as a family uses it: a fresh
// storage folder, the real view, presses on what is on screen (buttons found
// by their message names or labels), the seeded random source and manual time.
// Each launch is a new application on the same storage.
#include "support/TestMain.h"
#include "platform/ScenePicture.h"
#include "ui/DialogHost.h"
#include <QPainter>
#include "support/ManualTime.h"
#include "support/GrownUp.h"
#include "game/AnswerAbstract.h"
#include "game/IGamePage.h"
#include "game/Page.h"
#include "game/PagesScreen.h"
#include "game/Puzzle_Pellorin.h"
#include "game/ResultsDialog.h"
#include "game/TotalScoreBoard.h"
#include "media/AudioInterfaceManager.h"
#include "platform/AnimationDriver.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "records/StatsScreen_Pellorin.h"
#include "furniture/Carousel.h"
#include "home/OpeningScreen_Pellorin.h"
#include "furniture/SimpleButtonExtended.h"
#include "home/WelcomeScreen.h"
#include "app/QuizApp.h"
#include <QSqlQuery>
#include <QThread>
#include <memory>

namespace {

struct Launch
{
    std::unique_ptr<GameWindow> window;
    QuizApp* app = nullptr;
    ManualClock clock {1000};
    ManualAnimationDriver driver {&clock};

    explicit Launch(QSize size = QSize(320, 480))
    {
        window = std::make_unique<GameWindow>();
        window->resize(size);
        window->show();
        app = new QuizApp();
        app->AttachToWindow(window.get());
        QVERIFY(QTest::qWaitFor([this] { return app->XMLdata() != nullptr; }, 10000));
        QVERIFY(QTest::qWaitFor([this] {
            return app->InterfaceSounds() && app->InterfaceSounds()->GetCacheAssestsPercentageReady() >= 100.0;
        }, 10000));
        driver.Install();
    }
    ~Launch()
    {
        driver.Uninstall();
        delete app;
        window.reset();
        QCoreApplication::processEvents();
    }

    void Run(qint64 ms) { ManualTime::Run(driver, ms); }
    bool RunUntil(const std::function<bool()>& condition, qint64 realMs = 10000)
    {
        return ManualTime::RunUntil(driver, condition, realMs);
    }

    // The buttons a user can see on the window, dialogs first (they lie on top).
    QList<SimpleButtonExtended*> VisibleButtons() const
    {
        QList<SimpleButtonExtended*> dialogs, screen;
        const QRectF shown = window->mapToScene(window->viewport()->rect()).boundingRect();
        for (QGraphicsItem* item : window->scene()->items()) {
            auto* button = qobject_cast<SimpleButtonExtended*>(item->toGraphicsObject());
            if (!button || !button->isVisible() || !shown.intersects(button->sceneBoundingRect()))
                continue;
            (app->Dialogs().DialogsLayer()->isAncestorOf(button) ? dialogs : screen).append(button);
        }
        return dialogs + screen;
    }
    SimpleButtonExtended* Button(const QString& nameOrLabel) const
    {
        for (SimpleButtonExtended* button : VisibleButtons())
            if (button->Name() == nameOrLabel || button->Text() == nameOrLabel)
                return button;
        return nullptr;
    }
    // A finger press and release at the middle of the item as shown: whatever
    // lies on top there gets it, as on the device.
    void Press(QGraphicsItem* item)
    {
        QVERIFY(item);
        const QPoint at = window->mapFromScene(item->sceneBoundingRect().center());
        QWidget* viewport = window->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        Run(50);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        Run(50);
    }
    void Press(const QString& nameOrLabel)
    {
        SimpleButtonExtended* button = Button(nameOrLabel);
        QVERIFY2(button, qPrintable(nameOrLabel + " is not on screen"));
        Press(button);
    }

    OpeningScreen_Pellorin* Home() const { return qobject_cast<OpeningScreen_Pellorin*>(app->CurrentScreen()); }
    PagesScreen* Game() const { return qobject_cast<PagesScreen*>(app->CurrentScreen()); }
    Puzzle_Pellorin* Puzzle() const
    {
        IGamePage* current = Game() ? Game()->CurrentPage() : nullptr;
        Page* page = current ? qobject_cast<Page*>(current->View()) : nullptr;
        return page ? dynamic_cast<Puzzle_Pellorin*>(page->GetPuzzle()) : nullptr;
    }
    ResultsDialog* Results() const
    {
        for (QGraphicsItem* item : app->Dialogs().DialogsLayer()->childItems())
            if (auto* results = qobject_cast<ResultsDialog*>(item->toGraphicsObject()))
                return results;
        return nullptr;
    }
    bool WaitForQuestion()
    {
        if (!RunUntil([this] { return Game() && Game()->CurrentStateName() == PagesScreen::STATE_WAITING_FOR_ANSWER; }))
            return false;
        Run(600);  // the answers have flown in
        return true;
    }
    // The answer buttons on screen: the word spoken and the others.
    QList<AnswerAbstract*> Answers(bool right) const
    {
        QList<AnswerAbstract*> found;
        for (AnswerAbstract* answer : Puzzle()->Answers())
            if ((answer->GetText().compare(Puzzle()->CorrectAnswerText(), Qt::CaseInsensitive) == 0) == right)
                found.append(answer);
        return found;
    }
    QString SpokenWord() const { return Puzzle() ? Puzzle()->CorrectAnswerText() : QString(); }
    void TapRight()
    {
        QVERIFY(Puzzle());
        Press(Answers(true).value(0));
        QVERIFY(RunUntil([this] {
            return Results() || (Game() && Game()->CurrentStateName() == PagesScreen::STATE_WAITING_FOR_ANSWER);
        }));
        if (!Results())
            Run(600);
    }
    void TapWrong(int n)
    {
        QVERIFY(Puzzle());
        Press(Answers(false).value(n));
        QVERIFY(RunUntil([this] { return Game()->CurrentStateName() == PagesScreen::STATE_WAITING_FOR_ANSWER; }));
    }
    ResultsDialog* SettledResults()
    {
        if (!RunUntil([this] { return Results() != nullptr; }))
            return nullptr;
        Run(4500);  // dropped in, counted up
        return Results();
    }
    int Query(const QString& sql) const
    {
        QSqlQuery q(app->GetDB());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
    int SavedResults() const { return Query(QStringLiteral("SELECT COUNT(*) FROM QuizResults")); }
    // The level buttons on the carousel panel showing now.
    SimpleButtonExtended* LevelButton(const QString& key) const
    {
        for (SimpleButtonExtended* b : Home()->StandardLevelButtons() + Home()->ExtendedLevelButtons())
            if (b->Name() == key)
                return b;
        return nullptr;
    }
};

}  // namespace

class TestJourney : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QDir(Paths::StorageDir()).removeRecursively();
        Random::Seed(5);
    }

    // First launch to a won game and back, then a second launch.
    void firstLaunchToAWonGameAndBack()
    {
        {
            Launch launch;
            QVERIFY(qobject_cast<WelcomeScreen*>(launch.app->CurrentScreen()));
            launch.Press(QStringLiteral("CONTINUE"));
            QVERIFY(launch.Home());
            Carousel* carousel = launch.Home()->GetCarousel();
            QCOMPARE(carousel->CurrentPanelIndex(), 0);
            QVERIFY(!launch.Button(QStringLiteral("View Results")));
            launch.Press(QStringLiteral("3"));
            QVERIFY(launch.Game());
            QVERIFY(launch.WaitForQuestion());
            const int n = launch.Game()->QuizPageCount();
            QCOMPARE(n, 7);
            for (int q = 0; q < n; ++q)
                launch.TapRight();
            ResultsDialog* results = launch.SettledResults();
            QVERIFY(results);
            QCOMPARE(results->Accuracy(), 100u);
            QCOMPARE(results->ScoreBoard()->LitStars(), 5);
            QVERIFY(!results->ReplayProblemQuestionsButton());
            QCOMPARE(launch.SavedResults(), 1);
            launch.Press(results->NewGameButton());
            QVERIFY(launch.Home());
            QVERIFY(!launch.Results());
            QCOMPARE(launch.Home()->GetCarousel()->CurrentPanelIndex(), 0);
            QVERIFY(launch.Button(QStringLiteral("View Results")));
        }
        Launch second;
        QVERIFY(second.Home());
        QCOMPARE(second.app->DataStore().SelectedLevelKey(), QStringLiteral("3"));
        QVERIFY(second.Button(QStringLiteral("View Results")));
        QVERIFY(!second.Button(QStringLiteral("View Problem Words")));
    }

    // Wrong taps, a replay of the missed words, quitting, the problem words and clearing them.
    void missedWordsReplayQuitAndProblemWords()
    {
        Launch launch;
        launch.Press(QStringLiteral("CONTINUE"));
        launch.Press(QStringLiteral("1"));
        QVERIFY(launch.WaitForQuestion());
        const int n = launch.Game()->QuizPageCount();
        QStringList missed;
        for (int q = 0; q < n; ++q) {
            if (q < 2) {  // twice wrong: still a problem word after one practice
                missed << launch.SpokenWord();
                launch.TapWrong(0);
                launch.TapWrong(1);
            }
            launch.TapRight();
        }
        ResultsDialog* results = launch.SettledResults();
        QVERIFY(results);
        QVERIFY(results->Accuracy() < 100);
        QVERIFY(results->ReplayProblemQuestionsButton());
        QCOMPARE(launch.SavedResults(), 1);

        // Practice: only the missed words, and no second result.
        launch.Press(results->ReplayProblemQuestionsButton());
        QVERIFY(!launch.Results());
        QVERIFY(launch.WaitForQuestion());
        QCOMPARE(launch.Game()->QuizPageCount(), 2);
        QStringList asked;
        for (int q = 0; q < 2; ++q) {
            asked << launch.SpokenWord();
            launch.TapRight();
        }
        QCOMPARE(QSet<QString>(asked.begin(), asked.end()), QSet<QString>(missed.begin(), missed.end()));
        QVERIFY(launch.SettledResults());
        QCOMPARE(launch.SavedResults(), 1);

        // Again all words, then Home and YES in the middle of it.
        launch.Press(launch.Results()->ReplayGameButton());
        QVERIFY(launch.WaitForQuestion());
        launch.Press(QStringLiteral("home"));
        launch.Run(500);
        launch.Press(QStringLiteral("YES"));
        launch.Run(500);
        QVERIFY(launch.Home());
        QCOMPARE(launch.app->Navigation().GetPagesScreen(), nullptr);
        QVERIFY(launch.app->Dialogs().DialogsLayer()->childItems().isEmpty());

        // The problem words are the missed ones.
        launch.Press(QStringLiteral("View Problem Words"));
        auto* stats = qobject_cast<StatsScreen_Pellorin*>(launch.app->CurrentScreen());
        QVERIFY(stats);
        launch.Run(500);
        DataGrid* grid = stats->Grid();
        QVERIFY(grid);
        QStringList listed;
        for (int row = 0; row < grid->RowCount(); ++row)
            listed << grid->Value(row, StatsScreen_Pellorin::WORD).toString();
        for (const QString& word : missed)
            QVERIFY2(listed.contains(word, Qt::CaseInsensitive), qPrintable(word + " not in " + listed.join(',')));

        launch.Press(QStringLiteral("resetWordsStats"));
        launch.Run(500);
        QVERIFY(!launch.Button(QStringLiteral("YES")));  // a grown-up first
        QVERIFY(GrownUp::Pass(*launch.app, launch.driver, [&launch](QGraphicsItem* key) { launch.Press(key); }));
        launch.Run(500);
        launch.Press(QStringLiteral("YES"));
        launch.Run(500);
        launch.Press(QStringLiteral("home"));
        launch.Run(200);
        QVERIFY(launch.Home());
        QVERIFY(!launch.Button(QStringLiteral("View Problem Words")));
        QVERIFY(launch.Button(QStringLiteral("View Results")));
    }

    // The options change the next game.
    void optionsShapeTheNextGame()
    {
        Launch launch;
        launch.Press(QStringLiteral("CONTINUE"));
        launch.Press(QStringLiteral("Options"));
        launch.Run(500);
        for (int i = 0; i < 20 && !launch.Button(QStringLiteral("QperGame"))->Text().startsWith("3 "); ++i)
            launch.Press(QStringLiteral("QperGame"));
        QVERIFY(launch.Button(QStringLiteral("QperGame"))->Text().startsWith("3 "));
        launch.Press(QStringLiteral("caseOptions"));
        launch.Press(QStringLiteral("ok"));
        launch.Run(500);
        QVERIFY(launch.app->Dialogs().DialogsLayer()->childItems().isEmpty());
        launch.Press(QStringLiteral("2"));
        QVERIFY(launch.WaitForQuestion());
        QCOMPARE(launch.Game()->QuizPageCount(), 3);
        for (int q = 0; q < 3; ++q) {
            for (AnswerAbstract* answer : launch.Puzzle()->Answers())
                QCOMPARE(answer->GetText(), answer->GetText().toUpper());
            launch.TapRight();
        }
        QCOMPARE(launch.SettledResults()->Accuracy(), 100u);
    }

    // A resize and a trip to the background mid-game change nothing of the game.
    void resizeAndDeactivationMidGame()
    {
        Launch launch;
        launch.Press(QStringLiteral("CONTINUE"));
        launch.Press(QStringLiteral("1"));
        QVERIFY(launch.WaitForQuestion());
        const int n = launch.Game()->QuizPageCount();
        launch.TapRight();
        const QString word = launch.SpokenWord();
        launch.window->resize(1000, 600);
        launch.Run(200);
        launch.app->OnDeactivate();
        launch.Run(200);
        QCOMPARE(launch.SpokenWord(), word);
        QCOMPARE(launch.Game()->CurrentStateName(), PagesScreen::STATE_WAITING_FOR_ANSWER);
        // The game keeps the size it was laid out for, shown whole: the Home
        // control is still on screen and answers a press.
        QCOMPARE(launch.app->GetLayout().size(), QSizeF(320, 480));
        const QRectF shown = launch.window->mapToScene(launch.window->viewport()->rect()).boundingRect();
        SimpleButtonExtended* home = launch.Button(QStringLiteral("home"));
        QVERIFY(home);
        QVERIFY(shown.contains(home->sceneBoundingRect()));
        QVERIFY(QRectF(0, 0, 320, 480).contains(home->sceneBoundingRect()));
        launch.Press(home);
        launch.Run(500);
        launch.Press(QStringLiteral("NO"));
        launch.Run(500);
        QCOMPARE(launch.Game()->CurrentStateName(), PagesScreen::STATE_WAITING_FOR_ANSWER);
        for (int q = 1; q < n; ++q)
            launch.TapRight();
        ResultsDialog* results = launch.SettledResults();
        QVERIFY(results);
        QCOMPARE(results->Accuracy(), 100u);
        launch.Press(results->NewGameButton());
        QVERIFY(launch.Home());
        // The next screen is laid out for the window as it is now.
        QCOMPARE(launch.app->GetLayout().size(), QSizeF(600, 1000));
        QCOMPARE(launch.window->LogicalSize(), QSizeF(600, 1000));
    }

    // A landscape desktop window: the portrait screen in the middle and, in
    // the bars beside it, the screen's own scenery mirrored at its edges;
    // nothing else of the screen past them (the other carousel panel, the
    // header's rounded ends). Under a box the shade covers the bars too.
    void barsShowOnlyTheSceneryCarriedOn_data()
    {
        QTest::addColumn<bool>("boxUp");
        QTest::newRow("home") << false;
        QTest::newRow("home with the options up") << true;
    }
    void barsShowOnlyTheSceneryCarriedOn()
    {
        QFETCH(bool, boxUp);
        Launch launch(QSize(1000, 600));
        launch.Press(QStringLiteral("CONTINUE"));
        QVERIFY(launch.Home());
        launch.Run(200);
        if (boxUp) {
            launch.Press(QStringLiteral("Options"));
            launch.Run(1000);
            QVERIFY(launch.app->Dialogs().DialogShade()->isVisible());
        }
        QCoreApplication::processEvents();
        const QImage shot = launch.window->viewport()->grab().toImage();
        const QRect screen = launch.window->mapFromScene(QRectF(QPointF(0, 0), launch.app->GetLayout().size()))
                                 .boundingRect();
        QVERIFY(screen.left() > 100 && screen.right() < 900);
        QImage scenery = ScenePicture::Render(launch.app->CurrentScreen()->SceneryItems(),
                                              QRectF(QPointF(0, 0), launch.app->GetLayout().size()),
                                              launch.window->FitScale());
        QVERIFY(!scenery.isNull());
        if (boxUp)
            QPainter(&scenery).fillRect(scenery.rect(), DialogHost::SHADE_COLOR);
        auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <= 24;
        };
        // Within two pixels of where the mirror puts it: the screen's edges
        // fall between window pixels.
        auto matches = [&](QColor shown, int pictureX, int y) {
            for (int dx = -2; dx <= 2; ++dx)
                if (pictureX + dx >= 0 && pictureX + dx < scenery.width() && near(shown, scenery.pixelColor(pictureX + dx, y)))
                    return true;
            return false;
        };
        int stray = 0;
        int checked = 0;
        for (int y = 2; y < shot.height() - 2; y += 4) {
            // Mirrored: d pixels out from an edge shows the picture d pixels in.
            for (int d = 3; d < screen.left() - 3 && d < scenery.width() - 3; d += 4) {
                ++checked;
                if (!matches(shot.pixelColor(screen.left() - 1 - d, y), d, y))
                    ++stray;
                if (!matches(shot.pixelColor(screen.right() + 1 + d, y), scenery.width() - 1 - d, y))
                    ++stray;
            }
        }
        QVERIFY(checked > 1000);
        QVERIFY2(stray < checked / 100, qPrintable(QStringLiteral("%1 of %2").arg(stray).arg(checked)));
    }
};

PELLORIN_TEST_MAIN(TestJourney)
#include "tst_journey.moc"
