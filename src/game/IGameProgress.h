#pragma once
#include <QList>

// What the progress meter reads from the game that feeds it: for each question
// played so far, its taps in order (1 right, 0 wrong), and the index of the
// question now up (-1 before the first).
class IGameProgress
{
public:
    virtual ~IGameProgress() = default;
    virtual const QList<QList<int>>& ResultsByQuestion() const = 0;
    virtual int QuestionCounter() const = 0;
};
