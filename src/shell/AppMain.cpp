/*
 * Runs the program from start to exit: font warm-up, window, application object, first attachment,
 * then the event loop, whose exit code is returned.
 */
#include "shell/AppMain.h"
#include "platform/Fonts.h"
#include "platform/GameWindow.h"
#include "shell/QuizApp.h"
#include "shell/ReadyReport.h"
#include <QApplication>

int RunPellorin(int argc, char** argv)
{
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pellorin"));
    QCoreApplication::setOrganizationName(QString());

    // The first screen's fonts register on a worker while the database opens.
    Fonts::WarmUpAsync(QuizApp::FirstScreenFontRoles());
    GameWindow window;
    auto* app = new QuizApp();
    window.show();
    app->AttachToWindow(&window);
    ReadyReport::InstallFromEnvironment(window, *app);
    const int code = application.exec();
    // Deleted by hand here, while the window and the QApplication, both on the stack, are still
    // alive.
    delete app;
    return code;
}
