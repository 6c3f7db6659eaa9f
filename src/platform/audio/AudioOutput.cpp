/*
 * Owns the mixer and decides what pulls it: the device stream, or a timer that mixes into a
 * scratch buffer nobody hears. Play and PlayStream first put the voice in the mixer and then call
 * EnsureRunning, which waits for the module, tries the device once and otherwise falls back to the
 * timer. Once m_silent is set, it stays set for the rest of the object's life.
 */
#include "platform/audio/AudioOutput.h"
#include "platform/Clock.h"
#include "platform/Tracer.h"
#include "platform/audio/AudioFormat.h"
#include "platform/ModuleLoader.h"
#include "platform/audio/AudioModule.h"
#include <QCoreApplication>
#include <QThread>
#include <utility>

namespace {
AudioOutput* s_instance = nullptr;
constexpr int SILENT_TICK_MS = 10;
constexpr long long SILENT_CHUNK_FRAMES = 4096;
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

AudioOutput::~AudioOutput() = default;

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
    // While the module loads this returns with m_deviceTried still false, which lets the load
    // callback call it again to open the device.
    if (m_deviceTried || WaitForModule())
        return;
    m_deviceTried = true;
    // The stream runs from now on; with nothing to play the mixer gives silence.
    if (m_silent || !StartDevice())
        m_silent = true;
    EnsureRunning();
}

void AudioOutput::EnsureRunning()
{
    if (m_mixer.IsIdle() || WaitForModule())
        return;
    if (!m_deviceTried) {
        m_deviceTried = true;
        if (!m_silent && StartDevice())
            return;
        m_silent = true;
    }
    // Also reached with an open device, where m_silent is false and the stream already pulls. A
    // running timer is left alone, since a restart would move the anchor and lose the frames due
    // since the last tick.
    if (m_silent && !m_silentTimer.isActive())
        StartSilentClock();
}

bool AudioOutput::WaitForModule()
{
    if (m_deviceTried || m_silent || AudioModule::Loader().IsSettled())
        return false;
    // One registration serves every request made during the load. If UseSilentOutput runs
    // meanwhile it sets m_deviceTried, and the callback then opens nothing.
    if (!m_waitingForModule) {
        m_waitingForModule = true;
        AudioModule::Loader().WhenLoaded(this, [this] {
            m_waitingForModule = false;
            // An OpenAhead or a playback asked meanwhile: the device now.
            if (!m_deviceTried)
                OpenAhead();
        });
    }
    return true;
}

bool AudioOutput::StartDevice()
{
    AudioDevices* devices = AudioModule::Devices();
    if (!devices)
        return false;
    QString why;
    // The callbacks use this object's mixer. The stream is declared after the mixer and so
    // destroyed before it, which ends the pulling in time.
    m_stream = devices->OpenOutput([this](float* out, long long frames) { m_mixer.Mix(out, frames); },
                                   [this] {
                                       SuperTracer::Log(QStringLiteral("AudioOutput: the device failed, playing silently"), 100);
                                       // Not from inside the device's own notification.
                                       QMetaObject::invokeMethod(this, &AudioOutput::UseSilentOutput,
                                                                 Qt::QueuedConnection);
                                   },
                                   why);
    if (!m_stream) {
        SuperTracer::Log(QStringLiteral("AudioOutput: %1, playing silently").arg(why), 100);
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
    // The voices stay in the mixer at the positions the device had reached, and the timer carries
    // on from there.
    m_stream.reset();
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
    // Counting from the anchor keeps rounding from adding up: 10 ms in, 441 frames are due; at 25
    // ms the total is 1102, so 661 more.
    long long due = (now - m_anchorMs) * AudioFormat::SAMPLE_RATE / 1000 - m_pulledSinceAnchor;
    m_scratch.resize(size_t(SILENT_CHUNK_FRAMES * AudioFormat::CHANNELS));
    // A late tick catches up in chunks: 10,000 frames due go as 4096, 4096 and 1808.
    while (due > 0 && !m_mixer.IsIdle()) {
        const long long n = std::min(due, SILENT_CHUNK_FRAMES);
        m_mixer.Mix(m_scratch.data(), n);
        m_pulledSinceAnchor += n;
        due -= n;
    }
    // The next playback starts the clock with a new anchor, so idle time is never owed as frames.
    if (m_mixer.IsIdle())
        m_silentTimer.stop();
}
