#pragma once

class DialogHost;

// Whether a microphone can record on this device.
namespace MicrophoneCheck {
// Whether this platform can have a microphone at all (a desktop can).
inline bool IsMicrophonePresentOnThisDevice() { return true; }
// Whether a microphone is listed now. When none is and `showAlert` is set,
// an OK box on `host` says so ("Sorry, the microphone is not available.").
bool IsMicrophoneAvailable(DialogHost* host, bool showAlert = false);
}  // namespace MicrophoneCheck
