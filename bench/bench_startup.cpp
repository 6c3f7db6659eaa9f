// Cold start: process start to the first painted frame, offscreen, fresh
// storage folder, for the app and for a minimal Qt window painting one small
// scene; runs alternate, medians and their ratio are printed, then resident
// memory after 5 s idle of each.
//
//   bench_startup            driver (runs the two children)
//   bench_startup app|bare [--idle]   child modes
#include "platform/GameWindow.h"
#include "shell/AppMain.h"
#include "shell/QuizApp.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSvgItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

long ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Prints "painted" at the first paint; with --idle waits 5 s and prints "rss N".
void ReportFromChild(QObject* context, bool idle)
{
    std::printf("painted\n");
    std::fflush(stdout);
    if (!idle) {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return;
    }
    QTimer::singleShot(5000, context, [] {
        std::printf("rss %ld\n", ResidentKiB());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

class BareView : public QGraphicsView
{
public:
    bool idle = false;
    bool painted = false;
protected:
    void paintEvent(QPaintEvent* e) override
    {
        QGraphicsView::paintEvent(e);
        if (!painted) {
            painted = true;
            ReportFromChild(this, idle);
        }
    }
};

int RunBare(int argc, char** argv, bool idle)
{
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const QString svgPath = dir.path() + "/star.svg";
    QFile svg(svgPath);
    svg.open(QIODevice::WriteOnly);
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
              "<circle cx='50' cy='50' r='40' fill='#FFD23F' stroke='#4A85FF' stroke-width='8'/></svg>");
    svg.close();
    QGraphicsScene scene(0, 0, 480, 800);
    scene.addRect(40, 40, 200, 120, QPen(Qt::NoPen), QColor(0x4A85FF));
    scene.addText(QStringLiteral("Hello"))->setPos(60, 200);
    auto* star = new QGraphicsSvgItem(svgPath);
    star->setPos(200, 300);
    scene.addItem(star);
    BareView view;
    view.idle = idle;
    view.setScene(&scene);
    view.resize(480, 800);
    view.show();
    return application.exec();
}

int RunApp(int argc, char** argv, bool idle)
{
    return RunPellorin(argc, argv, [idle](GameWindow& window, QuizApp&) {
        QObject::connect(&window, &GameWindow::FirstPaint, &window, [&window, idle] { ReportFromChild(&window, idle); });
    });
}

struct ChildResult { double ms = -1; long rssKiB = -1; };

ChildResult RunChild(const QString& mode, bool idle)
{
    QTemporaryDir home;  // fresh storage folder every run
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path() + "/share");
    child.setProcessEnvironment(env);
    QStringList args{mode};
    if (idle)
        args << "--idle";
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), args);
    ChildResult result;
    while (child.state() != QProcess::NotRunning || child.canReadLine()) {
        child.waitForReadyRead(50);
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line == "painted" && result.ms < 0)
                result.ms = timer.nsecsElapsed() / 1e6;
            else if (line.startsWith("rss "))
                result.rssKiB = line.mid(4).toLong();
        }
        if (child.state() == QProcess::NotRunning && !child.canReadLine())
            break;
    }
    child.waitForFinished(10000);
    return result;
}

double Median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && (qstrcmp(argv[1], "app") == 0 || qstrcmp(argv[1], "bare") == 0)) {
        const bool idle = argc >= 3 && qstrcmp(argv[2], "--idle") == 0;
        return qstrcmp(argv[1], "app") == 0 ? RunApp(argc, argv, idle) : RunBare(argc, argv, idle);
    }
    QCoreApplication application(argc, argv);
    const int runs = argc >= 2 ? QByteArray(argv[1]).toInt() : 9;
    QList<double> app, bare;
    RunChild("bare", false);  // warm the file cache for both
    RunChild("app", false);
    for (int i = 0; i < runs; ++i) {
        bare << RunChild("bare", false).ms;
        app << RunChild("app", false).ms;
    }
    const double appMs = Median(app), bareMs = Median(bare);
    std::printf("cold start to first paint (median of %d, offscreen)\n", runs);
    std::printf("  app         %8.1f ms\n  bare window %8.1f ms\n  ratio       %8.2f (budget 1.5)\n",
                appMs, bareMs, appMs / bareMs);
    const long appRss = RunChild("app", true).rssKiB, bareRss = RunChild("bare", true).rssKiB;
    std::printf("resident memory after 5 s idle\n  app         %8.1f MiB\n  bare window %8.1f MiB\n"
                "  ratio       %8.2f (budget 2.0)\n",
                appRss / 1024.0, bareRss / 1024.0, double(appRss) / double(bareRss));
    return 0;
}
