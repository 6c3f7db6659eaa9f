// Screenshot scenarios of the whole game screen: waiting for the first tap,
// the meter with 1, 7 and 15 elements in the middle of a game, the results
// over the game, and the quit question over the game. Each plays a real game
// on stepped time, tapping answers as a child would.
#include "game/AnswerAbstract.h"
#include "game/IGamePage.h"
#include "game/Page.h"
#include "game/PagesScreen.h"
#include "game/Puzzle_Pellorin.h"
#include "media/AudioInterfaceManager.h"
#include "platform/AnimationDriver.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "app/QuizApp.h"
#include "ui/Settings.h"
#include "shots/ShotScenarios.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QThread>
#include <functional>

namespace {

// A game on stepped time: the scenario's clock moves with animation time, so
// the game's delays pass as its tweens do.
class ShotGame
{
public:
    explicit ShotGame(QuizApp& app) : m_app(app), m_driver(ManualAnimationDriver::Installed())
    {
        if (m_driver)
            m_driver->SetClock(&m_clock);
    }
    ~ShotGame()
    {
        if (m_driver)
            m_driver->SetClock(nullptr);
    }

    // Starts a game of `n` questions of the level; true once its first question is up.
    bool Start(const QString& level, int n)
    {
        if (!m_driver)
            return false;
        Wait([this] { return m_app.InterfaceSounds() != nullptr; });
        Wait([this] { return m_app.InterfaceSounds()->GetCacheAssestsPercentageReady() == 100.0; });
        Random::Seed(20261224);
        QuizApp::GetApp()->DataStore().GetSettings().SetNquestionsPerGame(n);
        m_app.DataStore().SetLevelKey(level);
        m_app.Navigation().OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
        return NextQuestion();
    }
    PagesScreen* Screen() const { return m_app.Navigation().GetPagesScreen(); }

    // Taps the right answer, or a wrong one, and lets the game go on to the
    // next question (or the results).
    void Answer(bool right)
    {
        if (AnswerAbstract* answer = Find(right))
            Press(answer);
        if (right)
            NextQuestion();
        else
            Wait([this] { return Screen()->isAnswerAllowed(); });
    }
    // Plays `n` questions: `wrongTaps(i)` wrong taps before the right one.
    void Play(int n, const std::function<int(int)>& wrongTaps)
    {
        for (int i = 0; i < n; ++i) {
            for (int w = wrongTaps(i); w > 0; --w)
                Answer(false);
            Answer(true);
        }
    }
    // Steps time by `ms`, frame by frame.
    void Step(int ms)
    {
        for (int t = 0; t < ms; t += ManualAnimationDriver::STEP_MS) {
            m_driver->Advance(ManualAnimationDriver::STEP_MS);
            QCoreApplication::processEvents();
        }
    }

private:
    bool NextQuestion()
    {
        const bool up = Wait([this] {
            return Screen() && (Screen()->isAnswerAllowed() || Screen()->ResultsDialog());
        });
        Step(700);  // the answers have flown in
        return up;
    }
    // Steps time until the condition holds; sounds load on worker threads.
    bool Wait(const std::function<bool()>& condition)
    {
        QElapsedTimer real;
        real.start();
        while (!condition()) {
            if (real.elapsed() > 5000)
                return false;
            m_driver->Advance(ManualAnimationDriver::STEP_MS);
            QCoreApplication::processEvents();
            QThread::usleep(500);
        }
        return true;
    }
    AnswerAbstract* Find(bool right) const
    {
        IGamePage* current = Screen() ? Screen()->CurrentPage() : nullptr;
        auto* page = current ? qobject_cast<Page*>(current->View()) : nullptr;
        auto* puzzle = page ? dynamic_cast<Puzzle_Pellorin*>(page->GetPuzzle()) : nullptr;
        if (!puzzle)
            return nullptr;
        for (AnswerAbstract* answer : puzzle->Answers())
            if ((answer->GetText() == puzzle->CorrectAnswerText()) == right && answer->IsAnswerActive())
                return answer;
        return nullptr;
    }
    static void Press(QGraphicsItem* item)
    {
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::LeftButton);
        press.setButtons(Qt::LeftButton);
        press.setScenePos(item->sceneBoundingRect().center());
        press.setPos(item->mapFromScene(press.scenePos()));
        item->scene()->sendEvent(item, &press);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setButton(Qt::LeftButton);
        release.setScenePos(press.scenePos());
        release.setPos(press.pos());
        item->scene()->sendEvent(item, &release);
    }

    QuizApp& m_app;
    ManualClock m_clock {1000};
    ManualAnimationDriver* m_driver;
};

}  // namespace

PELLORIN_SHOT("game_waiting_first_tap")
{
    ShotGame game(app);
    game.Start(QStringLiteral("2"), 7);
}

PELLORIN_SHOT("game_meter_1_element")
{
    ShotGame game(app);
    if (game.Start(QStringLiteral("1"), 1))
        game.Answer(false);  // half a score so far
}

PELLORIN_SHOT("game_meter_7_elements")
{
    ShotGame game(app);
    if (game.Start(QStringLiteral("3"), 7))
        game.Play(4, [](int i) { return i == 1 ? 1 : i == 2 ? 2 : 0; });
    game.Step(1200);  // the last element has landed
}

PELLORIN_SHOT("game_meter_15_elements")
{
    ShotGame game(app);
    if (game.Start(QStringLiteral("4"), 15))
        game.Play(9, [](int i) { return i % 4 == 1 ? 1 : i == 6 ? 2 : 0; });
    game.Step(1200);
}

PELLORIN_SHOT("game_results_over_game")
{
    ShotGame game(app);
    if (game.Start(QStringLiteral("2"), 5))
        game.Play(5, [](int i) { return i == 1 || i == 3 ? 1 : 0; });
    game.Step(3000);  // the score has counted up and the stars are in
}

PELLORIN_SHOT("game_quit_question_over_game")
{
    ShotGame game(app);
    if (game.Start(QStringLiteral("2"), 7)) {
        game.Play(2, [](int) { return 0; });
        if (game.Screen())
            game.Screen()->onStopGameButtonClicked();
    }
}
