/*
 * Plays a mono recording by wrapping it in a new source for each Play and handing that to the
 * streaming output. The source keeps its own read position, so each playback starts at the first
 * sample.
 */
#include "media/ByteArraySoundPlayer.h"
#include "platform/audio/AudioOutput.h"
#include <algorithm>
#include <cstring>

long long RecordingFrameSource::ReadFrames(float* out, long long maxFrames)
{
    const qsizetype total = m_recording.size() / qsizetype(sizeof(float));
    // With 10,000 samples and large requests this gives 8,192, then 1,808, then 0, which ends the
    // stream.
    const long long n = std::min({maxFrames, MAX_SAMPLES_PER_REQUEST, (long long)(total - m_nextSample)});
    const char* bytes = m_recording.constData() + m_nextSample * qsizetype(sizeof(float));
    for (long long i = 0; i < n; ++i) {
        float sample;
        // Copied bytewise, since the byte array need not be aligned for floats.
        std::memcpy(&sample, bytes + i * qsizetype(sizeof(float)), sizeof(float));
        out[2 * i] = sample;
        out[2 * i + 1] = sample;
    }
    m_nextSample += qsizetype(std::max(n, 0LL));
    return std::max(n, 0LL);
}

ByteArraySoundPlayer::ByteArraySoundPlayer(const QByteArray& recording, QObject* parent)
    : QObject(parent)
    , m_recording(recording)
{
}

void ByteArraySoundPlayer::Play()
{
    // Stopped first, or the old playback would sound over the new one.
    if (m_channel)
        m_channel->Stop();
    m_channel = AudioOutput::Instance().PlayStream(std::make_shared<RecordingFrameSource>(m_recording));
}
