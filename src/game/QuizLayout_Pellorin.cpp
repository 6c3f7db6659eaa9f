/*
 * Works out where the question, the play button and the answers go, from measured art sizes and
 * the height available. Two answers stand above the question and the rest below.
 */
#include "game/QuizLayout_Pellorin.h"
#include "platform/ArtLibrary.h"
#include "platform/Node.h"
#include "ui/Layout.h"
#include <memory>

namespace {
// Displayed size of one instance of the art at the screen's scale; empty for unknown art.
QSizeF MeasuredSize(const Layout& layout, const QString& artName)
{
    // Created only to be measured, and deleted on return.
    std::unique_ptr<Node> art(ArtLibrary::Create(artName));
    if (!art)
        return {};
    layout.AdjustToScale(art.get());
    return QSizeF(art->DisplayedWidth(), art->DisplayedHeight());
}
}  // namespace

QuizLayout_Pellorin::QuizLayout_Pellorin(const Layout& layout, const QString& layoutName, double quizAreaHeight,
                                         const QString& questionClassName, const QString& answersClassName,
                                         int nAnswers)
    : m_name(layoutName), m_quizAreaHeight(quizAreaHeight), m_nAnswers(qMax(1, nAnswers)),
      m_centerX(layout.center().x())
{
    m_questionSize = MeasuredSize(layout, questionClassName);
    // Question art without a width gives way to the play button's size.
    if (m_questionSize.width() <= 0)
        m_questionSize = MeasuredSize(layout, PLAY_BUTTON_ART);
    m_answerSize = MeasuredSize(layout, answersClassName);
    // With an area of 540, a question 140 high and four answers, the step is 100 and the
    // question's centre lies at 270.
    m_answerStepY = (m_quizAreaHeight - m_questionSize.height()) / m_nAnswers;
    m_questionAnchor = QPointF(m_centerX, 2 * m_answerStepY + m_questionSize.height() / 2);
    m_playButtonAnchor = m_questionAnchor;
}

QPointF QuizLayout_Pellorin::AnswerSlot(int i) const
{
    // Continuing with answers 80 high, the centres are 40, 140, 400 and 500: slots from 2 on skip
    // the question, and the last ends at 540.
    double y = m_answerSize.height() / 2 + m_answerStepY * i;
    if (i > 1)
        y += m_answerStepY - m_answerSize.height() + m_questionSize.height();
    return QPointF(m_centerX, y);
}
