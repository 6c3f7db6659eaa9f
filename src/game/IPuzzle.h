#pragma once
#include "data/AnswerInfo.h"
#include <QList>
#include <QString>

class IPuzzleAnswer;
class Node;

// The interactive content of a question page: shows the question and the
// answer choices, judges taps and reports them to the game screen.
class IPuzzle
{
public:
    virtual ~IPuzzle() = default;

    // Judges a tap on an answer button; true when it is the right answer.
    virtual bool CheckAnswer(IPuzzleAnswer* answer) = 0;
    // Moves the answers to other places (the argument is not used).
    virtual void ShakeIt(int n = -1) = 0;
    // The button tapped last, or null before the first tap.
    virtual Node* GetLastAnswerPressed() const = 0;
    // Flies the answers to their places; -1 picks a pattern at random.
    virtual void AnimateAllAnswersIN(int pattern = -1) = 0;
    virtual QString GetQuestionSoundID() const = 0;
    virtual void SetColorFeedback(bool on) = 0;
    virtual void SetCorrectAnswerText(const QString& text) = 0;
    virtual void SetQuestionData(const QString& questionText, const QString& soundID, const QString& imagePath,
                                 const QString& imageFrame, const QString& imageVars) = 0;
    virtual void InitQuestion() = 0;
    virtual void InitAnswers(const QList<AnswerInfo>& answers) = 0;
};
