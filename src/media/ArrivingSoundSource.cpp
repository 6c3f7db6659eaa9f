/*
 * Fills requests with silence until a sound is set, then with that sound from its first frame, and
 * returns 0 once it is used up or has failed.
 */
#include "media/ArrivingSoundSource.h"
#include "platform/audio/AudioFormat.h"
#include <algorithm>

long long ArrivingSoundSource::ReadFrames(float* out, long long maxFrames)
{
    if (m_failed)
        return 0;
    const long long n = m_sound ? std::min(maxFrames, m_sound->Frames() - m_next) : std::min(maxFrames, WAIT_FRAMES);
    if (n <= 0)
        return 0;
    // Zeros are the silence while waiting and the base the sound is mixed into.
    std::fill(out, out + n * AudioFormat::CHANNELS, 0.0f);
    if (m_sound) {
        m_sound->MixInto(out, m_next, n);
        m_next += n;
    }
    return n;
}
