// Renders every registered screenshot scenario to PNG at the reference sizes:
//   pellorin-shots [--size WxH]... OUTDIR [name-filter]
// (--size replaces the reference sizes, e.g. --size 1000x600 for a landscape window.)
// Each scenario runs in a fresh application with a fresh storage folder; the
// tweens it starts are run to their end before the window is grabbed.
#include "platform/AnimationDriver.h"
#include "platform/WorkerDrain.h"
#include "platform/GameWindow.h"
#include "app/QuizApp.h"
#include "shots/ShotScenarios.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {
const QList<QSize> REFERENCE_SIZES = {{320, 480}, {768, 1024}, {1080, 1920}};

// Lets asynchronous start-up work (data file, sounds) arrive.
void Settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/share").toLocal8Bit());
    QApplication application(argc, argv);
    WorkerDrain drainWorkers;
    QCoreApplication::setApplicationName(QStringLiteral("Pellorin"));
    QList<QSize> sizes;
    QStringList positional;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--size") && i + 1 < args.size()) {
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            const QSize size = wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
            if (size.isEmpty()) {
                std::fprintf(stderr, "bad size: %s\n", qPrintable(args[i]));
                return 2;
            }
            sizes.append(size);
        } else {
            positional.append(args[i]);
        }
    }
    if (sizes.isEmpty())
        sizes = REFERENCE_SIZES;
    if (positional.isEmpty()) {
        std::fprintf(stderr, "usage: pellorin-shots [--size WxH]... OUTDIR [name-filter]\n");
        return 2;
    }
    const QString outDir = positional[0];
    const QString filter = positional.size() >= 2 ? positional[1] : QString();
    QDir().mkpath(outDir);

    int written = 0;
    for (const ShotScenario& scenario : ShotScenarios::All()) {
        if (!filter.isEmpty() && !scenario.name.contains(filter))
            continue;
        for (const QSize& size : sizes) {
            // A fresh storage folder per picture: every scenario starts from a first launch.
            QDir(home.path() + "/share").removeRecursively();
            GameWindow window;
            window.resize(size);
            window.show();
            auto* app = new QuizApp();
            app->AttachToWindow(&window);
            Settle(150);
            ManualAnimationDriver driver;
            driver.Install();
            scenario.setUp(*app);
            driver.Advance(5000);  // every tween the scenario started has finished
            driver.Uninstall();
            Settle(50);
            const QString file = QStringLiteral("%1/%2_%3x%4.png")
                                     .arg(outDir, scenario.name).arg(size.width()).arg(size.height());
            window.grab().save(file);
            std::printf("%s\n", qPrintable(file));
            ++written;
            delete app;
        }
    }
    std::printf("%d pictures written\n", written);
    return written > 0 ? 0 : 1;
}
