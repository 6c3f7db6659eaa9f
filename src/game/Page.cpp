/*
 * Builds one question from its record and gets it ready for the screen. The constructor fills
 * empty fields from the host's defaults, gathers and shuffles the answer choices and hands them to
 * the puzzle, all while the page is hidden. Init adds the background later, either from
 * PrepareAhead in idle frames or when the page is displayed, and Show makes the page visible.
 * Sounds and the question whether a tap counts go through the host.
 */
#include "game/Page.h"
#include "game/IGameBackground.h"
#include "game/AnswerAbstract.h"
#include "game/IPageHost.h"
#include "game/Puzzle_Pellorin.h"
#include "game/QuizLayout_Pellorin.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "ui/Layout.h"
#include "ui/Utils.h"

namespace {
QString Or(const QString& value, const QString& fallback) { return value.isEmpty() ? fallback : value; }

bool HasTextAmongFirst(const QList<AnswerInfo>& answers, const QString& text, int n)
{
    for (int i = 0; i < n && i < answers.size(); ++i)
        if (answers.at(i).m_text == text)
            return true;
    return false;
}
}  // namespace

// The letter case is read once here, so a page keeps the case it was built with even if the
// setting changes later.
Page::Page(IPageHost& screen, const PageVirtualXMLdata& record, int index, int quizOrdinal, QGraphicsItem* parent)
    : Node(parent), m_pView(screen), m_layout(screen.GetLayout()), m_name(record.m_name),
      m_type(Or(record.m_type, screen.DefaultPageType())), m_quizType(Or(record.m_quizType, screen.DefaultQuizType())),
      m_nAnswers(record.m_nAnswers > 0 ? record.m_nAnswers : screen.DefaultNanswers()),
      m_answersClassName(Or(record.m_answersClassName, screen.DefaultAnswerClassName())), m_index(index),
      m_quizOrdinal(quizOrdinal), m_questionID(record.m_ID), m_bkgName(Or(record.m_bkgName, screen.DefaultBkgName())),
      m_textCase(screen.AnswerTextCase())
{
    setVisible(false);
    if (IsQuizPage())
        InitPageQuizData(record);
    m_questionAnsweredScreen = ArtLibrary::Create(ANSWERED_SCREEN_ART);
    if (m_questionAnsweredScreen) {
        if (auto* clip = qobject_cast<ArtClip*>(m_questionAnsweredScreen))
            clip->GoToFrame(QStringLiteral("idle"));
        m_questionAnsweredScreen->setPos(m_layout.center());
        AddChild(m_questionAnsweredScreen);
    }
}

Page::~Page() = default;

void Page::InitPageQuizData(const PageVirtualXMLdata& record)
{
    const int quizLayout = record.m_quizLayout;
    // Answers of layout 0 get an empty sound ID, which RequestSound ignores, so no sound is loaded
    // for them.
    const bool answersHaveSound = quizLayout != QUIZ_LAYOUT_0;
    for (const AnswerInfo& wrong : record.GetWrongAnswersArray()) {
        m_answers.append(AnswerInfo(wrong.m_text, answersHaveSound ? wrong.m_soundID : QString()));
        m_pView.RequestSound(m_answers.last().m_soundID);
    }
    const AnswerInfo right(record.m_answerText, answersHaveSound ? record.m_answerSound : QString());
    m_answers.append(right);
    m_pView.RequestSound(right.m_soundID);

    Puzzle_Pellorin* puzzle = nullptr;
    // Another quiz type leaves m_puzzle null, which is why the later uses of it are guarded.
    if (m_quizType == QUIZ_TYPE_MC) {
        puzzle = new Puzzle_Pellorin(this, QUIZ_TYPE_MC, QuizLayout_Pellorin::LAYOUT_NAME, record.m_questionClassName,
                                     m_answersClassName);
        m_puzzle = puzzle;
    }
    // An empty field leaves the puzzle's own setting alone; a filled one turns the feedback on
    // unless it is "no".
    if (m_puzzle && !record.m_colorFeedback.isEmpty())
        m_puzzle->SetColorFeedback(record.m_colorFeedback != QLatin1String("no"));
    if (m_puzzle)
        m_puzzle->SetCorrectAnswerText(right.m_text);

    // Wrong answers: first words with the right word's first letter, then any.
    if (m_answers.size() < m_nAnswers)
        m_answers += m_pView.GetExtraWrongAnswers(quizLayout, m_answers, m_nAnswers - int(m_answers.size()),
                                                  record.m_grammaticalType, right.m_text.left(1));
    // The choices found so far are passed as the exclusion list. With 4 wanted and just the right
    // word at hand, the first search is asked for 3; if it finds 1, this one is asked for 2.
    if (m_answers.size() < m_nAnswers)
        m_answers += m_pView.GetExtraWrongAnswers(quizLayout, m_answers, m_nAnswers - int(m_answers.size()),
                                                  record.m_grammaticalType);

    // Random order; the right answer must be among the choices that are kept.
    m_answers = Utils::shuffleArray(m_answers);
    int shuffles = 1;
    // With 6 choices and 4 to keep, the list is shuffled again while the right text stands in
    // place 5 or 6. MAX_SHUFFLES keeps the loop finite.
    while (m_answers.size() > m_nAnswers && !HasTextAmongFirst(m_answers, right.m_text, m_nAnswers)
           && shuffles < MAX_SHUFFLES) {
        m_answers = Utils::shuffleArray(m_answers);
        ++shuffles;
    }
    if (m_answers.size() > m_nAnswers)
        m_answers.resize(m_nAnswers);

    if (m_puzzle) {
        m_puzzle->SetQuestionData(record.m_questionText, record.m_questionSound, record.m_questionImage,
                                  record.m_questionImageFrame, record.m_questionImageVars);
        m_pView.RequestSound(record.m_questionSound);
        m_puzzle->InitQuestion();
        m_puzzle->InitAnswers(m_answers);
    }
}

