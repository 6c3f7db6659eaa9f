#pragma once
#include <QtGlobal>

// How long the child took to answer a question. The clock starts when the
// question can really be read: the later of "the word finished playing" and
// "the answers finished flying in". A tap before that moment took 0 ms. The
// word replayed by its play button does not move the start: needing to hear
// it again is part of the time taken.
class ResponseTimer
{
public:
    // A question is up at `nowMs`; its answers fly in for `flyInMs`.
    void QuestionShown(qint64 nowMs, qint64 flyInMs);
    // The question's word started playing at `nowMs` and lasts `lengthMs`
    // (the first playing after QuestionShown only).
    void WordPlayed(qint64 nowMs, qint64 lengthMs);

    qint64 ShownAtMs() const { return m_shownAtMs; }
    qint64 ReadyAtMs() const;
    int ResponseMs(qint64 tapMs) const;

private:
    qint64 m_shownAtMs = 0;
    qint64 m_answersStillAtMs = 0;
    qint64 m_wordEndsAtMs = 0;
    bool m_bWordPlayed = false;
};
