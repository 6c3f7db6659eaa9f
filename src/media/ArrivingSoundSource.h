#pragma once
#include "platform/audio/DecodedSound.h"
#include "platform/audio/FrameSource.h"

// A playback of a sound still being decoded: silence in short requests
// until the samples arrive, then the sound from its start; a failed decode
// ends the stream. Everything runs on the UI thread, as the output does.
class ArrivingSoundSource : public FrameSource
{
public:
    // Frames of silence handed out per request while waiting (about 1.5 ms),
    // so that the sound starts within a request of its arrival.
    static constexpr long long WAIT_FRAMES = 64;

    void Arrive(DecodedSoundPtr sound) { m_sound = std::move(sound); }
    void Fail() { m_failed = true; }
    bool HasArrived() const { return m_sound != nullptr; }

    long long ReadFrames(float* out, long long maxFrames) override;

private:
    DecodedSoundPtr m_sound;
    long long m_next = 0;
    bool m_failed = false;
};
