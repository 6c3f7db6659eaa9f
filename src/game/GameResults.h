#pragma once
#include <QList>

// The taps of one game: every tap in order (1 right, 0 wrong) and, per
// question, that question's taps in order.
class GameResults
{
public:
    void Clear();
    // Adds a tap of the question with that index (0 and up).
    void Record(int questionIndex, bool right);

    int RightCount() const;
    int WrongCount() const;
    // 100 x right / (right + wrong) rounded up; 0 with no taps.
    int Accuracy() const;

    const QList<int>& Taps() const { return m_taps; }
    const QList<QList<int>>& ByQuestion() const { return m_byQuestion; }

private:
    QList<int> m_taps;
    QList<QList<int>> m_byQuestion;
};
