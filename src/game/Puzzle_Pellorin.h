#pragma once
#include "game/IPuzzle.h"
#include "game/QuizLayout_Pellorin.h"
#include "platform/Tween.h"
#include <QObject>
#include <QPointF>
#include <memory>

class AnswerAbstract;
class ArtButton;
class IPageHost;
class Layout;
class Node;
class Page;

// The listening puzzle: a play button that speaks the word, with the answer
// buttons two above and two below it. It flies the answers in, judges taps,
// reports them to the game screen and shows the feedback on the tapped button.
// Its art goes onto the page.
class Puzzle_Pellorin : public QObject, public IPuzzle
{
    Q_OBJECT
public:
    // Fly-in patterns.
    static constexpr int ANIMATE_ANSWERS_INIT_POS_TOP = 0;
    static constexpr int ANIMATE_ANSWERS_INIT_POS_SIDES = 1;
    static constexpr int ANIMATE_ANSWERS_INIT_POS_CENTER = 2;
    static constexpr int ANIMATE_ANSWERS_NONE = 3;
    static constexpr int ANIMATE_ANSWERS_INIT_POSSITIONS_TOTAL_N = 4;
    static constexpr double ANSWER_TWEEN_SECONDS = 0.5;
    static constexpr int SHAKE_SWAPS = 10;
    static inline const QString DEFAULT_QUESTION_CLASS = QStringLiteral("QuestionInvisible");
    static inline const QString DEFAULT_ANSWER_CLASS = QStringLiteral("Answer");
    // The answer tweens' easings, in the order the random pick indexes them.
    static const QList<Ease>& AnswerTweenEasings();

    Puzzle_Pellorin(Page* page, const QString& type, const QString& layoutName, const QString& questionClassName,
                    const QString& answersClassName);
    ~Puzzle_Pellorin() override;

    // IPuzzle
    bool CheckAnswer(IPuzzleAnswer* answer) override;
    void ShakeIt(int n = -1) override;
    Node* GetLastAnswerPressed() const override;
    void AnimateAllAnswersIN(int pattern = -1) override;
    QString GetQuestionSoundID() const override { return m_questionSoundID; }
    void SetColorFeedback(bool on) override { m_bColorFeedback = on; }
    void SetCorrectAnswerText(const QString& text) override;
    void SetQuestionData(const QString& questionText, const QString& soundID, const QString& imagePath,
                         const QString& imageFrame, const QString& imageVars) override;
    void InitQuestion() override;
    void InitAnswers(const QList<AnswerInfo>& answers) override;

    // Stops the fly-in or shake where it is (the page is being left).
    void StopAnimations() { m_tweens.StopAll(); }

    // The letter-case rule: "I" stays as it is; otherwise upper, lower or unchanged by the option.
    static QString ModifyText(const QString& text, int textCase);

    bool ColorFeedback() const { return m_bColorFeedback; }
    QString CorrectAnswerText() const { return m_correctAnswerText; }
    const QList<AnswerAbstract*>& Answers() const { return m_answers; }
    const QuizLayout_Pellorin& QuizLayout() const { return *m_quizLayout; }
    QPointF QuizShift() const { return m_quizShift; }
    Node* Question() const { return m_question; }
    ArtButton* PlayButton() const { return m_playButton; }
    // The pattern and easing of the last fly-in or shake (tests, scenarios).
    int LastPattern() const { return m_lastPattern; }
    Ease LastEasing() const { return m_lastEasing; }

private:
    void onAnswerPress(AnswerAbstract* answer);
    Ease PickEasing();
    void TweenToMainPositions(Ease ease);

    Page* m_pPage;
    IPageHost& m_pPagesScreen;
    const Layout& m_layout;
    QString m_type;
    QString m_questionClassName;
    QString m_answersClassName;
    QString m_questionText;
    QString m_questionSoundID;
    QString m_imagePath;
    QString m_imageVars;
    QString m_correctAnswerText;
    bool m_bColorFeedback = true;
    std::unique_ptr<QuizLayout_Pellorin> m_quizLayout;
    QPointF m_quizShift;
    QList<AnswerAbstract*> m_answers;
    Node* m_lastAnswerPressed = nullptr;
    Node* m_question = nullptr;
    ArtButton* m_playButton = nullptr;
    int m_lastPattern = -1;
    Ease m_lastEasing = Ease::Linear;
    TweenTracker m_tweens;
};
