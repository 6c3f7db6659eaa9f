#pragma once
#include <QByteArray>
#include <QVector>

// Turns mono float samples (full scale +-1.0) into a complete RIFF/WAVE file
// in memory: PCM, one channel, 16 bits per sample.
class WavWriter
{
public:
    static constexpr int HEADER_BYTES = 44;
    static constexpr int DEFAULT_SAMPLE_RATE = 44100;

    static QByteArray FromFloat(const QVector<float>& mono, int sampleRate = DEFAULT_SAMPLE_RATE);
    // One sample, rounded and clipped to the 16-bit range.
    static qint16 ToPcm16(float sample);

    // The parts of a 16-bit PCM WAV stream the encoder needs; valid is false
    // for anything else (other encodings, sizes, truncated headers).
    struct Info
    {
        bool valid = false;
        int channels = 0;
        int sampleRate = 0;
        int dataOffset = 0;
        int dataBytes = 0;
    };
    static Info Parse(const QByteArray& wav);
};
