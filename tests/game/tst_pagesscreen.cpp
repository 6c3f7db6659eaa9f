// The game screen's flow: start-up, the state machine and its delays, the
// bookkeeping of taps, per-word counts and results, replays, quitting and the
// navigation around a game. Pages, meter, results dialog, panel and boxes are
// small stand-ins here, so that the flow is seen alone and exactly.
#include "support/WordRows.h"
#include "support/TestMain.h"
#include "GameFixture.h"
#include "data/DataFileReader.h"
#include "data/LevelData.h"
#include "data/QuizQueries.h"
#include "game/IGamePage.h"
#include "game/IProgressMeter.h"
#include "game/PagesScreen.h"
#include "media/AudioInterfaceManager.h"
#include "media/SoundManager.h"
#include "platform/AnimationDriver.h"
#include "platform/Clock.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "ui/AppDataStore.h"
#include "ui/AppUsageData.h"
#include "app/QuizApp.h"
#include "ui/Settings.h"
#include <QSqlQuery>
#include <QThread>

namespace {

// A page: asks for its word's sound like a real page and remembers what the
// screen did with it.
class StandInPage : public Node, public IGamePage
{
public:
    // Asking for the sound here, and not in Show(), means the screen knows every sound a game
    // needs as soon as its pages are built. The answer is centred on y = 100, the height that the
    // meter offset check works from. The page starts hidden, so only Show() can bring it up.
    StandInPage(IPageHost& host, const PageVirtualXMLdata& record, int index, int ordinal)
        : host(host), key(record.m_ID), word(record.m_answerText), index(index), ordinal(ordinal)
    {
        host.RequestSound(record.m_questionSound);
        answer = new ShapeNode(this);
        answer->FillRect(QRectF(-40, -20, 80, 40), Qt::white);
        answer->setPos(160, 100);
        setVisible(false);
    }
    Node* View() const override { return const_cast<StandInPage*>(this); }
    void Init() override { ++inits; }
    // Pieces made ahead, like a real page's answer pictures.
    static constexpr int PIECES = 3;
    // Each call makes one piece and returns true while more remain, so with PIECES at 3 the calls
    // give true, true, false. Further calls stay at 3. Every call also runs Init(), so a page
    // prepared ahead counts several inits, and tests can only ask for at least one.
    bool PrepareAhead() override
    {
        Init();
        if (prepared < PIECES)
            ++prepared;
        return prepared < PIECES;
    }
    void Show() override
    {
        // The number of pieces is copied at this moment, so a test can later tell what was ready
        // when the page appeared from what was made afterwards.
        ++shows;
        preparedAtShow = prepared;
        setVisible(true);
    }
    bool IsQuizPage() const override { return true; }
    int GetQuestionPrimaryKey() const override { return key; }
    void AnimateAllAnswersIN(int) override { ++flyIns; }
    void ShakeIt() override { ++shakes; }
    QGraphicsItem* GetLastAnswerPressed() const override { return pressed; }

    // What the puzzle does on a tap: nothing unless the game takes answers.
    void Tap(bool right)
    {
        // The host's state decides whether a tap counts. A refused tap returns before pressed
        // changes, so the last accepted answer stays on record.
        if (!host.isAnswerAllowed())
            return;
        // This is set before the host is told, because the screen can ask for the pressed answer
        // while it handles the call, and would otherwise get null or the previous one.
        pressed = answer;
        right ? host.RightAnswerGiven() : host.WrongAnswerGiven();
    }

    IPageHost& host;
    int key;
    QString word;
    int index;
    int ordinal;
    ShapeNode* answer = nullptr;
    // Null until the first accepted tap.
    QGraphicsItem* pressed = nullptr;
    int inits = 0, shows = 0, flyIns = 0, shakes = 0;
    // A preparedAtShow of -1 means the page was never shown, which differs from 0, shown with
    // nothing prepared.
    int prepared = 0, preparedAtShow = -1;
};

class StandInMeter : public Node, public IProgressMeter
{
public:
    // Only the art name is kept from the skin, as the proof of which skin was in force when the
    // meter was built.
    StandInMeter(IGameProgress& game, const Skin& skin) : game(game), elementArt(skin.m_progressMeterElementClassName) {}
    void Init(QSizeF s, int n, QPointF m, int) override
    {
        size = s;
        count = n;
        margin = m;
    }
    void Update(qreal offset) override { offsets.append(offset); }
    void UpdateQuestionCounter() override { ++questionsUp; }
    void ShakeIt(int) override { ++shakes; }
    void ResetLEDs() override {}
    void RunRandomEffect() override { ++randomEffects; }

