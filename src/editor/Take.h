#pragma once
#include <QByteArray>
#include <QObject>
#include <QVector>

// The take being recorded: microphone blocks appended as they arrive, with
// the silence before the first loud sample left out and the recording time
// capped. Mono 32-bit float at 44,100 samples per second.
class Take : public QObject
{
    Q_OBJECT
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int RECORDING_TIME_MAX = 3000; // ms of listening per take
    static constexpr int MAX_SAMPLES = SAMPLE_RATE * RECORDING_TIME_MAX / 1000;
    // A sample louder than this (magnitude, full scale 1.0) starts the speech.
    static constexpr float SPEECH_THRESHOLD = 0.01f;

    explicit Take(QObject* parent = nullptr);

    // Drops every sample and starts listening again.
    void Clear();
    // Appends a block. Until the speech starts, quiet samples are dropped; the
    // first loud sample and everything after it are kept. Once 3 s of samples
    // have been listened to (kept or dropped), the rest is ignored and
    // LimitReached is emitted, once.
    void Append(const QVector<float>& block);

    bool IsSpeechStarted() const { return m_bSpeechStarted; }
    bool IsLimitReached() const { return m_listened >= MAX_SAMPLES; }
    // Nothing kept: nothing to play, show or save.
    bool IsEmpty() const { return m_samples.isEmpty(); }
    int SampleCount() const { return int(m_samples.size()); }
    const QVector<float>& Samples() const { return m_samples; }
    // Samples kept, as ms; 0 for an empty take.
    double DurationMs() const { return m_samples.size() * 1000.0 / SAMPLE_RATE; }
    // Samples listened to since Clear (kept or dropped), as ms.
    double ListenedMs() const { return m_listened * 1000.0 / SAMPLE_RATE; }
    // The kept samples as raw float bytes (the form the player and waveform read).
    QByteArray Bytes() const;

signals:
    void LimitReached();
    // Samples were kept (Append) or all were dropped (Clear).
    void SamplesKept();
    void Cleared();

private:
    QVector<float> m_samples;
    qsizetype m_listened = 0;
    bool m_bSpeechStarted = false;
};
