#pragma once

// A stream of frames produced on demand (interleaved stereo float, 44,100 Hz).
// The output asks from its own thread, the UI thread.
class FrameSource
{
public:
    virtual ~FrameSource() = default;
    // Writes up to maxFrames frames to out and returns how many; 0 ends the stream.
    virtual long long ReadFrames(float* out, long long maxFrames) = 0;
};
