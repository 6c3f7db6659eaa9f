/*
 * Collects microphone blocks into one take. Append drops the quiet lead-in, keeps what follows and
 * counts both towards the limit, so a silent take ends too.
 */
#include "editor/Take.h"
#include <cmath>
#include <cstring>

Take::Take(QObject* parent) : QObject(parent) {}

void Take::Clear()
{
    m_samples.clear();
    m_listened = 0;
    m_bSpeechStarted = false;
    emit Cleared();
}

void Take::Append(const QVector<float>& block)
{
    if (IsLimitReached())
        return;
    // With 132,000 of 132,300 samples listened to, a block of 1,024 has 300 usable.
    const qsizetype usable = std::min<qsizetype>(block.size(), MAX_SAMPLES - m_listened);
    qsizetype first = 0;
    if (!m_bSpeechStarted) {
        // Written as a negation so that a NaN sample counts as quiet.
        while (first < usable && !(std::fabs(block[first]) > SPEECH_THRESHOLD))
            ++first;
        m_bSpeechStarted = first < usable;
    }
    if (m_bSpeechStarted) {
        if (m_samples.capacity() < MAX_SAMPLES)
            m_samples.reserve(MAX_SAMPLES);
        m_samples.append(QVector<float>(block.constBegin() + first, block.constBegin() + usable));
    }
    m_listened += usable;
    if (m_bSpeechStarted && usable > first)
        emit SamplesKept();
    if (IsLimitReached())
        emit LimitReached();
}

QByteArray Take::Bytes() const
{
    return QByteArray(reinterpret_cast<const char*>(m_samples.constData()),
                      m_samples.size() * qsizetype(sizeof(float)));
}
