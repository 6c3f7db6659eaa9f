/*
 * Reaches the audio devices through one loader made on first use, and logs the first failure to
 * get them but not the later ones.
 */
#include "platform/audio/AudioModule.h"
#include "platform/ModuleLoader.h"
#include "platform/Tracer.h"
#include <utility>

namespace {
bool s_failureLogged = false;
}

ModuleLoader& AudioModule::Loader()
{
    static ModuleLoader loader(QStringLiteral(PELLORIN_AUDIO_MODULE));
    return loader;
}

AudioDevices* AudioModule::Devices()
{
    AudioDevices* devices = Loader().Interface<AudioDevices>();
    if (!devices && !std::exchange(s_failureLogged, true))
        SuperTracer::Log(QStringLiteral("AudioModule: no audio devices, playing silently and recording nothing: %1")
                             .arg(Loader().Error()), 100);
    return devices;
}

void AudioModule::SetPathOverride(const QString& path)
{
    Loader().SetPathOverride(path);
    // Another file is a new attempt, so its failure is logged again.
    s_failureLogged = false;
}
