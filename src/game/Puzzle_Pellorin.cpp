/*
 * Builds one question on a page, moves its answer buttons and judges the taps. The texts and the
 * sound come first (SetCorrectAnswerText, SetQuestionData), then InitQuestion and InitAnswers
 * create the art at the places the quiz layout gives, then AnimateAllAnswersIN flies the buttons
 * in. Each button's main position is the shared state behind the motions: the fly-in and the shake
 * both tween towards it, and the shake first swaps these positions between buttons. A tap runs
 * through onAnswerPress to CheckAnswer, which tells the game screen and then sets the button's
 * look.
 */
#include "game/Puzzle_Pellorin.h"
#include "game/AnswerAbstract.h"
#include "game/IPageHost.h"
#include "game/Page.h"
#include "platform/ArtButton.h"
#include "platform/ArtLibrary.h"
#include "ui/Layout.h"
#include "ui/Settings.h"
#include "ui/Utils.h"
#include <algorithm>

const QList<Ease>& Puzzle_Pellorin::AnswerTweenEasings()
{
    // PickEasing takes its upper limit from the size of this list, so an added entry joins the
    // draw without further changes.
    static const QList<Ease> easings = {Ease::BounceInOut, Ease::SineInOut, Ease::ExpoInOut, Ease::CircOut,
                                        Ease::CubicOut};
    return easings;
}

Puzzle_Pellorin::Puzzle_Pellorin(Page* page, const QString& type, const QString& layoutName,
                                 const QString& questionClassName, const QString& answersClassName)
    : QObject(page), m_pPage(page), m_pPagesScreen(page->GetPagesScreen()), m_layout(m_pPagesScreen.GetLayout()),
      m_type(type), m_questionClassName(questionClassName.isEmpty() ? DEFAULT_QUESTION_CLASS : questionClassName),
      m_answersClassName(answersClassName.isEmpty() ? DEFAULT_ANSWER_CLASS : answersClassName)
{
    // With a screen 800 high the shift is 10. The area is then the smaller of 571 and the meter's
    // limit less 20: a limit of 560 gives 540, and as everything is placed 10 lower, four answers
    // end at 550.
    const double screenHeight = m_layout.size().height();
    m_quizShift = QPointF(0, screenHeight / 80);
    // The top 1/1.4 of the screen, or less where the meter reaches higher
    // (wide screens, whose panel is taller for their height): the answers
    // end a shift's height above the meter.
    const double quizAreaHeight =
        std::min(screenHeight / 1.4, m_pPagesScreen.QuizAreaBottom() - 2 * m_quizShift.y());
    m_quizLayout = std::make_unique<QuizLayout_Pellorin>(m_layout, layoutName, quizAreaHeight,
                                                         m_questionClassName, m_answersClassName,
                                                         page->NAnswers());
}

Puzzle_Pellorin::~Puzzle_Pellorin() = default;

QString Puzzle_Pellorin::ModifyText(const QString& text, int textCase)
{
    // Only the exact text "I" is exempt; a longer text that contains it follows the option.
    if (text == QLatin1String("I"))
        return text;
    switch (textCase) {
    case Settings::CASE_UPPER:
        return text.toUpper();
    case Settings::CASE_LOWER:
        return text.toLower();
    default:
        return text;
    }
}

void Puzzle_Pellorin::SetCorrectAnswerText(const QString& text)
{
    // The same case rule as for the buttons in InitAnswers. CheckAnswer compares the two texts
    // exactly, so changing the case on one side only would make right answers count as wrong.
    m_correctAnswerText = ModifyText(text, m_pPage->AnswerTextCase());
}

void Puzzle_Pellorin::SetQuestionData(const QString& questionText, const QString& soundID, const QString& imagePath,
                                      const QString&, const QString& imageVars)
{
    // Must run before InitQuestion, which creates the play button only if there is a sound ID. The
    // fourth argument, the image frame, is not used.
    m_questionText = questionText;
    m_questionSoundID = soundID;
    m_imagePath = imagePath;
    m_imageVars = imageVars;
}

void Puzzle_Pellorin::InitQuestion()
{
    // Unknown art leaves m_question null; the fly-in then takes the layout's anchor as its centre.
    m_question = ArtLibrary::Create(m_questionClassName);
    if (m_question) {
        m_layout.AdjustToScale(m_question);
        m_question->setPos(m_quizLayout->QuestionAnchor() + m_quizShift);
        m_pPage->AddChild(m_question);
    }
    if (!m_questionSoundID.isEmpty()) {
        m_playButton = new ArtButton(QuizLayout_Pellorin::PLAY_BUTTON_ART, QString(), 1.08);
        m_layout.AdjustToScale(m_playButton);
        m_playButton->setPos(m_quizLayout->PlayButtonAnchor() + m_quizShift);
        m_playButton->SetCached(true);
        // The ID is read at the moment of the press, so the button plays whatever SetQuestionData
        // stored last.
        connect(m_playButton, &ArtButton::Pressed, this, [this] { m_pPage->PlaySoundByName(m_questionSoundID); });
        m_pPage->AddChild(m_playButton);
    }
}

