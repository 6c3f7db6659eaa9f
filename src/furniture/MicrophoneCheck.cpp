#include "furniture/MicrophoneCheck.h"
#include "furniture/AlertBox.h"
#include <QAudioDevice>
#include <QMediaDevices>

bool MicrophoneCheck::IsMicrophoneAvailable(DialogHost* host, bool showAlert)
{
    if (!IsMicrophonePresentOnThisDevice())
        return false;
    if (!QMediaDevices::audioInputs().isEmpty())
        return true;
    if (showAlert && host)
        AlertBox::ShowCentredOn(host, nullptr, AlertBox::OK, QStringLiteral("Sorry, the microphone is not available."));
    return false;
}
