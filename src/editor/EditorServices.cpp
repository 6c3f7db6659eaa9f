/*
 * Fills an EditorServices with the platform's microphone, its checks and the storage folder around
 * the given screen services and data.
 */
#include "editor/EditorServices.h"
#include "furniture/MicrophoneCheck.h"
#include "platform/Paths.h"
#include "platform/audio/Microphone.h"

EditorServices EditorServices::Default(UiServices ui, DataStores data)
{
    EditorServices services;
    services.ui = std::move(ui);
    services.data = data;
    services.storageDir = Paths::StorageDir();
    services.makeMicrophone = [](QObject* parent) -> IMicrophoneSource* { return new QtMicrophone(parent); };
    // The host is captured by value, since the local services object is gone when the check runs.
    services.isMicrophoneAvailable = [host = services.ui.dialogs](bool showAlert) {
        return MicrophoneCheck::IsMicrophoneAvailable(host, showAlert);
    };
    services.isPermissionGranted = [] { return IMicrophoneSource::IsPermissionGranted(); };
    services.requestPermission = [] { IMicrophoneSource::RequestPermission(); };
    return services;
}
