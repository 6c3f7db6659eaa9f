#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <vector>

// A fully decoded sound at 44,100 Hz: one channel (a mono file) or two,
// kept as 16-bit samples. The mixer widens it to stereo float as it plays,
// so a mono sound costs a quarter of what stereo float would.
// Immutable once made, so any number of playbacks and threads may share it.
class DecodedSound
{
public:
    // Interleaved stereo float frames (values outside -1..1 are clipped).
    explicit DecodedSound(const std::vector<float>& interleavedStereo);
    // Interleaved 16-bit frames of `channels` (1 or 2) channels.
    DecodedSound(std::vector<qint16> interleaved, int channels);

    long long Frames() const { return m_frames; }
    int Channels() const { return m_channels; }
    double LengthMs() const;
    // One sample as float; channel 0 is the left, 1 the right (a mono sound
    // plays the same on both).
    float Sample(long long frame, int channel) const
    {
        return ToFloat(m_samples[size_t(frame * m_channels + (m_channels > 1 ? channel : 0))]);
    }
    // Adds `frames` stereo float frames from `startFrame` on into `out`.
    void MixInto(float* out, long long startFrame, long long frames) const;

    // Up to `frames` frames from `startFrame` on, as raw interleaved stereo
    // float bytes (the form the waveform display reads).
    QByteArray Extract(long long startFrame, long long frames) const;

    static float ToFloat(qint16 s) { return float(s) * (1.0f / 32768.0f); }

private:
    std::vector<qint16> m_samples;
    int m_channels;
    long long m_frames;
};

using DecodedSoundPtr = std::shared_ptr<const DecodedSound>;
