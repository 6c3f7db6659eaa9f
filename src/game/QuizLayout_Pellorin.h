#pragma once
#include <QPointF>
#include <QSizeF>
#include <QString>

class Layout;

// Where a listening puzzle puts its play button and its answers: the answers
// in equal steps down the quiz area (the top part of the screen), the play
// button in their middle with equal gaps above and below it.
class QuizLayout_Pellorin
{
public:
    static inline const QString LAYOUT_NAME = QStringLiteral("iPhone_pure_sound_question_1");
    static inline const QString PLAY_BUTTON_ART = QStringLiteral("PlayAudioButton3");

    // Measures one instance of the question art (or the play button when the
    // question art has no width) and of the answer art at the screen's scale.
    QuizLayout_Pellorin(const Layout& layout, const QString& layoutName, double quizAreaHeight,
                        const QString& questionClassName, const QString& answersClassName, int nAnswers);

    QString Name() const { return m_name; }
    double QuizAreaHeight() const { return m_quizAreaHeight; }
    QSizeF QuestionSize() const { return m_questionSize; }
    QSizeF AnswerSize() const { return m_answerSize; }
    double AnswerStepY() const { return m_answerStepY; }
    // Anchors, before the puzzle's shift.
    QPointF QuestionAnchor() const { return m_questionAnchor; }
    QPointF PlayButtonAnchor() const { return m_playButtonAnchor; }
    QPointF AnswerSlot(int i) const;

private:
    QString m_name;
    double m_quizAreaHeight;
    int m_nAnswers;
    double m_centerX;
    QSizeF m_questionSize;
    QSizeF m_answerSize;
    double m_answerStepY = 0;
    QPointF m_questionAnchor;
    QPointF m_playButtonAnchor;
};