void Puzzle_Pellorin::InitAnswers(const QList<AnswerInfo>& answers)
{
    const int textCase = m_pPage->AnswerTextCase();
    for (int i = 0; i < answers.size(); ++i) {
        auto* answer = new AnswerAbstract(m_answersClassName);
        // The index serves as the button's ID, which later decides the side it flies in from, and
        // also as its slot in the layout.
        answer->Init(m_answersClassName, i);
        // Fitted when the page is prepared ahead or shown, not while the
        // game's pages are built (GamePreparation has fitted the level's
        // words in idle time where it could).
        answer->SetTextFittedLater(ModifyText(answers.at(i).m_text, textCase));
        answer->SetScale(m_layout.GetMainScale());
        answer->SetMainPosition(m_quizLayout->AnswerSlot(i) + m_quizShift);
        connect(answer, &AnswerAbstract::Pressed, this, &Puzzle_Pellorin::onAnswerPress);
        m_pPage->AddChild(answer);
        m_answers.append(answer);
    }
}

Ease Puzzle_Pellorin::PickEasing()
{
    const QList<Ease>& easings = AnswerTweenEasings();
    m_lastEasing = easings.at(Utils::QuizRandomFromRange(0, int(easings.size()) - 1));
    return m_lastEasing;
}

void Puzzle_Pellorin::TweenToMainPositions(Ease ease)
{
    for (AnswerAbstract* answer : m_answers) {
        const QPointF to = answer->GetMainPosition();
        // Tracked so that StopAnimations can halt them when the page is left.
        m_tweens.Track(Tween::To(answer, {{"x", to.x()}, {"y", to.y()}}, ANSWER_TWEEN_SECONDS, ease));
    }
}

void Puzzle_Pellorin::AnimateAllAnswersIN(int pattern)
{
    // A negative pattern means a random one from 0 to 3. This draw comes before the one for the
    // easing, and swapping them would change the outcome of a repeatable random sequence.
    if (pattern < 0)
        pattern = Utils::QuizRandomFromRange(0, ANIMATE_ANSWERS_INIT_POSSITIONS_TOTAL_N - 1);
    m_lastPattern = pattern;
    const Ease ease = PickEasing();
    const double screenWidth = m_layout.size().width();
    const QPointF centre = m_question ? m_question->pos() : m_quizLayout->QuestionAnchor() + m_quizShift;
    for (AnswerAbstract* answer : m_answers) {
        const QPointF main = answer->GetMainPosition();
        // For the sides pattern, a button 200 wide on a screen 1000 wide starts with its centre at
        // -100 (even ID) or 1100 (odd ID), just outside the screen.
        const double halfWidth = answer->DisplayedWidth() / 2;
        QPointF start = main;
        switch (pattern) {
        case ANIMATE_ANSWERS_INIT_POS_TOP:
            start = QPointF(main.x(), 0);
            break;
        case ANIMATE_ANSWERS_INIT_POS_SIDES:
            start = QPointF(answer->GetID() % 2 == 0 ? -halfWidth : screenWidth + halfWidth, main.y());
            break;
        case ANIMATE_ANSWERS_INIT_POS_CENTER:
            start = centre;
            break;
        default:
            break;
        }
        // With ANIMATE_ANSWERS_NONE the start equals the main position, so the tween below runs
        // without visible movement.
        answer->setPos(start);
    }
    TweenToMainPositions(ease);
}

void Puzzle_Pellorin::onAnswerPress(AnswerAbstract* answer)
{
    // Both the page and the button itself must allow the tap. CheckAnswer does not test this, so a
    // direct caller has to.
    if (!m_pPage->IsAnswerAllowed() || !answer->IsAnswerActive())
        return;
    CheckAnswer(answer);
}

bool Puzzle_Pellorin::CheckAnswer(IPuzzleAnswer* answer)
{
    // Set before the game screen is told, so GetLastAnswerPressed already gives this button while
    // the report is handled. It is null if the answer is not a Node.
    m_lastAnswerPressed = dynamic_cast<Node*>(answer);
    // Judged by text and not by button, so two buttons with the same word would both be right.
    const bool right = answer->GetText() == m_correctAnswerText;
    if (right)
        m_pPagesScreen.RightAnswerGiven();
    else
        m_pPagesScreen.WrongAnswerGiven();
    if (m_bColorFeedback)
        answer->SetState(right ? AnswerAbstract::STATE_RIGHT : AnswerAbstract::STATE_WRONG);
    else
        answer->SetState(AnswerAbstract::STATE_PRESSED);
    return right;
}

Node* Puzzle_Pellorin::GetLastAnswerPressed() const { return m_lastAnswerPressed; }

void Puzzle_Pellorin::ShakeIt(int)
{
    // The highest valid index, since the random range includes both ends. Without answers it is -1
    // and there is nothing to draw from.
    const int last = int(m_answers.size()) - 1;
    if (last < 0)
        return;
    for (int k = 0; k < SHAKE_SWAPS; ++k) {
        AnswerAbstract* a = m_answers.at(Utils::QuizRandomFromRange(0, last));
        AnswerAbstract* b = m_answers.at(Utils::QuizRandomFromRange(0, last));
        // Swapping keeps the set of places intact, so no two buttons end up on the same slot.
        // Drawing the same button twice changes nothing.
        const QPointF place = a->GetMainPosition();
        a->SetMainPosition(b->GetMainPosition());
        b->SetMainPosition(place);
    }
    TweenToMainPositions(PickEasing());
}