    IGameProgress& game;
    QString elementArt;
    QSizeF size;
    // Stays -1 until Init() runs, so that a meter set up for an empty game, with a count of 0, can
    // be told from one never set up.
    int count = -1;
    QPointF margin;
    QList<qreal> offsets;
    int questionsUp = 0, shakes = 0, randomEffects = 0;
};

// One class stands in for the results dialog and for the message boxes. The type string tells them
// apart: "results" for the first, and the type the caller passed, such as "YESNO" or "OK", for the
// others.
class StandInDialog : public Node
{
public:
    QString type, text;
    unsigned accuracy = 0;
    bool missedSome = false;
    std::function<void(const QString&)> onAnswer;
    // Like a real box: the answer first, then the box removes itself.
    void Answer(const QString& button)
    {
        // The results dialog is made without a handler, and calling an empty std::function would
        // throw.
        if (onAnswer)
            onAnswer(button);
        // Nothing of this object is used after the removal, as it may not outlive it.
        QuizApp::GetApp()->Dialogs().RemoveDialog(this);
    }
};

// Builds the factories that the app uses in place of its real pieces. The lambdas capture nothing,
// so they stay valid after this function returns. Pages are handed over as a unique_ptr, the other
// pieces as plain Node pointers.
GamePieces StandInPieces()
{
    GamePieces pieces;
    pieces.makePage = [](IPageHost& host, const PageVirtualXMLdata& record, int index, int ordinal) {
        return std::unique_ptr<IGamePage>(new StandInPage(host, record, index, ordinal));
    };
    pieces.makeMeter = [](IGameProgress& game, const Skin& skin, Layout&) -> Node* {
        return new StandInMeter(game, skin);
    };
    pieces.makeResultsDialog = [](Navigator*, unsigned accuracy, bool missedSome) -> Node* {
        auto* dialog = new StandInDialog;
        dialog->type = QStringLiteral("results");
        dialog->accuracy = accuracy;
        dialog->missedSome = missedSome;
        return dialog;
    };
    pieces.makeControlsPanel = [](IMobileView*) -> Node* {
        auto* panel = new ShapeNode;
        // The rectangle is centred on the panel's own origin. Placed at y = 455 it covers 430 to
        // 480, which puts its top edge exactly where the meter is expected.
        panel->FillRect(QRectF(-160, -25, 320, 50), Qt::blue);
        return panel;
    };
    pieces.makeMessageBox = [](IMobileView*, const QString& type, const QString& text, std::function<void(const QString&)> onAnswer) -> Node* {
        auto* box = new StandInDialog;
        box->type = type;
        box->text = text;
        box->onAnswer = std::move(onAnswer);
        return box;
    };
    return pieces;
}

struct Game : GameFixture
{
    explicit Game(bool waitForEffects = true, const QString& packagedDir = QString())
        : GameFixture(waitForEffects, packagedDir, [](QuizApp& app) { app.SetGamePieces(StandInPieces()); })
    {
    }

    // Null when there is no screen, and also when the screen has no current page, since casting a
    // null pointer gives null.
    StandInPage* page() const { return screen() ? static_cast<StandInPage*>(screen()->CurrentPage()) : nullptr; }
    StandInMeter* meter() const { return screen() ? static_cast<StandInMeter*>(screen()->ProgressMeterNode()) : nullptr; }
    StandInDialog* results() const { return screen() ? static_cast<StandInDialog*>(screen()->ResultsDialog()) : nullptr; }

    bool Start(const QString& level, int nQuestions)
    {
        StartGame(level, nQuestions);
        // The screen is tested first, so a refused start gives false without asking for a state.
        // Otherwise the result is whether the game reached its first question.
        return screen() && RunUntil([this] { return state() == PagesScreen::STATE_WAITING_FOR_ANSWER; });
    }
    // Taps as the page's puzzle would, then lets the delays run out.
    void Answer(bool right)
    {
        // A failed QVERIFY in a helper returns from the helper only, so the calling test runs on
        // after it.
        QVERIFY(page());
        page()->Tap(right);
        // The tap has already moved the state on, so this does not end at once. It stops at the
        // next question, at the same question after a wrong tap, or at the results. The outcome of
        // the wait is not returned, so callers check the state themselves.
        RunUntil([this] { return state() == PagesScreen::STATE_WAITING_FOR_ANSWER || results(); });
    }
};

// The shipped packaged files with one change to the data file's text.
bool PackagedWith(const QTemporaryDir& dir, const QByteArray& from, const QByteArray& to)
{
    const QString shipped = Paths::PackagedDir();
    // Art and audio are only linked. The data folder is a real one, so the changed file is written
    // beside the shipped one and never over it.
    QFile::link(shipped + "/art", dir.path() + "/art");
    QFile::link(shipped + "/audio", dir.path() + "/audio");
    QDir(dir.path()).mkdir("data");
    QFile original(shipped + "/data/" + BuildConfig::DATA_FILE_NAME);
    if (!original.open(QIODevice::ReadOnly))
        return false;
    QByteArray xml = original.readAll();
    // Without this check a text that is no longer in the data file would leave the copy unchanged,
    // and the test would go on with the wrong settings.
    if (!xml.contains(from))
        return false;
    // Replaces each occurrence. An empty replacement simply takes the text out.
    xml.replace(from, to);
    QFile changed(dir.path() + "/data/" + BuildConfig::DATA_FILE_NAME);
    // write() returns the number of bytes written, or -1 on an error, so a short or failed write
    // also gives false.
    return changed.open(QIODevice::WriteOnly) && changed.write(xml) == xml.size();
}

}  // namespace

