#include "platform/audio/Microphone.h"
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>
#include <cmath>
#include <cstring>

void IMicrophoneSource::Deliver(QVector<float> monoSamples)
{
    float peak = 0.0f;
    for (float s : monoSamples)
        peak = std::max(peak, std::fabs(s));
    m_activityLevel = qBound(0, int(peak * 100.0f), 100);
    emit SamplesReady(std::move(monoSamples));
}

bool IMicrophoneSource::IsAnyPresent()
{
    return !QMediaDevices::audioInputs().isEmpty();
}

bool IMicrophoneSource::IsPermissionGranted()
{
    return true;
}

void IMicrophoneSource::RequestPermission() {}

QtMicrophone::QtMicrophone(QObject* parent) : IMicrophoneSource(parent) {}

QtMicrophone::~QtMicrophone()
{
    Stop();
}

bool QtMicrophone::Start()
{
    if (IsActive())
        return true;
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(SAMPLE_RATE);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    m_source = new QAudioSource(device, format, this);
    m_source->setVolume(m_gain);
    m_partial.clear();
    m_io = m_source->start();
    if (!m_io || m_source->error() != QAudio::NoError) {
        Stop();
        return false;
    }
    connect(m_io, &QIODevice::readyRead, this, &QtMicrophone::OnReadyRead);
    return true;
}

void QtMicrophone::Stop()
{
    if (m_source) {
        if (m_io)
            disconnect(m_io, nullptr, this, nullptr);
        m_source->stop();
        m_source->deleteLater();
    }
    m_source = nullptr;
    m_io = nullptr;
    m_partial.clear();
    ResetActivity();
}

bool QtMicrophone::IsActive() const
{
    return m_source && m_io;
}

void QtMicrophone::SetGain(qreal gain)
{
    m_gain = qBound(0.0, gain, 1.0);
    if (m_source)
        m_source->setVolume(m_gain);
}

void QtMicrophone::OnReadyRead()
{
    if (!m_io)
        return;
    m_partial += m_io->readAll();
    const qsizetype count = m_partial.size() / qsizetype(sizeof(float));
    if (count == 0)
        return;
    QVector<float> samples(count);
    std::memcpy(samples.data(), m_partial.constData(), size_t(count) * sizeof(float));
    m_partial.remove(0, count * qsizetype(sizeof(float)));
    Deliver(std::move(samples));
}
