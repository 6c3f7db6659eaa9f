#include "app/AppMain.h"
#include "app/FatalReport.h"
#include "platform/Fonts.h"
#include "platform/GameWindow.h"
#include "platform/WorkerDrain.h"
#include "app/QuizApp.h"
#include "app/ReadyReport.h"
#include "app/WindowPlacement.h"
#include "ui/BuildConfig.h"
#include <QApplication>

int RunPellorin(int argc, char** argv)
{
    // The production build writes no log output, Qt's own warnings (no sound
    // server, no audio device) included; a fatal error is still told.
    FatalReport::Install(BuildConfig::m_bProductionBuild);
    QApplication application(argc, argv);
    WorkerDrain drainWorkers;
    QCoreApplication::setApplicationName(QStringLiteral("Pellorin"));
    QCoreApplication::setOrganizationName(QString());

    // The first screen's fonts register on a worker while the database opens.
    Fonts::WarmUpAsync(QuizApp::FirstScreenFontRoles());
    GameWindow window;
    auto* app = new QuizApp();
    WindowPlacement::Restore(window, app->DataStore());
    window.show();
    app->AttachToWindow(&window);
    ReadyReport::InstallFromEnvironment(window, *app);
    const int code = application.exec();
    WindowPlacement::Keep(window, app->DataStore());
    delete app;
    return code;
}
