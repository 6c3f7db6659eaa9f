#pragma once
#include <QByteArray>
#include <QtGlobal>

struct lame_global_struct;

// One MP3 encoding fed piece by piece: LAME is set up when the stream is
// made (so a stream made ahead spares that step later), samples are added in
// pieces of any size, and Finish flushes and returns the whole stream, its
// first frame holding the encoder delay and padding. The pieces' sizes do
// not change the bytes. Not thread-safe: one thread at a time.
class Mp3Stream
{
public:
    // `expectedSamples` per channel sizes the output buffer up front; more
    // samples may still be added (the buffer grows).
    Mp3Stream(int channels, int sampleRate, int kbps, qsizetype expectedSamples = 0);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    // False when LAME could not be set up.
    bool IsOpen() const { return m_lame != nullptr; }
    // `samples` per channel, interleaved when stereo. False when the encoder failed.
    bool Add(const qint16* pcm, int samples);
    // Mono float samples, full scale +-1.0, handed to LAME as they are (its
    // float path is also quicker than its 16-bit one).
    bool Add(const float* mono, int samples);
    qsizetype SamplesAdded() const { return m_added; }
    // The finished stream; empty when the encoder failed. Once only.
    QByteArray Finish();

private:
    unsigned char* At();
    int Room() const;
    void MakeRoom(qsizetype samples);
    bool Took(int bytes);

    lame_global_struct* m_lame;
    int m_channels;
    QByteArray m_out;
    qsizetype m_used = 0;
    qsizetype m_added = 0;
};
