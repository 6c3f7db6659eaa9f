#pragma once
#include <QByteArray>
#include <QString>
#include <QtPlugin>
#include <functional>
#include <memory>

class QObject;

// An open stream of an audio device; destroying it stops the device.
class AudioDeviceStream
{
public:
    virtual ~AudioDeviceStream() = default;
};

// An open input of the default microphone: mono 32-bit float samples at
// 44,100 per second.
class AudioInputStream : public AudioDeviceStream
{
public:
    // Input gain, 0 (muted) ... 1 (full).
    virtual void SetGain(qreal gain) = 0;
    // The samples' bytes that have arrived and were not read yet.
    virtual QByteArray ReadAll() = 0;
};

// What the audio module offers: the system's audio devices. The app's code
// reaches the multimedia library only through this, so that start-up never
// maps it (see AudioModule). Used from the UI thread.
class AudioDevices
{
public:
    // Writes `frames` frames of the app's format (AudioFormat) to `out`.
    using Pull = std::function<void(float* out, long long frames)>;

    virtual ~AudioDevices() = default;

    // Opens the default output at the app's format, pulling its frames from
    // `pull` on the UI thread for as long as the stream lives; `failed` runs
    // when the device fails later (from the device's own notification).
    // Null when there is no such device or it would not start; `why` says which.
    virtual std::unique_ptr<AudioDeviceStream> OpenOutput(Pull pull, std::function<void()> failed, QString& why) = 0;
    // Whether the system lists any audio input.
    virtual bool HasInput() = 0;
    // Opens the default input at `gain`; `arrived` runs on the UI thread
    // whenever samples wait to be read. Its device objects are children of
    // `owner`. Null when there is no input or it would not start.
    virtual std::unique_ptr<AudioInputStream> OpenInput(qreal gain, QObject* owner, std::function<void()> arrived) = 0;
};

#define PELLORIN_AUDIO_DEVICES_IID "example.pellorin.AudioDevices/1"
Q_DECLARE_INTERFACE(AudioDevices, PELLORIN_AUDIO_DEVICES_IID)
