/*
 * Converts the frame count to milliseconds and reads a clock that system time changes do not move.
 */
#include "platform/audio/PlaybackChannel.h"
#include "platform/audio/AudioFormat.h"
#include <chrono>

double PlaybackChannel::PositionMs() const { return AudioFormat::FramesToMs(m_frames); }

long long PlaybackChannel::SteadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
