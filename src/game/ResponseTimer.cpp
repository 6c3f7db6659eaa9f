/*
 * Works out when a question became answerable from the times the caller passes in, and counts a
 * response from that moment; QuestionShown must precede WordPlayed, since it clears the word's
 * state.
 */
#include "game/ResponseTimer.h"
#include <algorithm>

void ResponseTimer::QuestionShown(qint64 nowMs, qint64 flyInMs)
{
    m_shownAtMs = nowMs;
    m_answersStillAtMs = nowMs + std::max<qint64>(0, flyInMs);
    m_wordEndsAtMs = nowMs;
    m_bWordPlayed = false;
}

void ResponseTimer::WordPlayed(qint64 nowMs, qint64 lengthMs)
{
    if (m_bWordPlayed)
        return;
    m_bWordPlayed = true;
    m_wordEndsAtMs = nowMs + std::max<qint64>(0, lengthMs);
}

// Shown at 1000 with a 500 ms fly-in, word at 1200 lasting 900: ready at 2100, so a tap at 2600
// took 500.
qint64 ResponseTimer::ReadyAtMs() const { return std::max(m_answersStillAtMs, m_wordEndsAtMs); }

int ResponseTimer::ResponseMs(qint64 tapMs) const { return int(std::max<qint64>(0, tapMs - ReadyAtMs())); }
