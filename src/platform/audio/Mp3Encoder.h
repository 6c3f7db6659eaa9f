#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QTimer;
struct lame_global_struct;

// Encodes a 16-bit PCM WAV stream to MP3 with LAME, in slices on the UI
// thread: a zero-interval timer runs one slice per turn of the event loop,
// each slice encoding until its time budget is spent, so no frame waits long.
// Reports Progress after every slice and Finished once; a cancelled or
// destroyed encoder reports nothing more.
class Mp3Encoder : public QObject
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_KBPS = 64;
    // Work per slice: stop encoding once this much time has passed in the slice.
    static constexpr int SLICE_BUDGET_US = 1000;
    // Samples handed to LAME per call inside a slice (one MP3 frame).
    static constexpr int SAMPLES_PER_CALL = 1152;

    explicit Mp3Encoder(QObject* parent = nullptr);
    ~Mp3Encoder() override;

    // Starts encoding; a running job is cancelled first. A stream that is not
    // 16-bit PCM WAV finishes with ok false (reported from the event loop,
    // never from inside Start).
    void Start(const QByteArray& wav, int kbps = DEFAULT_KBPS);
    void Cancel();
    bool IsRunning() const;
    // The encoded MP3 once Finished(true) was reported.
    QByteArray Bytes() const { return m_mp3; }
    int PercentDone() const { return m_percent; }

    // Figures for benchmarks: the longest slice so far and the slice count.
    qint64 LongestSliceNs() const { return m_longestSliceNs; }
    int SliceCount() const { return m_slices; }

    // The whole stream encoded in one call (tools and benchmarks; blocks).
    static QByteArray EncodeNow(const QByteArray& wav, int kbps = DEFAULT_KBPS, QString* error = nullptr);

signals:
    void Progress(int percent);
    void Finished(bool ok, QString error);

private:
    void RunSlice();
    void Fail(const QString& error);
    void Release();

    QTimer* m_timer;
    lame_global_struct* m_lame = nullptr;
    QByteArray m_wav;
    QByteArray m_mp3;
    QString m_pendingError;
    int m_channels = 1;
    int m_dataOffset = 0;
    int m_totalSamples = 0; // per channel
    int m_doneSamples = 0;
    int m_percent = 0;
    qint64 m_longestSliceNs = 0;
    int m_slices = 0;
    int m_job = 0; // bumped by Start and Cancel, so a stale slice stays silent
};
