/*
 * Turns the bytes an input stream hands over into blocks of float samples and emits them with
 * their peak recorded. The callback given to the input in Start and a call to Flush both go
 * through OnReadyRead, so they share the leftover bytes in m_partial.
 */
#include "platform/audio/Microphone.h"
#include "platform/audio/AudioModule.h"
#include <cmath>
#include <cstring>

void IMicrophoneSource::Deliver(QVector<float> monoSamples)
{
    float peak = 0.0f;
    for (float s : monoSamples)
        peak = std::max(peak, std::fabs(s));
    // Set before the signal, so a listener reads this block's level: a peak of 0.256 gives 25, one
    // of 1.3 gives 100.
    m_activityLevel = qBound(0, int(peak * 100.0f), 100);
    emit SamplesReady(std::move(monoSamples));
}

bool IMicrophoneSource::IsAnyPresent()
{
    AudioDevices* devices = AudioModule::Devices();
    return devices && devices->HasInput();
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
    AudioDevices* devices = AudioModule::Devices();
    if (!devices)
        return false;
    m_partial.clear();
    m_input = devices->OpenInput(m_gain, this, [this] { OnReadyRead(); });
    return m_input != nullptr;
}

void QtMicrophone::Stop()
{
    m_input.reset();
    m_partial.clear();
    ResetActivity();
}

bool QtMicrophone::IsActive() const
{
    return m_input != nullptr;
}

void QtMicrophone::SetGain(qreal gain)
{
    m_gain = qBound(0.0, gain, 1.0);
    if (m_input)
        m_input->SetGain(m_gain);
}

void QtMicrophone::OnReadyRead()
{
    // Flush may come while no input is open.
    if (!m_input)
        return;
    m_partial += m_input->ReadAll();
    // Of 10 bytes, 8 make two samples; the other 2 wait to head the next read.
    const qsizetype count = m_partial.size() / qsizetype(sizeof(float));
    if (count == 0)
        return;
    QVector<float> samples(count);
    std::memcpy(samples.data(), m_partial.constData(), size_t(count) * sizeof(float));
    m_partial.remove(0, count * qsizetype(sizeof(float)));
    Deliver(std::move(samples));
}
