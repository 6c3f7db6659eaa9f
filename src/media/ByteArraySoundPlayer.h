#pragma once
#include "platform/audio/FrameSource.h"
#include "platform/audio/PlaybackChannel.h"
#include <QByteArray>
#include <QObject>

// Reads a mono recording (32-bit float samples at 44,100 per second) from its
// start as stereo frames, each sample going to both channels.
class RecordingFrameSource : public FrameSource
{
public:
    static constexpr long long MAX_SAMPLES_PER_REQUEST = 8192;

    explicit RecordingFrameSource(const QByteArray& recording) : m_recording(recording) {}
    long long ReadFrames(float* out, long long maxFrames) override;

private:
    QByteArray m_recording;
    qsizetype m_nextSample = 0;
};

// Plays a microphone recording held in memory through the streaming output.
class ByteArraySoundPlayer : public QObject
{
    Q_OBJECT
public:
    // The recording is shared with the caller, not copied.
    explicit ByteArraySoundPlayer(const QByteArray& recording, QObject* parent = nullptr);

    // Plays the recording from its first sample; a playback of this player still
    // running is stopped.
    void Play();
    // The channel of the last Play(); null before the first.
    PlaybackChannelPtr GetSoundChannel() const { return m_channel; }

private:
    QByteArray m_recording;
    PlaybackChannelPtr m_channel;
};
