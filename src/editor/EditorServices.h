#pragma once
#include <QSqlDatabase>
#include <QString>
#include <functional>

class IMicrophoneSource;
class QObject;
class QuizApp;

// What the editor's screens use from outside: the word database, the folder
// the recorded words live in, and the microphone with its checks. The shell
// fills it from the application; tests pass a synthetic microphone and their
// own answers to the checks.
struct EditorServices
{
    QSqlDatabase db;
    // The storage folder, without a trailing separator.
    QString storageDir;
    // Makes the microphone the recorder holds while it may record.
    std::function<IMicrophoneSource*(QObject* parent)> makeMicrophone;
    // Whether a microphone is listed; with the argument set, says so when not.
    std::function<bool(bool showAlert)> isMicrophoneAvailable;
    std::function<bool()> isPermissionGranted;
    std::function<void()> requestPermission;

    // The application's database and storage folder, the platform's default
    // microphone and the shell's checks.
    static EditorServices FromApp(QuizApp& app);
};
