#pragma once
#include "platform/audio/AudioMixer.h"
#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

class AudioDeviceStream;

// The app's one sound output: a mixer played through the default audio device
// at 44,100 Hz stereo float. The device is reached through the audio module
// (AudioModule): what is asked to play while the module is still loading
// waits in the mixer and starts once the device is open. Without a device or
// the module (or once the device fails) a silent output pulls the same mixer
// at the real rate, so positions advance and completions fire just the same.
// Lives on the UI thread.
class AudioOutput : public QObject
{
    Q_OBJECT
public:
    static AudioOutput& Instance();

    PlaybackChannelPtr Play(DecodedSoundPtr sound);
    PlaybackChannelPtr PlayStream(std::shared_ptr<FrameSource> source);

    // Loads the audio module on a worker and opens the device stream once it
    // is there, so that the first playback does not wait for either. Called
    // once the first frame is up; later calls do nothing.
    void OpenAhead();

    bool IsSilent() const { return m_silent; }
    bool IsDeviceOpen() const { return m_stream != nullptr; }
    // Whether the output waits for the audio module before it starts.
    bool IsWaitingForModule() const { return m_waitingForModule; }
    // Drops the device and keeps time silently from now on (tests use it too).
    void UseSilentOutput();
    // Tests: ends the output with everything it plays (no completion is
    // reported); the next Instance() starts a new one, which tries the device again.
    static void ResetForTests();

private:
    AudioOutput();
    ~AudioOutput() override;
    void EnsureRunning();
    // Whether the device is still to be tried but the module is still
    // loading; if so, tries again (EnsureRunning) once it has loaded.
    bool WaitForModule();
    bool StartDevice();
    void StartSilentClock();
    void PullSilent();

    AudioMixer m_mixer;
    std::unique_ptr<AudioDeviceStream> m_stream;
    bool m_deviceTried = false;
    bool m_waitingForModule = false;
    bool m_silent = false;

    // Silent output: frames due are counted from an anchor on the app clock.
    QTimer m_silentTimer;
    qint64 m_anchorMs = 0;
    long long m_pulledSinceAnchor = 0;
    std::vector<float> m_scratch;
};
