// Screenshot scenarios of a question page: waiting for the first tap, answers
// flying in, a right and a wrong answer, and the two game backgrounds.
#include "data/QuizQueries.h"
#include "game/AnswerAbstract.h"
#include "game/GlowingStar.h"
#include "game/IPageHost.h"
#include "game/Page.h"
#include "game/Puzzle_Pellorin.h"
#include "game/QuizBackgrounds.h"
#include "game/WrongAnswerSearch.h"
#include "platform/Random.h"
#include "app/QuizApp.h"
#include "shots/ShotScenarios.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEasingCurve>

namespace {
// Puts a single question page, or a bare game background, on screen with no game running.
// WaitForData processes events until the app's XML data is there or 3 s have passed; ShowPage then
// selects a word, builds a page on a host of its own and shows it. The scenarios steer the page's
// puzzle directly: they bring the answers in, check chosen ones or place them in mid-flight. If
// the level yields no words, ShowPage returns null, PuzzleOf and Choice pass that on, and the
// scenario does nothing more.
void WaitForData(QuizApp& app)
{
    QElapsedTimer t;
    t.start();
    while (!app.XMLdata() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The game screen's part for a page on its own: the shipped defaults and the
// real wrong-answer search over the app's database; it plays no sounds.
class ShotPageHost : public IPageHost
{
public:
    ShotPageHost(QuizApp& app, const QString& levelKey) : m_app(app), m_levelKey(levelKey) {}
    Layout& GetLayout() const override { return m_app.GetLayout(); }
    QString DefaultPageType() const override { return QStringLiteral("quizX"); }
    QString DefaultBkgName() const override { return QuizBkg2::NAME; }
    QString DefaultQuizType() const override { return QStringLiteral("MC"); }
    int DefaultNanswers() const override { return 4; }
    QString DefaultAnswerClassName() const override { return QStringLiteral("Answer1Line"); }
    bool AutoplayQuestionSound() const override { return false; }
    QList<AnswerInfo> GetExtraWrongAnswers(int quizLayout, const QList<AnswerInfo>& exclusion, int count,
                                           const QString& type, const QString& firstLetter) override
    {
        return WrongAnswerSearch(m_app.GetDB(), m_levelKey)
            .GetExtraWrongAnswers(quizLayout, exclusion, count, type, firstLetter);
    }
    void RequestSound(const QString&) override {}
    void PlaySoundByName(const QString&) override {}
    bool isAnswerAllowed() const override { return true; }
    // No game stands behind the page, so there is no score or meter to update after an answer.
    void RightAnswerGiven() override {}
    void WrongAnswerGiven() override {}

private:
    // Held by reference, so the app must outlive the host and its page.
    QuizApp& m_app;
    QString m_levelKey;
};

// A displayed page for the word of the level's selection at `pick`, on `bkg`.
// The host lives as long as the page.
Page* ShowPage(QuizApp& app, const QString& levelKey, int pick, const QString& bkg = QString())
{
    WaitForData(app);
    // Seeded before the words are selected and the page is built, so that draws from Random in
    // either start from the same state in every run.
    Random::Seed(20261224);
    const QList<PageVirtualXMLdata> records = app.Data().Quiz().SelectGameWords(app.DataStore().CurrentProfileId(), levelKey, 15).pages;
    if (records.isEmpty())
        return nullptr;
    // The pick wraps round a short selection: pick 5 of 3 records takes index 2. The check for an
    // empty list must stay ahead of this, as the modulo would otherwise divide by zero.
    PageVirtualXMLdata record = records.at(pick % records.size());
    record.m_bkgName = bkg;
    auto* host = new ShotPageHost(app, levelKey);
    auto* page = new Page(*host, record, 0, 0);
    // The page keeps using the host it was given by reference, so the host may go only after it.
    // QObject emits destroyed from its own destructor, when the destructor body of Page has
    // already run.
    QObject::connect(page, &QObject::destroyed, [host] { delete host; });
    app.Dialogs().ActiveViewLayer()->AddChild(page);
    page->Init();
    page->Show();
    return page;
}

// Null for a null page as well as for a puzzle of another class, so callers need just one check.
Puzzle_Pellorin* PuzzleOf(Page* page) { return page ? dynamic_cast<Puzzle_Pellorin*>(page->GetPuzzle()) : nullptr; }

// Returns the first answer whose match with the correct text equals `right`: with false, the first
// one whose text differs. Null if there is no puzzle or no such answer.
AnswerAbstract* Choice(Page* page, bool right)
{
    Puzzle_Pellorin* puzzle = PuzzleOf(page);
    if (!puzzle)
        return nullptr;
    for (AnswerAbstract* a : puzzle->Answers())
        if ((a->GetText() == puzzle->CorrectAnswerText()) == right)
            return a;
    return nullptr;
}
}  // namespace

PELLORIN_SHOT("game_page_waiting")
{
    if (Puzzle_Pellorin* puzzle = PuzzleOf(ShowPage(app, "1", 2)))
        puzzle->AnimateAllAnswersIN(Puzzle_Pellorin::ANIMATE_ANSWERS_INIT_POS_TOP);
}

PELLORIN_SHOT("game_page_flying_in")
{
    // One frame of a fly-in from the sides, a little under halfway.
    Puzzle_Pellorin* puzzle = PuzzleOf(ShowPage(app, "2", 4));
    if (!puzzle)
        return;
    puzzle->AnimateAllAnswersIN(Puzzle_Pellorin::ANIMATE_ANSWERS_INIT_POS_SIDES);
    QList<QPointF> starts;
    // Read straight after the animation is set up and before it is stopped, as these positions
    // serve as the starting points below.
    for (AnswerAbstract* a : puzzle->Answers())
        starts << a->pos();
    // Stopped first, so that a running animation does not move the answers away from where the
    // loop puts them.
    puzzle->StopAnimations();
    // OutCubic at 0.3 of the time gives 1 - 0.7^3 = 0.657, so the answers have covered about two
    // thirds of their way.
    const double progress = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(0.3);
    for (int i = 0; i < puzzle->Answers().size(); ++i) {
        AnswerAbstract* a = puzzle->Answers().at(i);
        // Moves along the straight line from start to resting place: from x 0 to x 100 the answer
        // stands at 65.7.
        a->setPos(starts[i] + (a->GetMainPosition() - starts[i]) * progress);
    }
}

PELLORIN_SHOT("game_page_right")
{
    Page* page = ShowPage(app, "3", 1);
    if (Puzzle_Pellorin* puzzle = PuzzleOf(page)) {
        puzzle->AnimateAllAnswersIN(Puzzle_Pellorin::ANIMATE_ANSWERS_NONE);
        // The wrong answer is checked before the right one, so the picture shows the page after a
        // miss and then a hit.
        if (AnswerAbstract* wrong = Choice(page, false))
            puzzle->CheckAnswer(wrong);
        if (AnswerAbstract* right = Choice(page, true))
            puzzle->CheckAnswer(right);
    }
}

PELLORIN_SHOT("game_page_wrong")
{
    Page* page = ShowPage(app, "1", 5);
    if (Puzzle_Pellorin* puzzle = PuzzleOf(page)) {
        puzzle->AnimateAllAnswersIN(Puzzle_Pellorin::ANIMATE_ANSWERS_NONE);
        if (AnswerAbstract* wrong = Choice(page, false))
            puzzle->CheckAnswer(wrong);
    }
}

PELLORIN_SHOT("game_page_QuizBkg3")
{
    if (Puzzle_Pellorin* puzzle = PuzzleOf(ShowPage(app, "4", 3, QuizBkg3::NAME)))
        puzzle->AnimateAllAnswersIN(Puzzle_Pellorin::ANIMATE_ANSWERS_INIT_POS_CENTER);
}

PELLORIN_SHOT("game_background_QuizBkg2")
{
    WaitForData(app);
    auto* background = new QuizBkg2;
    background->Init(app.GetLayout());
    background->setPos(app.GetLayout().center().x(), 0);
    app.Dialogs().ActiveViewLayer()->AddChild(background);
    // Glowing stars, out of step with each other.
    const QSizeF screen = app.GetLayout().size();
    const double scale = app.GetLayout().GetMainScale(false);
    for (int i = 0; i < 3; ++i) {
        auto* star = new GlowingStar;
        // Star i is run ahead by 25 * i frames: 0, 25 and 50.
        for (int f = 0; f < 25 * i; ++f)
            star->AdvanceFrame();
        // Sizes grow by 1.2, 1.5 and 1.8 times the main scale; the middle star sits lower, at 0.53
        // of the height instead of 0.45.
        star->SetScale(scale * (1.2 + 0.3 * i));
        star->setPos(screen.width() * (0.25 + 0.25 * i), screen.height() * (0.45 + 0.08 * (i % 2)));
        app.Dialogs().ActiveViewLayer()->AddChild(star);
    }
}

PELLORIN_SHOT("game_background_QuizBkg3")
{
    WaitForData(app);
    auto* background = new QuizBkg3;
    background->Init(app.GetLayout());
    background->setPos(app.GetLayout().center().x(), 0);
    app.Dialogs().ActiveViewLayer()->AddChild(background);
}
