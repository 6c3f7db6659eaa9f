#pragma once
#include <QObject>
#include <QVector>
#include <memory>

class AudioInputStream;

// A source of microphone samples: mono 32-bit float at 44,100 per second,
// delivered in blocks on the UI thread. Screens hold one through this
// interface so tests can feed a synthetic word instead of a device.
class IMicrophoneSource : public QObject
{
    Q_OBJECT
public:
    static constexpr int SAMPLE_RATE = 44100;

    explicit IMicrophoneSource(QObject* parent = nullptr) : QObject(parent) {}

    // Starts delivering samples; false when the input could not be opened.
    virtual bool Start() = 0;
    // Stops delivering and releases the device; safe to call when stopped.
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
    // Input gain, 0 (muted) ... 1 (full); out-of-range values are clamped.
    virtual void SetGain(qreal gain) = 0;
    virtual qreal Gain() const = 0;
    // Delivers at once what the input has heard but not delivered yet (a
    // device hands samples over in periods), so that a take ending now keeps
    // its last words.
    virtual void Flush() {}

    // Peak magnitude x 100 (0 ... 100) of the last delivered block; 0 before
    // the first block and after Stop.
    int ActivityLevel() const { return m_activityLevel; }

    // Whether the system lists any audio input (none without the audio module).
    static bool IsAnyPresent();
    // Whether the app may record. Desktops grant it; a phone build asks here.
    static bool IsPermissionGranted();
    // Asks for the permission when the platform needs it; no effect on desktops.
    static void RequestPermission();

signals:
    void SamplesReady(QVector<float> monoSamples);

protected:
    // Records the block's activity level and emits SamplesReady.
    void Deliver(QVector<float> monoSamples);
    void ResetActivity() { m_activityLevel = 0; }

private:
    int m_activityLevel = 0;
};

// The platform's default microphone, opened through the audio module
// (AudioModule): 44,100 Hz mono float, gain through the input's volume. It
// does not start without the module.
class QtMicrophone : public IMicrophoneSource
{
    Q_OBJECT
public:
    explicit QtMicrophone(QObject* parent = nullptr);
    ~QtMicrophone() override;

    bool Start() override;
    void Stop() override;
    bool IsActive() const override;
    void SetGain(qreal gain) override;
    qreal Gain() const override { return m_gain; }
    void Flush() override { OnReadyRead(); }

private:
    void OnReadyRead();

    std::unique_ptr<AudioInputStream> m_input;
    qreal m_gain = 0.8;
    QByteArray m_partial; // bytes of an incomplete sample between reads
};
