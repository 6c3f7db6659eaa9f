/*
 * Keeps samples as 16-bit and widens them to stereo float on demand. MixInto adds to what the
 * buffer holds, so sounds can overlap in it; Extract gets plain samples by mixing into zeros.
 */
#include "platform/audio/DecodedSound.h"
#include "platform/audio/AudioFormat.h"
#include <algorithm>
#include <cmath>

namespace {
std::vector<qint16> ToPcm(const std::vector<float>& samples)
{
    std::vector<qint16> pcm(samples.size() - samples.size() % 2);
    // 0.5 becomes 16384, while 1.0 gives 32768 and is held at 32767.
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = qint16(std::clamp(std::lround(samples[i] * 32768.0f), -32768L, 32767L));
    return pcm;
}
}

DecodedSound::DecodedSound(const std::vector<float>& interleavedStereo)
    : DecodedSound(ToPcm(interleavedStereo), 2)
{
}

DecodedSound::DecodedSound(std::vector<qint16> interleaved, int channels)
    : m_samples(std::move(interleaved))
    , m_channels(channels == 1 ? 1 : 2)
{
    m_samples.resize(m_samples.size() - m_samples.size() % size_t(m_channels));
    m_frames = (long long)(m_samples.size() / size_t(m_channels));
}

double DecodedSound::LengthMs() const { return AudioFormat::FramesToMs(m_frames); }

void DecodedSound::MixInto(float* out, long long startFrame, long long frames) const
{
    // No range is checked here: the caller keeps startFrame + frames within Frames(), as the mixer
    // and Extract do.
    const qint16* from = m_samples.data() + startFrame * m_channels;
    if (m_channels == 1) {
        for (long long i = 0; i < frames; ++i) {
            const float s = ToFloat(from[i]);
            out[2 * i] += s;
            out[2 * i + 1] += s;
        }
    } else {
        for (long long i = 0; i < 2 * frames; ++i)
            out[i] += ToFloat(from[i]);
    }
}

QByteArray DecodedSound::Extract(long long startFrame, long long frames) const
{
    // The start is clamped first, so the remainder is never negative: of 100 frames, 50 from 90 on
    // give 10, and a start of 200 gives none.
    startFrame = std::clamp(startFrame, 0LL, m_frames);
    frames = std::clamp(frames, 0LL, m_frames - startFrame);
    std::vector<float> stereo(size_t(frames * 2), 0.0f);
    MixInto(stereo.data(), startFrame, frames);
    return QByteArray(reinterpret_cast<const char*>(stereo.data()), qsizetype(frames * AudioFormat::BYTES_PER_FRAME));
}
