#pragma once
#include "platform/audio/AudioDevices.h"

class ModuleLoader;

// The audio module (the system's audio devices through the multimedia
// library, which start-up never maps). The app loads it on a worker right
// after its first frame; until it has loaded, the output keeps what is asked
// to play and starts it once the module is there. Without the module the app
// runs silently and records nothing, and says so once in the log.
namespace AudioModule {
ModuleLoader& Loader();
// The devices; null when the module is unusable. Waits for a load in
// progress on the worker (the output never asks before it has ended).
AudioDevices* Devices();
// Test hook: load the module from that file (an empty text restores the
// default); the next use loads it afresh.
void SetPathOverride(const QString& path);
}  // namespace AudioModule
