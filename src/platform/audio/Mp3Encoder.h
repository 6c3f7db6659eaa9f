#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class WorkerLink;

// Encodes a 16-bit PCM WAV stream to MP3 with LAME on a worker thread (the
// thread pool), one chunk of samples at a time, so the thread that starts it
// is never held by the encoding. Reports Progress after every chunk and
// Finished once, on the starting thread; a cancelled or destroyed encoder
// reports nothing more (its worker stops at the next chunk).
class Mp3Encoder : public QObject
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_KBPS = 64;
    // Samples per channel encoded between two progress reports (a quarter
    // of a second at 44,100 a second).
    static constexpr int CHUNK_SAMPLES = 11025;

    explicit Mp3Encoder(QObject* parent = nullptr);
    ~Mp3Encoder() override;

    // Starts encoding; a running job is cancelled first. A stream that is not
    // 16-bit PCM WAV finishes with ok false (reported from the event loop,
    // never from inside Start).
    void Start(const QByteArray& wav, int kbps = DEFAULT_KBPS);
    void Cancel();
    bool IsRunning() const { return m_bRunning; }
    // The encoded MP3 once Finished(true) was reported.
    QByteArray Bytes() const { return m_mp3; }
    int PercentDone() const { return m_percent; }

    // Figures for benchmarks: the longest time the encoder held the starting
    // thread in one go (starting, or taking a report in), and the number of
    // chunk reports taken in.
    qint64 LongestSliceNs() const { return m_longestSliceNs; }
    int SliceCount() const { return m_slices; }

    // The whole stream encoded at once (tools and benchmarks; blocks).
    static QByteArray EncodeNow(const QByteArray& wav, int kbps = DEFAULT_KBPS, QString* error = nullptr);

    // Mono float samples (full scale +-1.0) encoded as they are, with no
    // WAV stream in between, chunk by chunk; after each chunk
    // `chunkDone(percent)` is called, and false from it stops the encoding
    // (empty bytes, `error` says so). Blocks: for worker threads.
    static QByteArray EncodeSamples(const float* samples, qsizetype count, int sampleRate, int kbps,
                                    const std::function<bool(int percent)>& chunkDone, QString* error = nullptr);

signals:
    void Progress(int percent);
    void Finished(bool ok, QString error);

private:
    void OnChunk(int percent);
    void OnDone(const QByteArray& mp3, const QString& error);
    void NoteSlice(qint64 ns);

    std::shared_ptr<WorkerLink> m_link;
    QByteArray m_mp3;
    bool m_bRunning = false;
    int m_percent = 0;
    qint64 m_longestSliceNs = 0;
    int m_slices = 0;
};