void Page::Init()
{
    // May be called more than once: PrepareAhead and the display of the page both lead here, and
    // the second call finds the background in place.
    if (m_background)
        return;
    m_background = ArtLibrary::Create(m_bkgName);
    if (!m_background)
        return;
    if (auto* background = dynamic_cast<IGameBackground*>(m_background))
        background->Init(m_layout);
    const QSizeF screen = m_layout.size();
    // The background draws from -(width / 2) to width / 2, so its origin belongs at the middle of
    // the screen.
    m_background->setPos(screen.width() / 2, 0);
    m_background->SetDisplayedWidth(screen.width());
    m_background->SetDisplayedHeight(screen.height());
    // Listed before the background becomes a child, so that first() is the lowest of the page's
    // own items and not the background itself.
    const QList<QGraphicsItem*> children = childItems();
    m_background->setParentItem(this);
    if (!children.isEmpty())
        m_background->stackBefore(children.first());
}

void Page::Show()
{
    if (m_pView.AutoplayQuestionSound() && m_puzzle)
        m_pView.PlaySoundByName(m_puzzle->GetQuestionSoundID());
    // Words not fitted ahead are fitted while the page is hidden: fitting
    // a shown button would draw it twice.
    if (const auto* puzzle = dynamic_cast<const Puzzle_Pellorin*>(m_puzzle))
        for (AnswerAbstract* answer : puzzle->Answers())
            answer->FitTextNow();
    setVisible(true);
}

bool Page::PrepareAhead()
{
    const auto* puzzle = dynamic_cast<const Puzzle_Pellorin*>(m_puzzle);
    const QList<AnswerAbstract*> answers = puzzle ? puzzle->Answers() : QList<AnswerAbstract*>();
    // One answer's picture a call (an answer with nothing to make costs nothing).
    while (m_prepared < answers.size())
        if (answers.at(m_prepared++)->PrepareComposite())
            return true;
    // m_prepared counts the answers looked at and then goes one past their number to mark this
    // last step as done. With 4 answers it ends at 5, and further calls just return false. A page
    // without a puzzle comes here on its first call.
    if (m_prepared == answers.size()) {
        ++m_prepared;
        Init();
        ArtClip::PrerenderAllAsync(this);
        PrepareFeedbackLooks();
    }
    return false;
}

void Page::PrepareFeedbackLooks()
{
    // One set serves every button of that size, for the whole game.
    if (const auto* puzzle = dynamic_cast<const Puzzle_Pellorin*>(m_puzzle))
        for (AnswerAbstract* answer : puzzle->Answers())
            for (const QString& look : {AnswerAbstract::STATE_RIGHT, AnswerAbstract::STATE_WRONG, AnswerAbstract::STATE_PRESSED})
                answer->PrerenderFrameAsync(look);
}

bool Page::IsAnswerAllowed() const { return m_pView.isAnswerAllowed(); }

void Page::PlaySoundByName(const QString& soundID) { m_pView.PlaySoundByName(soundID); }

int Page::AnswerTextCase() const { return m_textCase; }

void Page::ShakeIt()
{
    if (m_puzzle)
        m_puzzle->ShakeIt();
}
