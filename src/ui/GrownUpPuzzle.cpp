/*
 * Draws digit questions and judges taps one at a time, with m_progress as the index of the next
 * digit due. NewQuestion must come before the first Tap, since with no digits a tap counts as a
 * failure. A wrong tap draws the next question itself; after a pass or a lock the old one stays
 * until NewQuestion is called.
 */
#include "ui/GrownUpPuzzle.h"
#include "platform/Clock.h"
#include "ui/Utils.h"
#include <QStringList>

QString GrownUpPuzzle::NumberWord(int digit)
{
    static const char* const WORDS[KEYS] = {"zero", "one", "two",   "three", "four",
                                            "five", "six", "seven", "eight", "nine"};
    return digit >= 0 && digit < KEYS ? QString::fromLatin1(WORDS[digit]) : QString();
}

QString GrownUpPuzzle::Wording(const QList<int>& digits)
{
    QStringList words;
    for (int digit : digits)
        words << NumberWord(digit);
    return words.join(QStringLiteral(", "));
}

const GrownUpPuzzle::Question& GrownUpPuzzle::NewQuestion()
{
    const QList<int> previous = m_question.digits;
    QList<int> digits;
    do {
        QList<int> all;
        for (int d = 0; d < KEYS; ++d)
            all << d;
        // Cutting four from a shuffle of ten distinct digits rules out repeats within a question.
        digits = Utils::shuffleArray(all).mid(0, DIGITS);
    } while (digits == previous);
    QList<int> keys;
    for (int d = 0; d < KEYS; ++d)
        keys << d;
    m_question.digits = digits;
    m_question.keys = Utils::shuffleArray(keys);
    m_progress = 0;
    return m_question;
}

GrownUpPuzzle::Answer GrownUpPuzzle::Tap(int digit)
{
    if (IsLocked())
        return Answer::Locked;
    if (m_progress < m_question.digits.size() && digit == m_question.digits[m_progress]) {
        if (++m_progress < m_question.digits.size())
            return Answer::Next;
        m_failures = 0;
        m_progress = 0;
        return Answer::Passed;
    }
    // Failures one and two answer Wrong; the third clears both counts, so counting starts at zero
    // once the lock ends.
    if (++m_failures >= TRIES) {
        m_failures = 0;
        m_progress = 0;
        m_lockedUntil = Clock::NowMs() + LOCK_MS;
        return Answer::Locked;
    }
    NewQuestion();
    return Answer::Wrong;
}

// A deadline that has passed unlocks by itself; nothing has to reset it.
bool GrownUpPuzzle::IsLocked() const { return m_lockedUntil >= 0 && Clock::NowMs() < m_lockedUntil; }

qint64 GrownUpPuzzle::LockRemainingMs() const { return IsLocked() ? m_lockedUntil - Clock::NowMs() : 0; }
