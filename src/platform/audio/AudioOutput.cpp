#include "platform/audio/AudioOutput.h"
#include "platform/Clock.h"
#include "platform/Tracer.h"
#include "platform/audio/AudioFormat.h"
#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <cstring>
#include <utility>

// What the device reads from: an endless stream from the mixer.
class MixerDevice : public QIODevice
{
public:
    explicit MixerDevice(AudioMixer& mixer) : m_mixer(mixer) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return QIODevice::bytesAvailable() + AudioMixer::STREAM_REQUEST_FRAMES * AudioFormat::BYTES_PER_FRAME;
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const long long frames = maxSize / AudioFormat::BYTES_PER_FRAME;
        m_buffer.resize(size_t(frames * AudioFormat::CHANNELS));
        m_mixer.Mix(m_buffer.data(), frames);
        std::memcpy(data, m_buffer.data(), size_t(frames * AudioFormat::BYTES_PER_FRAME));
        return frames * AudioFormat::BYTES_PER_FRAME;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    AudioMixer& m_mixer;
    std::vector<float> m_buffer;
};

namespace {
AudioOutput* s_instance = nullptr;
constexpr int SILENT_TICK_MS = 10;
constexpr long long SILENT_CHUNK_FRAMES = 4096;
constexpr int DEVICE_BUFFER_MS = 100;
}

AudioOutput& AudioOutput::Instance()
{
    Q_ASSERT(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
    if (!s_instance) {
        s_instance = new AudioOutput;
        // Released before the application object goes, while the device layer is alive.
        static bool releaseAdded = false;
        if (!std::exchange(releaseAdded, true))
            qAddPostRoutine(ResetForTests);
    }
    return *s_instance;
}

void AudioOutput::ResetForTests()
{
    // Also the release at the end of the run.
    delete s_instance;
    s_instance = nullptr;
}

AudioOutput::AudioOutput()
{
    m_silentTimer.setTimerType(Qt::PreciseTimer);
    m_silentTimer.setInterval(SILENT_TICK_MS);
    connect(&m_silentTimer, &QTimer::timeout, this, &AudioOutput::PullSilent);
}

AudioOutput::~AudioOutput()
{
    if (m_sink)
        m_sink->stop();
    delete m_sink;
    delete m_device;
}

PlaybackChannelPtr AudioOutput::Play(DecodedSoundPtr sound)
{
    PlaybackChannelPtr channel = m_mixer.AddSound(std::move(sound));
    EnsureRunning();
    return channel;
}

PlaybackChannelPtr AudioOutput::PlayStream(std::shared_ptr<FrameSource> source)
{
    PlaybackChannelPtr channel = m_mixer.AddStream(std::move(source));
    EnsureRunning();
    return channel;
}

void AudioOutput::OpenAhead()
{
    if (m_deviceTried)
        return;
    m_deviceTried = true;
    // The stream runs from now on; with nothing to play the mixer gives silence.
    if (m_silent || !StartDevice())
        m_silent = true;
    EnsureRunning();
}

void AudioOutput::EnsureRunning()
{
    if (m_mixer.IsIdle())
        return;
    if (!m_deviceTried) {
        m_deviceTried = true;
        if (!m_silent && StartDevice())
            return;
        m_silent = true;
    }
    if (m_silent && !m_silentTimer.isActive())
        StartSilentClock();
}

bool AudioOutput::StartDevice()
{
    if (QMediaDevices::audioOutputs().isEmpty())
        return false;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(AudioFormat::SAMPLE_RATE);
    format.setChannelCount(AudioFormat::CHANNELS);
    format.setSampleFormat(QAudioFormat::Float);
    if (device.isNull() || !device.isFormatSupported(format)) {
        SuperTracer::Log(QStringLiteral("AudioOutput: no device for 44100 Hz stereo float, playing silently"), 100);
        return false;
    }
    m_device = new MixerDevice(m_mixer);
    m_sink = new QAudioSink(device, format);
    m_sink->setBufferSize(AudioFormat::SAMPLE_RATE * AudioFormat::BYTES_PER_FRAME * DEVICE_BUFFER_MS / 1000);
    connect(m_sink, &QAudioSink::stateChanged, this, [this] {
        if (m_sink && m_sink->error() != QAudio::NoError && m_sink->error() != QAudio::UnderrunError) {
            SuperTracer::Log(QStringLiteral("AudioOutput: device error %1, playing silently").arg(int(m_sink->error())), 100);
            // Not from inside the sink's own notification.
            QMetaObject::invokeMethod(this, &AudioOutput::UseSilentOutput, Qt::QueuedConnection);
        }
    });
    m_sink->start(m_device);
    if (m_sink->error() != QAudio::NoError) {
        SuperTracer::Log(QStringLiteral("AudioOutput: device did not start, playing silently"), 100);
        delete m_sink;
        m_sink = nullptr;
        delete m_device;
        m_device = nullptr;
        return false;
    }
    return true;
}

void AudioOutput::UseSilentOutput()
{
    m_deviceTried = true;
    if (m_silent)
        return;
    m_silent = true;
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink->deleteLater();
        m_sink = nullptr;
    }
    if (m_device) {
        m_device->deleteLater();
        m_device = nullptr;
    }
    EnsureRunning();
}

void AudioOutput::StartSilentClock()
{
    m_anchorMs = Clock::NowMs();
    m_pulledSinceAnchor = 0;
    m_silentTimer.start();
}

void AudioOutput::PullSilent()
{
    const qint64 now = Clock::NowMs();
    if (now < m_anchorMs) { // the clock was replaced: count from here
        m_anchorMs = now;
        m_pulledSinceAnchor = 0;
    }
    long long due = (now - m_anchorMs) * AudioFormat::SAMPLE_RATE / 1000 - m_pulledSinceAnchor;
    m_scratch.resize(size_t(SILENT_CHUNK_FRAMES * AudioFormat::CHANNELS));
    while (due > 0 && !m_mixer.IsIdle()) {
        const long long n = std::min(due, SILENT_CHUNK_FRAMES);
        m_mixer.Mix(m_scratch.data(), n);
        m_pulledSinceAnchor += n;
        due -= n;
    }
    if (m_mixer.IsIdle())
        m_silentTimer.stop();
}
