#pragma once

// The one sample format of the audio layer: every decoded sound, every
// stream and the output are 44,100 Hz, two channels, 32-bit float, interleaved.
namespace AudioFormat {
constexpr int SAMPLE_RATE = 44100;
constexpr int CHANNELS = 2;
constexpr int BYTES_PER_FRAME = CHANNELS * int(sizeof(float));

constexpr double FramesToMs(long long frames) { return frames * 1000.0 / SAMPLE_RATE; }
}
