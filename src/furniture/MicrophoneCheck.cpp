/*
 * An absent platform microphone is answered silently; only an empty list of microphones can bring
 * up the box, and that needs a host.
 */
#include "furniture/MicrophoneCheck.h"
#include "furniture/AlertBox.h"
#include "platform/audio/Microphone.h"

bool MicrophoneCheck::IsMicrophoneAvailable(DialogHost* host, bool showAlert)
{
    if (!IsMicrophonePresentOnThisDevice())
        return false;
    if (IMicrophoneSource::IsAnyPresent())
        return true;
    if (showAlert && host)
        AlertBox::ShowCentredOn(host, nullptr, AlertBox::OK, QStringLiteral("Sorry, the microphone is not available."));
    return false;
}
