#include "platform/audio/DecodedSound.h"
#include "platform/audio/AudioFormat.h"
#include <algorithm>

DecodedSound::DecodedSound(std::vector<float> interleavedStereo)
    : m_samples(std::move(interleavedStereo))
{
    m_samples.resize(m_samples.size() - m_samples.size() % AudioFormat::CHANNELS);
    m_frames = (long long)(m_samples.size() / AudioFormat::CHANNELS);
}

double DecodedSound::LengthMs() const { return AudioFormat::FramesToMs(m_frames); }

QByteArray DecodedSound::Extract(long long startFrame, long long frames) const
{
    startFrame = std::clamp(startFrame, 0LL, m_frames);
    frames = std::clamp(frames, 0LL, m_frames - startFrame);
    return QByteArray(reinterpret_cast<const char*>(Data() + startFrame * AudioFormat::CHANNELS),
                      qsizetype(frames * AudioFormat::BYTES_PER_FRAME));
}
