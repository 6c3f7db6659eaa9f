#include "app/AppMain.h"
#include "app/FatalReport.h"
#include "platform/Fonts.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "platform/WorkerDrain.h"
#include "app/CommandLine.h"
#include "app/QuizApp.h"
#include "app/ReadyReport.h"
#include "app/WindowPlacement.h"
#include "data/WordDatabase.h"
#include "ui/BuildConfig.h"
#include <QApplication>
#include <cstdio>

namespace {
void Name()
{
    QCoreApplication::setApplicationName(QStringLiteral("Pellorin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELLORIN_VERSION));
    QCoreApplication::setOrganizationName(QString());
}

// Prints what the reading has to say.
void Tell(const CommandLine::Reading& reading)
{
    std::fputs(qPrintable(reading.out), stdout);
    std::fputs(qPrintable(reading.err), stderr);
}
}  // namespace

int RunPellorin(int argc, char** argv)
{
    // The production build writes no log output, Qt's own warnings (no sound
    // server, no audio device) included; a fatal error is still told.
    FatalReport::Install(BuildConfig::m_bProductionBuild);
    {
        // The help and the version answer without a window (or a display).
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        if (CommandLine::MayAskForText(arguments)) {
            QCoreApplication core(argc, argv);
            Name();
            const CommandLine::Reading reading = CommandLine::Read(core.arguments());
            if (!reading.run) {
                Tell(reading);
                return reading.exitCode;
            }
        }
    }
    QApplication application(argc, argv);
    WorkerDrain drainWorkers;
    // The database driver loads on a worker while the window is made (not
    // before the application object: plugins load only once it is there).
    WordDatabase::LoadDriverAhead();
    Name();
    const CommandLine::Reading reading = CommandLine::Read(QCoreApplication::arguments());
    if (!reading.run) {
        Tell(reading);
        return reading.exitCode;
    }
    if (!reading.dataDir.isEmpty())
        Paths::SetStorageDirOverride(reading.dataDir);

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
