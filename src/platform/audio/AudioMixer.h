#pragma once
#include "platform/audio/DecodedSound.h"
#include "platform/audio/FrameSource.h"
#include "platform/audio/PlaybackChannel.h"
#include <memory>
#include <vector>

// Sums any number of playbacks, decoded sounds and streams alike, into one
// stereo float signal. Knows nothing of devices: an output pulls from Mix().
class AudioMixer
{
public:
    // The most frames a stream is asked for at a time.
    static constexpr long long STREAM_REQUEST_FRAMES = 8192;

    PlaybackChannelPtr AddSound(DecodedSoundPtr sound);
    // The source is asked for its first frames at once, so an empty stream
    // completes without waiting for the output.
    PlaybackChannelPtr AddStream(std::shared_ptr<FrameSource> source);

    bool IsIdle() const { return m_voices.empty(); }

    // Writes `frames` frames: the sum of every playback, clamped to [-1, 1].
    // Playbacks that run out are dropped and report completion from the event loop.
    void Mix(float* out, long long frames);

private:
    struct Voice
    {
        PlaybackChannelPtr channel;
        DecodedSoundPtr sound;                // a decoded sound, or
        std::shared_ptr<FrameSource> source;  // a stream, with its frames not yet mixed:
        std::vector<float> pending;
        long long pendingFrames = 0;
        long long pendingPos = 0;
        bool sourceEnded = false;
    };
    static bool Refill(Voice& voice);
    static bool MixVoice(Voice& voice, float* out, long long frames); // true when played out
    static void ReportFinished(const PlaybackChannelPtr& channel);

    std::vector<Voice> m_voices;
};
