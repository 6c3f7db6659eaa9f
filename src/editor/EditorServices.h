#pragma once
#include "data/DataStores.h"
#include "ui/UiServices.h"
#include <QString>
#include <functional>

class IMicrophoneSource;
class QObject;

// What the editor's screens use from outside: the shared screen services,
// the stored words and levels, the folder the recorded words live in, and
// the microphone with its checks. The app fills it with the real ones; tests
// pass a synthetic microphone and their own answers to the checks.
struct EditorServices
{
    UiServices ui;
    DataStores data;
    // The storage folder, without a trailing separator.
    QString storageDir;
    // Makes the microphone the recorder holds while it may record.
    std::function<IMicrophoneSource*(QObject* parent)> makeMicrophone;
    // Whether a microphone is listed; with the argument set, says so when not.
    std::function<bool(bool showAlert)> isMicrophoneAvailable;
    std::function<bool()> isPermissionGranted;
    std::function<void()> requestPermission;

    // The given screen services and data, the private storage folder, the
    // platform's default microphone and its checks.
    static EditorServices Default(UiServices ui, DataStores data);
};