class TestPagesScreen : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before every test function and every data row. Stored counts would otherwise carry
        // over, and checks for exact totals, such as one game played or one results row, would
        // depend on what ran earlier.
        QDir(Paths::StorageDir()).removeRecursively();
        // A fixed seed makes the random choices repeat from run to run.
        Random::Seed(7);
    }

    void wholeGameRightFirstTime()
    {
        Game game;
        QVERIFY(game.Start(QStringLiteral("2"), 7));
        PagesScreen* screen = game.screen();
        QCOMPARE(screen->PageCount(), 7);
        QCOMPARE(game.meter()->count, 7);
        // The height is a seventh of the 480 high scene, about 68.6. The literal 480.0 keeps the
        // division from being cut to the whole number 68.
        QCOMPARE(game.meter()->size, QSizeF(320, 480.0 / 7));
        QCOMPARE(game.meter()->margin, QPointF(20, 7));
        // The meter sits on the panel; the panel at the bottom centre.
        QCOMPARE(game.meter()->y(), 480.0 - 50);
        QCOMPARE(screen->ControlsPanel()->pos(), QPointF(160, 480 - 25));
        QCOMPARE(screen->RequiredSoundIDs().size(), 7);

        QList<int> keys;
        for (int q = 0; q < 7; ++q) {
            QCOMPARE(game.state(), PagesScreen::STATE_WAITING_FOR_ANSWER);
            // This pointer is used again after Answer() has moved the game on, so the test relies
            // on pages living on after their turn on show.
            StandInPage* page = game.page();
            // Set up before it shows (the first page already while the sounds
            // load, its pieces made ahead too).
            QVERIFY(page->inits >= 1);
            // Only the first page is sure to have all its pieces, since it has the loading time to
            // make them in. Later pages are held to no number here.
            if (q == 0)
                QCOMPARE(page->preparedAtShow, StandInPage::PIECES);
            QCOMPARE(page->flyIns, 1);
            QCOMPARE(page->shows, 1);
            // Only the page on show is in the pages layer.
            QCOMPARE(screen->PagesLayer()->NumChildren(), 1);
            keys.append(page->key);
            QCOMPARE(game.WordCount("nRightAnswers", page->key), 0);
            game.Answer(true);
            QCOMPARE(game.WordCount("nRightAnswers", page->key), 1);
        }
        QCOMPARE(game.state(), PagesScreen::STATE_SHOWING_RESULTS);
        QVERIFY(!screen->IsRunning());
        QCOMPARE(game.results()->accuracy, 100u);
        QVERIFY(!game.results()->missedSome);
        // One entry per tap in order, 1 for right and 0 for wrong.
        QCOMPARE(screen->Results().Taps(), QList<int>(7, 1));
        QVERIFY(screen->ProblemPagesList().isEmpty());
        QCOMPARE(game.Query("SELECT nRightAnswers FROM QuizResults"), 7);
        QCOMPARE(game.Query("SELECT nWrongAnswers FROM QuizResults"), 0);
        QCOMPARE(game.ResultsRows(), 1);
        // The meter was fed after each tap with the answer's height above it.
        QCOMPARE(game.meter()->offsets.size(), 7);
        // The answer's y of 100 less the meter's y of 430 gives -330. It is negative because the
        // answer lies above the meter.
        QCOMPARE(game.meter()->offsets.first(), 100.0 - 430.0);
        QCOMPARE(game.meter()->questionsUp, 7);
        // std::unique only finds equal neighbours, so the keys are sorted first. It returns the
        // end of the list when nothing repeats, which shows that no word was asked twice.
        std::sort(keys.begin(), keys.end());
        QCOMPARE(std::unique(keys.begin(), keys.end()), keys.end());
        QCOMPARE(game.app->DataStore().GetUsageData().GetTimesPlayed(), 1);
    }

    void firstQuestionTwoFramesAfterSoundsReady()
    {
        Game game;
        // The game is started by hand here, because Start() would run on to the first question and
        // past the states to be checked.
        QuizApp::GetApp()->DataStore().GetSettings().SetNquestionsPerGame(3);
        game.app->DataStore().SetLevelKey(QStringLiteral("1"));
        game.app->Navigation().OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
        PagesScreen* screen = game.screen();
        QVERIFY(game.RunUntil([&] { return screen->CurrentStateName() != PagesScreen::STATE_LOADING_MEDIA; }));
        QCOMPARE(screen->CurrentStateName(), PagesScreen::STATE_OPENING_SEQUENCE);
        // -1 means that no page has been shown yet, although the pages already exist.
        QCOMPARE(screen->CurrentPageIndex(), -1);
        // The first page made its pieces while the sounds loaded, before any frame.
        auto* first = static_cast<StandInPage*>(screen->PageAt(0));
        QCOMPARE(first->prepared, StandInPage::PIECES);
        QCOMPARE(first->shows, 0);
        // 17 ms is one frame at about 60 a second. Each frame moves the state machine a single
        // step: the first leaves the opening sequence, the second brings up the first question.
        game.driver.Advance(17);
        QCOMPARE(screen->CurrentStateName(), PagesScreen::STATE_MOVE_TO_NEXT_QUESTION);
        game.driver.Advance(17);
        QCOMPARE(screen->CurrentStateName(), PagesScreen::STATE_WAITING_FOR_ANSWER);
        QCOMPARE(screen->CurrentPageIndex(), 0);
    }

    void wrongTapsCountAndRoundUp_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<QList<int>>("wrongBefore");  // wrong taps before each right tap
        QTest::addColumn<int>("accuracy");
        // Accuracy is right taps over all taps, rounded up. Here 5 of 7 is 71.4 and gives 72, and
        // in the last row 4 of 7 is 57.1 and gives 58, where rounding to the nearest would give 71
        // and 57. The middle row, 3 of 4, is exactly 75.
        QTest::newRow("5 questions, 2 wrong") << 5 << QList<int>{1, 0, 0, 1, 0} << 72;
        QTest::newRow("3 questions, 1 wrong") << 3 << QList<int>{0, 0, 1} << 75;
        QTest::newRow("4 questions, 3 wrong on one") << 4 << QList<int>{0, 3, 0, 0} << 58;
    }
    void wrongTapsCountAndRoundUp()
    {
        QFETCH(int, questions);
        QFETCH(QList<int>, wrongBefore);
        QFETCH(int, accuracy);
        Game game;
        QVERIFY(game.Start(QStringLiteral("3"), questions));
        int wrong = 0;
        for (int q = 0; q < questions; ++q) {
            // A wrong tap leaves the same page up, so all wrong taps of this round and the right
            // one after them fall on one word.
            for (int w = 0; w < wrongBefore[q]; ++w) {
                game.Answer(false);
                ++wrong;
            }
            game.Answer(true);
        }
        QCOMPARE(game.state(), PagesScreen::STATE_SHOWING_RESULTS);
        QCOMPARE(game.results()->accuracy, unsigned(accuracy));
        QVERIFY(game.results()->missedSome);
        QCOMPARE(game.Query("SELECT nRightAnswers FROM QuizResults"), questions);
        QCOMPARE(game.Query("SELECT nWrongAnswers FROM QuizResults"), wrong);
        // The list gets an entry for each wrong tap, not for each word: three misses on one word
        // make three entries.
        QCOMPARE(game.screen()->ProblemPagesList().size(), wrong);
    }

    void wrongTwiceThenRightAndTheReplays()
    {
        Game game;
        QVERIFY(game.Start(QStringLiteral("1"), 3));
        PagesScreen* screen = game.screen();
        // First question: wrong, wrong, right.
        const int missed = game.page()->key;
        game.Answer(false);
        QCOMPARE(game.state(), PagesScreen::STATE_WAITING_FOR_ANSWER);
        QCOMPARE(game.page()->key, missed);  // the page stays after a wrong tap
        game.Answer(false);
        game.Answer(true);
        game.Answer(true);
        game.Answer(true);
        QCOMPARE(game.WordCount("nWrongAnswers", missed), 2);
        QCOMPARE(game.WordCount("nRightAnswers", missed), 1);
        // Taps are grouped by question here, so the two misses and the right tap that followed sit
        // together.
        QCOMPARE(screen->Results().ByQuestion().first(), (QList<int>{0, 0, 1}));
        QCOMPARE(screen->ProblemPagesList(), (QList<int>{missed, missed}));
        // Three right taps out of five.
        QCOMPARE(game.results()->accuracy, 60u);
        QCOMPARE(game.ResultsRows(), 1);

        // Problem replay: that word once; no result saved.
        game.app->Navigation().OnClosingScreen_Replay(QuizPhase::QUIZ_PHASE_PROBLEM_QUESTIONS);
        // A replay runs on the same screen object; only its pages and results are set up anew.
        QCOMPARE(game.app->Navigation().GetPagesScreen(), screen);
        QVERIFY(!screen->ResultsDialog());
        QVERIFY(game.RunUntil([&] { return game.state() == PagesScreen::STATE_WAITING_FOR_ANSWER; }));
        // The word is in the problem list twice but gets a single page, so the replay drops
        // duplicates.
        QCOMPARE(screen->PageCount(), 1);
        QCOMPARE(game.meter()->count, 1);
        QCOMPARE(game.page()->key, missed);
        QVERIFY(screen->ProblemPagesList().isEmpty());
        game.Answer(false);  // its own wrong taps make the next problem list
        game.Answer(true);
        QCOMPARE(game.state(), PagesScreen::STATE_SHOWING_RESULTS);
        QCOMPARE(game.ResultsRows(), 1);
        // One right tap out of two. The row count above stays at 1, so this replay left no result
        // behind.
        QCOMPARE(game.results()->accuracy, 50u);
        QCOMPARE(screen->ProblemPagesList(), QList<int>{missed});
        // The two misses of the first game and the one in the replay. Per-word counts grow in a
        // problem replay even though no result row is saved.
        QCOMPARE(game.WordCount("nWrongAnswers", missed), 3);

        // Game replay: all three words again, and its result is saved.
        game.app->Navigation().OnClosingScreen_Replay(QuizPhase::QUIZ_PHASE_ALL_REPEAT);
        QVERIFY(game.RunUntil([&] { return game.state() == PagesScreen::STATE_WAITING_FOR_ANSWER; }));
        QCOMPARE(screen->PageCount(), 3);
        QCOMPARE(screen->Results().Taps(), QList<int>());
        for (int q = 0; q < 3; ++q)
            game.Answer(true);
        QCOMPARE(game.ResultsRows(), 2);
        QCOMPARE(game.results()->accuracy, 100u);
        QVERIFY(screen->ProblemPagesList().isEmpty());
    }

    void tapsOutsideWaitingChangeNothing()
    {
        Game game;
        QVERIFY(game.Start(QStringLiteral("1"), 3));
        PagesScreen* screen = game.screen();
        // Two taps in one frame: the second finds the game no longer waiting.
        game.page()->Tap(false);
        // This tap is stopped by the page's own question to the host. The direct call after it
        // goes round that, so the screen has to refuse it by itself.
        game.page()->Tap(true);
        screen->RightAnswerGiven();  // also straight to the screen
        QCOMPARE(screen->Results().Taps(), QList<int>{0});
        QCOMPARE(screen->CurrentStateName(), PagesScreen::STATE_WRONG_ROBOT_SAYS_WRONG);
        // Within the wrong-answer delay nothing counts.
        game.driver.Advance(17);
        QCOMPARE(screen->CurrentStateName(), PagesScreen::STATE_WRONG_SMALL_DELAY);
        // The state has moved on since the tap but still takes no answers, so this call must leave
        // the tap list as it was.
        screen->WrongAnswerGiven();
        QCOMPARE(screen->Results().Taps(), QList<int>{0});
        QVERIFY(game.RunUntil([&] { return screen->isAnswerAllowed(); }));
        // A right tap: a little over a second until the next page; taps meanwhile do nothing.
        const int first = game.page()->key;
        game.page()->Tap(true);
        // 900 ms is still inside the delay and the 200 ms that follow end it, so the next page has
        // to come between 900 and 1100 ms after the tap.
        game.Run(900);
        screen->WrongAnswerGiven();
        QCOMPARE(game.page()->key, first);
        QCOMPARE(screen->Results().Taps(), (QList<int>{0, 1}));
        game.Run(200);
        QVERIFY(game.page()->key != first);
        QCOMPARE(screen->CurrentStateName(), PagesScreen::STATE_WAITING_FOR_ANSWER);
    }

    void emptyLevelEndsAtOnce()
    {
        Game game;
        // custom1 has no words: no pages, the game ends on its first frame.
        game.app->DataStore().SetLevelKey(QStringLiteral("custom1"));
        // Start() can't be used, as a game without pages never waits for an answer.
        game.app->Navigation().OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
        QVERIFY(game.RunUntil([&] { return game.results() != nullptr; }));
        QCOMPARE(game.screen()->PageCount(), 0);
        // With no taps there is nothing to divide by, and the accuracy is 0.
        QCOMPARE(game.results()->accuracy, 0u);
        QCOMPARE(game.meter()->count, 0);
        // No row in the results log, and no practice of missed words on offer.
        QCOMPARE(game.ResultsRows(), 0);
        QVERIFY(!game.results()->missedSome);
        // The game did start.
        QCOMPARE(game.app->DataStore().GetUsageData().GetTimesPlayed(), 1);
    }

    void quitWithHome_data()
    {
        QTest::addColumn<bool>("duringLastDelay");
        QTest::newRow("mid-game") << false;
        QTest::newRow("during the last answer's delay") << true;
    }
    void quitWithHome()
    {
        QFETCH(bool, duringLastDelay);
        Game game;
        QVERIFY(game.Start(QStringLiteral("1"), 3));
        PagesScreen* screen = game.screen();
        if (duringLastDelay) {
            game.Answer(true);
            game.Answer(true);
            // Tap() and not Answer(), since Answer() would let the delay run out and the game
            // would be over before Home is pressed.
            game.page()->Tap(true);  // the last answer...
            game.Run(300);           // ...and Home within its delay
        }
        screen->onStopGameButtonClicked();
        screen->onStopGameButtonClicked();  // a second press opens no second box
        // A QPointer turns null by itself if the box is deleted, so the test never holds a
        // dangling pointer to it.
        QPointer<StandInDialog> box = static_cast<StandInDialog*>(screen->QuitBox());
        QVERIFY(box);
        QCOMPARE(box->type, QStringLiteral("YESNO"));
        QCOMPARE(box->text, QStringLiteral("Are you sure you want to quit this quiz?"));
        QCOMPARE(game.app->Dialogs().DialogsLayer()->NumChildren(), 1);
        QVERIFY(game.app->Dialogs().DialogShade()->isVisible());
        if (duringLastDelay) {
            // The game goes on and ends; the end of the game takes the box away.
            game.Run(1200);
            // The 300 ms before Home and the 1200 ms since make 1500, past the delay of a little
            // over a second.
            QCOMPARE(game.state(), PagesScreen::STATE_SHOWING_RESULTS);
            QVERIFY(game.results());
            QVERIFY(!screen->QuitBox());
            // The one dialog left is now the results dialog, as the quit box has gone.
            QCOMPARE(game.app->Dialogs().DialogsLayer()->NumChildren(), 1);
            QCOMPARE(game.ResultsRows(), 1);
            // From the results dialog the parent goes home; late calls do nothing.
            game.app->Navigation().OnClosingScreen_NewGame();
            QVERIFY(!game.app->Navigation().GetPagesScreen());
            QCOMPARE(game.app->Dialogs().DialogsLayer()->NumChildren(), 0);
            // With the screen gone, each of these calls must find nothing to act on and must not
            // start or bring back a game.
            game.app->Navigation().OnClosingScreen_NewGame();
            game.app->Navigation().OnClosingScreen_Replay(QuizPhase::QUIZ_PHASE_ALL_REPEAT);
            game.app->Navigation().OnPagesScreen_BackToOpeningScreen();
            QVERIFY(!game.app->Navigation().GetPagesScreen());
            QVERIFY(!game.app->Dialogs().DialogShade()->isVisible());
            // The checks below are for a game given up half way, where no results are ever shown.
            return;
        }
        // The game is not held while the box is up.
        game.page()->Tap(true);
        QCOMPARE(screen->Results().Taps(), QList<int>{1});
        box->Answer(QStringLiteral("YES"));
        QVERIFY(!game.app->Navigation().GetPagesScreen());
        QVERIFY(game.app->CurrentScreen() != screen);
        QCOMPARE(game.app->Dialogs().DialogsLayer()->NumChildren(), 0);
        QVERIFY(!game.app->Dialogs().DialogShade()->isVisible());
        // A game that was quit saves no result, although one answer had been given.
        QCOMPARE(game.ResultsRows(), 0);
        // The tap made while the box was up left a delay pending. Two seconds is longer than that
        // delay, so anything still scheduled by the old game would show itself here.
        game.Run(2000);  // nothing of the old game runs on
        QCOMPARE(game.ResultsRows(), 0);
    }

    void quitAnsweredNoKeepsPlaying()
    {
        Game game;
        QVERIFY(game.Start(QStringLiteral("1"), 3));
        PagesScreen* screen = game.screen();
        screen->onStopGameButtonClicked();
        static_cast<StandInDialog*>(screen->QuitBox())->Answer(QStringLiteral("NO"));
        QCOMPARE(game.app->Navigation().GetPagesScreen(), screen);
        QVERIFY(!screen->QuitBox());
        QVERIFY(!game.app->Dialogs().DialogShade()->isVisible());
        for (int q = 0; q < 3; ++q)
            game.Answer(true);
        QVERIFY(game.results());
    }

    // A word whose sound file is missing is left out once the sounds have
    // settled: the game plays the others, the meter counts them, Home works.
    void aWordWhoseSoundFailsIsLeftOut()
    {
        Game game;
        // This and the two queries below pick the same word by the same order and limit. The
        // change has to be made before Start(), because the sounds are requested as the pages are
        // built.
        QSqlQuery(game.app->GetDB()).exec(
            "UPDATE MediaFiles SET fileName = 'no_such_sound' WHERE fk_questionTable = "
            "(SELECT pk_ID FROM Questions WHERE topic = '1' AND type <> 'decoy' ORDER BY pk_ID LIMIT 1)");
        // The word must be among the three selected, or no page would drop out and the count below
        // would be 3. Five wrong answers on record single it out from the others.
        QSqlQuery(game.app->GetDB()).exec(
            "INSERT INTO WordStats (fk_profile, fk_question, nWrongAnswers) SELECT 1, pk_ID, 5 FROM Questions "
            "WHERE topic = '1' AND type <> 'decoy' ORDER BY pk_ID LIMIT 1");
        const int silentKey = game.Query(
            "SELECT pk_ID FROM Questions WHERE topic = '1' AND type <> 'decoy' ORDER BY pk_ID LIMIT 1");
        QVERIFY(game.Start(QStringLiteral("1"), 3));
        PagesScreen* screen = game.screen();
        QCOMPARE(screen->WordSounds()->GetCacheMissingAssests(), QStringLiteral("*no_such_sound*"));
        // Three words were asked for, and the one without sound has gone. The meter's count has to
        // agree, or it would wait for a question that never comes.
        QCOMPARE(screen->PageCount(), 2);
        QCOMPARE(screen->QuizPageCount(), 2);
        QCOMPARE(game.meter()->count, 2);
        for (int i = 0; i < screen->PageCount(); ++i)
            QVERIFY(static_cast<StandInPage*>(screen->PageAt(i))->key != silentKey);
        screen->OnShakeButton();
        QCOMPARE(game.meter()->shakes, 1);
        screen->onStopGameButtonClicked();
        static_cast<StandInDialog*>(screen->QuitBox())->Answer(QStringLiteral("YES"));
        QVERIFY(!game.app->Navigation().GetPagesScreen());
    }

    void interfaceSoundsNotReady()
    {
        Game game(false);  // the data file has not arrived yet
        // and is held back: arriving between the taps it would let the second start a game.
        QVERIFY(QObject::disconnect(game.app->findChild<DataFileReader*>(), &DataFileReader::Loaded, game.app, nullptr));
        QVERIFY(!game.app->InterfaceSounds());
        // The second round shows that a refused start leaves nothing behind that changes how the
        // next one is handled.
        for (int tap = 1; tap <= 2; ++tap) {
            game.app->DataStore().SetLevelKey(QStringLiteral("1"));
            game.app->Navigation().OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
            QVERIFY(!game.app->Navigation().GetPagesScreen());
            // A refused start is no game played: nothing counted, in memory or on disk.
            QCOMPARE(game.app->DataStore().GetUsageData().GetTimesPlayed(), 0);
            QVERIFY(!game.app->DataStore().GetUsageData().RecentGameSelectedTimestamp());
            QCOMPARE(game.app->DataStore().GetStore()->GetInt(AppDataStore::KEY_RUNS), 0);
            // A second store opened on the same folder reads what is on disk, while the check
            // above asks the store the app holds in memory.
            QCOMPARE(KeyValueStore(BuildConfig::SHARED_OBJECT_NAME, Paths::StorageDir()).GetInt(AppDataStore::KEY_RUNS), 0);
            // The newest child of the layer is the box just opened. Each round closes its own box
            // at the end.
            auto* box = static_cast<StandInDialog*>(game.app->Dialogs().DialogsLayer()->Children().last()->toGraphicsObject());
            QCOMPARE(box->type, QStringLiteral("OK"));
            QCOMPARE(box->text, QStringLiteral("A sound file failed to load.\nPlease try again."));
            game.Run(1000);  // it drops in to the centre
            QCOMPARE(box->pos(), QPointF(160, 240));
            box->Answer(QStringLiteral("OK"));
        }
    }

    void databaseErrorsNeverStopTheGame()
    {
        Game game;
        QVERIFY(game.Start(QStringLiteral("1"), 3));
        // The words table goes away under the game: the counts fail, the game does not.
        QSqlQuery(game.app->GetDB()).exec("ALTER TABLE Questions RENAME TO Questions_gone");
        // One wrong and three right taps give 3 of 4, or 75. The accuracy comes from the taps held
        // by the screen, so it stays correct while the word counts can't be written.
        game.Answer(false);
        for (int q = 0; q < 3; ++q)
            game.Answer(true);
        QCOMPARE(game.state(), PagesScreen::STATE_SHOWING_RESULTS);
        QCOMPARE(game.results()->accuracy, 75u);
        // Gives the table its name back before the game is torn down.
        QSqlQuery(game.app->GetDB()).exec("ALTER TABLE Questions_gone RENAME TO Questions");
    }

    void resizeAndDeactivationMidGame()
    {
        Game game;
        QVERIFY(game.Start(QStringLiteral("1"), 3));
        PagesScreen* screen = game.screen();
        // Moves on to the second question, so that a restart of the game would show up as a
        // different word below.
        game.Answer(true);
        const int key = game.page()->key;
        game.window.resize(768, 1024);
        // Lets the events of the resize be delivered now, before the app is deactivated.
        QCoreApplication::processEvents();
        game.app->OnDeactivate();
        QCOMPARE(game.app->CurrentScreen(), screen);
        QCOMPARE(game.page()->key, key);
        QCOMPARE(screen->CurrentStateName(), PagesScreen::STATE_WAITING_FOR_ANSWER);
        game.Answer(true);
        game.Answer(true);
        QVERIFY(game.results());
        QCOMPARE(game.results()->accuracy, 100u);
    }

    void shakeAndRandomEffect()
    {
        Game game;
        QuizApp::GetApp()->DataStore().GetSettings().SetNquestionsPerGame(3);
        game.app->DataStore().SetLevelKey(QStringLiteral("1"));
        game.app->Navigation().OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
        PagesScreen* screen = game.screen();
        // Before the first question Shake only plays its sound.
        screen->OnShakeButton();
        QVERIFY(game.RunUntil([&] { return screen->isAnswerAllowed(); }));
        screen->OnShakeButton();
        // Two shakes were made but only one is counted, so the early one did not reach the page or
        // the meter.
        QCOMPARE(game.page()->shakes, 1);
        QCOMPARE(game.meter()->shakes, 1);

        // The random effect: first after 5 s, then each period longer by [0, 500) ms.
        QCOMPARE(screen->RandomEffectPeriod(), 5000);
        // A constant 0.5 adds half of 500 ms to each period, so 5000 becomes 5250 and then 5500.
        Random::SetSource([] { return 0.5; });
        game.Run(5000);
        QCOMPARE(game.meter()->randomEffects, 1);
        QCOMPARE(screen->RandomEffectPeriod(), 5250);
        // 5200 ms is just short of the second period of 5250, and the 100 ms after it take the
        // total to 5300 and past it.
        game.Run(5200);
        QCOMPARE(game.meter()->randomEffects, 1);
        game.Run(100);
        QCOMPARE(game.meter()->randomEffects, 2);
        QCOMPARE(screen->RandomEffectPeriod(), 5500);
        // The source belongs to Random and not to this game, so the constant would otherwise carry
        // on into later tests.
        Random::SetSource({});
        // A new game starts the period again.
        game.app->Navigation().OnClosingScreen_Replay(QuizPhase::QUIZ_PHASE_ALL_REPEAT);
        QVERIFY(game.RunUntil([&] { return screen->isAnswerAllowed(); }));
        QCOMPARE(screen->RandomEffectPeriod(), 5000);
    }

    void pagesShuffledOnlyWhenTheDataFileSaysSo_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<bool>("shuffled");
        // Replaces the text with itself, which gives the shipped setting. The last row replaces it
        // with nothing, so the element is missing from the file.
        QTest::newRow("1") << QByteArray("<shuffleQuizPages>1</shuffleQuizPages>") << true;
        QTest::newRow("0") << QByteArray("<shuffleQuizPages>0</shuffleQuizPages>") << false;
        QTest::newRow("absent") << QByteArray() << false;
    }
    void pagesShuffledOnlyWhenTheDataFileSaysSo()
    {
        QFETCH(QByteArray, setting);
        QFETCH(bool, shuffled);
        QTemporaryDir packaged;
        QVERIFY(PackagedWith(packaged, "<shuffleQuizPages>1</shuffleQuizPages>", setting));
        Game game(true, packaged.path());
        // With 15 words a shuffle has practically no chance of giving back the selected order,
        // which is what lets the test compare the two lists.
        QVERIFY(game.Start(QStringLiteral("4"), 15));
        QList<int> played;
        for (int i = 0; i < game.screen()->PageCount(); ++i)
            played.append(game.screen()->PageAt(i)->GetQuestionPrimaryKey());
        // The selection is asked for again after the start. This matches the game's own only
        // because no answer has been given yet that could change the word counts.
        const QList<int> selected = game.app->Data().Quiz().SelectGameWords(Fixtures::PLAYER_1, QStringLiteral("4"), 15).wordIDs;
        QCOMPARE(played.size(), 15);
        QCOMPARE(played != selected, shuffled);
        // Sorted only after the order has been compared. Equal sorted lists show that shuffling
        // neither lost, added nor swapped a word.
        std::sort(played.begin(), played.end());
        QList<int> sorted = selected;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(played, sorted);
    }

    void skinInForce()
    {
        Game game;
        // Set before Start(), as the meter is given its skin when it is built. The index counts
        // from 0, so 1 is the second skin, whose art name ends in 2.
        QuizApp::GetApp()->DataStore().GetSettings().m_skinIndex = 1;
        QVERIFY(game.Start(QStringLiteral("1"), 3));
        QCOMPARE(game.meter()->elementArt, QStringLiteral("ProgressMeterElement_2"));
        QuizApp::GetApp()->DataStore().GetSettings().m_skinIndex = 5;  // out of range: the first skin
        QCOMPARE(game.app->CurrentSkin().m_name, QStringLiteral("skin1"));
        QuizApp::GetApp()->DataStore().GetSettings().m_skinIndex = 0;
    }
};

// The generated .moc file has to be included after the class, because a Q_OBJECT class declared in
// a .cpp file gets its meta-object code from there, and Qt Test finds the private slots to run
// through it.
PELLORIN_TEST_MAIN(TestPagesScreen)
#include "tst_pagesscreen.moc"
