#pragma once
#include <QList>
#include <QString>

// The grown-up check's question and rule, apart from the box that shows it.
//
// A question is four different digits written as words ("seven, two, nine,
// four") over the ten digit keys in a shuffled order: a reading adult taps
// them in about three seconds, a child who cannot read passes only by luck.
// The taps must follow the question; a wrong tap fails the try and a new
// question follows. Three failed tries in a row lock the check for LOCK_MS on
// the app's clock; a pass, or the end of a lock, starts the count again.
// Failures are counted across openings of the box, so closing it and asking
// again does not buy more tries. No question is the same as the one before it.
//
// Random taps pass a try once in 10^4 and an attempt (up to the lock) about
// three times in 10^4, well under one in 500.
class GrownUpPuzzle
{
public:
    static constexpr int DIGITS = 4;
    static constexpr int KEYS = 10;
    static constexpr int TRIES = 3;
    static constexpr qint64 LOCK_MS = 30000;

    enum class Answer {
        Next,    // the right digit, more to come
        Passed,  // the last digit: the check is passed
        Wrong,   // a wrong digit: a new question is up
        Locked,  // the third failure in a row, or a tap while locked
    };

    struct Question
    {
        QList<int> digits;  // what to tap, in order
        QList<int> keys;    // the ten digits in the order the keys show them
        bool operator==(const Question& other) const { return digits == other.digits; }
    };

    // "zero" to "nine".
    static QString NumberWord(int digit);
    // The digits as words, comma separated.
    static QString Wording(const QList<int>& digits);

    // A new question, never the one before it, over freshly shuffled keys.
    // The right taps so far are forgotten; the failures are not.
    const Question& NewQuestion();
    const Question& Current() const { return m_question; }
    // How many digits of the present question have been tapped right.
    int Progress() const { return m_progress; }
    int FailuresInRow() const { return m_failures; }

    Answer Tap(int digit);

    bool IsLocked() const;
    qint64 LockRemainingMs() const;

private:
    Question m_question;
    int m_progress = 0;
    int m_failures = 0;
    qint64 m_lockedUntil = -1;
};
