/*
 * Opens the sound output and input through Qt and wraps each in a stream object that keeps the
 * device running while it lives. For output, the Qt sink reads from PullDevice, which asks the
 * given callback for samples. For input, Qt signals new data, the arrival callback runs and
 * ReadAll fetches the bytes. A failed open returns null, and destroying a stream stops its device.
 */
#include "MultimediaDevices.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioMixer.h"
#include <QAudioDevice>
#include <QAudioSink>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>
#include <cstring>
#include <vector>

namespace {
constexpr int DEVICE_BUFFER_MS = 100;
constexpr int INPUT_SAMPLE_RATE = 44100;

// What the output device reads from: an endless stream pulled from the app's mixer.
class PullDevice : public QIODevice
{
public:
    explicit PullDevice(AudioDevices::Pull pull) : m_pull(std::move(pull)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        // The mixer never runs dry.
        return QIODevice::bytesAvailable() + AudioMixer::STREAM_REQUEST_FRAMES * AudioFormat::BYTES_PER_FRAME;
    }

protected:
    // Whole frames only: with 8 bytes per stereo float frame, a request for 20 bytes gives 2
    // frames, 16 bytes. The samples pass through m_buffer because data needn't be aligned for
    // floats.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const long long frames = maxSize / AudioFormat::BYTES_PER_FRAME;
        m_buffer.resize(size_t(frames * AudioFormat::CHANNELS));
        m_pull(m_buffer.data(), frames);
        std::memcpy(data, m_buffer.data(), size_t(frames * AudioFormat::BYTES_PER_FRAME));
        return frames * AudioFormat::BYTES_PER_FRAME;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    AudioDevices::Pull m_pull;
    std::vector<float> m_buffer;
};

class OutputStream : public AudioDeviceStream
{
public:
    OutputStream(QAudioSink* sink, PullDevice* device) : m_sink(sink), m_device(device) {}
    ~OutputStream() override
    {
        // Disconnected first, so that stopping doesn't reach the failure callback. The sink goes
        // before the device it reads from.
        m_sink->disconnect();
        m_sink->stop();
        delete m_sink;
        delete m_device;
    }

private:
    QAudioSink* m_sink;
    PullDevice* m_device;
};

class InputStream : public AudioInputStream
{
public:
    InputStream(QAudioSource* source, QIODevice* io, QMetaObject::Connection arrival)
        : m_source(source), m_io(io), m_arrival(arrival)
    {
    }
    ~InputStream() override
    {
        // Perhaps from inside the input's own notification: the source goes later.
        QObject::disconnect(m_arrival);
        if (m_source) {
            m_source->stop();
            m_source->deleteLater();
        }
    }
    void SetGain(qreal gain) override
    {
        if (m_source)
            m_source->setVolume(gain);
    }
    QByteArray ReadAll() override { return m_io ? m_io->readAll() : QByteArray(); }

private:
    // The source belongs to the owner given to OpenInput and may be deleted before this stream;
    // the pointers then turn null, SetGain does nothing and ReadAll returns no bytes.
    QPointer<QAudioSource> m_source;
    QPointer<QIODevice> m_io;
    QMetaObject::Connection m_arrival;
};
}  // namespace

// On each null return, why holds the reason.
std::unique_ptr<AudioDeviceStream> MultimediaDevices::OpenOutput(Pull pull, std::function<void()> failed, QString& why)
{
    if (QMediaDevices::audioOutputs().isEmpty()) {
        why = QStringLiteral("no audio output");
        return nullptr;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(AudioFormat::SAMPLE_RATE);
    format.setChannelCount(AudioFormat::CHANNELS);
    format.setSampleFormat(QAudioFormat::Float);
    if (device.isNull() || !device.isFormatSupported(format)) {
        why = QStringLiteral("no device for 44100 Hz stereo float");
        return nullptr;
    }
    auto* source = new PullDevice(std::move(pull));
    auto* sink = new QAudioSink(device, format);
    // Bytes for 100 ms: at 44100 Hz and 8 bytes a frame, 44100 * 8 * 100 / 1000 = 35280.
    sink->setBufferSize(AudioFormat::SAMPLE_RATE * AudioFormat::BYTES_PER_FRAME * DEVICE_BUFFER_MS / 1000);
    // An underrun is a passing gap in the sound, not a lost device, so it doesn't count as
    // failure.
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink, failed = std::move(failed)] {
        if (sink->error() != QAudio::NoError && sink->error() != QAudio::UnderrunError)
            failed();
    });
    sink->start(source);
    // This start call returns nothing, so a refusal shows only in the error state; no stream owns
    // the two objects yet, so they are deleted here.
    if (sink->error() != QAudio::NoError) {
        why = QStringLiteral("the device did not start (error %1)").arg(int(sink->error()));
        sink->disconnect();
        delete sink;
        delete source;
        return nullptr;
    }
    return std::make_unique<OutputStream>(sink, source);
}

bool MultimediaDevices::HasInput()
{
    return !QMediaDevices::audioInputs().isEmpty();
}

std::unique_ptr<AudioInputStream> MultimediaDevices::OpenInput(qreal gain, QObject* owner, std::function<void()> arrived)
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return nullptr;
    QAudioFormat format;
    format.setSampleRate(INPUT_SAMPLE_RATE);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    auto* source = new QAudioSource(device, format, owner);
    source->setVolume(gain);
    QIODevice* io = source->start();
    if (!io || source->error() != QAudio::NoError) {
        source->stop();
        source->deleteLater();
        return nullptr;
    }
    // The owner is the connection's context, so arrived isn't called once the owner is gone; the
    // stream keeps the handle to cut it off earlier.
    const QMetaObject::Connection arrival = QObject::connect(io, &QIODevice::readyRead, owner, std::move(arrived));
    return std::make_unique<InputStream>(source, io, arrival);
}
