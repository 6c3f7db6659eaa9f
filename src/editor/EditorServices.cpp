#include "editor/EditorServices.h"
#include "platform/Paths.h"
#include "platform/audio/Microphone.h"
#include "shell/QuizApp.h"

EditorServices EditorServices::FromApp(QuizApp& app)
{
    EditorServices services;
    services.db = app.GetDB();
    services.storageDir = Paths::StorageDir();
    services.makeMicrophone = [](QObject* parent) -> IMicrophoneSource* { return new QtMicrophone(parent); };
    services.isMicrophoneAvailable = [](bool showAlert) { return App::IsMicrophoneAvailable(showAlert); };
    services.isPermissionGranted = [] { return IMicrophoneSource::IsPermissionGranted(); };
    services.requestPermission = [] { IMicrophoneSource::RequestPermission(); };
    return services;
}
