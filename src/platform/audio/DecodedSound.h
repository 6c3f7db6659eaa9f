#pragma once
#include <QByteArray>
#include <memory>
#include <vector>

// A fully decoded sound: interleaved stereo float frames at 44,100 Hz.
// Immutable once made, so any number of playbacks and threads may share it.
class DecodedSound
{
public:
    explicit DecodedSound(std::vector<float> interleavedStereo);

    long long Frames() const { return m_frames; }
    double LengthMs() const;
    // Left, right, left, right ... (Frames() x 2 values).
    const float* Data() const { return m_samples.data(); }

    // Up to `frames` frames from `startFrame` on, as raw interleaved float bytes
    // (the form the waveform display reads).
    QByteArray Extract(long long startFrame, long long frames) const;

private:
    std::vector<float> m_samples;
    long long m_frames;
};

using DecodedSoundPtr = std::shared_ptr<const DecodedSound>;
