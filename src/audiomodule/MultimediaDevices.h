#pragma once
#include "platform/audio/AudioDevices.h"
#include <QObject>

// The audio module's entry: the system's audio devices through the
// multimedia library. The app loads it on a worker after its first frame.
class MultimediaDevices : public QObject, public AudioDevices
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PELLORIN_AUDIO_DEVICES_IID)
    Q_INTERFACES(AudioDevices)
public:
    std::unique_ptr<AudioDeviceStream> OpenOutput(Pull pull, std::function<void()> failed, QString& why) override;
    bool HasInput() override;
    std::unique_ptr<AudioInputStream> OpenInput(qreal gain, QObject* owner, std::function<void()> arrived) override;
};
