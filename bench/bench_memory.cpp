// Resident memory on the home screen at 480x800, fresh and after a first
// game, against the floor (bench_floor, a bare window). Each sample is a
// fresh process in a fresh storage folder, floor and app in turn. The app
// process is this program in its child mode: it builds the app as main
// does, waits until 5 s after its first paint and reads its resident memory
// (fresh), then plays a game of 7 questions by tapping the right answers,
// goes home from the results, waits 5 s more and reads it again. Budget:
// 1.5x the floor for both, judged on the largest run.
//
//   bench_memory [--runs N] [--platform NAME] [--two-cores]
// Under a real display: xvfb-run -a build/bin/bench_memory --platform xcb
//
// To find what holds the memory, the child mode alone (BENCH_MEMORY_CHILD=1)
// takes BENCH_MEMORY_DETAIL=1 (the largest mappings and malloc's arenas at
// each reading) and BENCH_MEMORY_STOP=fresh|after (leave at that reading
// without tearing the app down, so that a heap profiler's "leaked" is what
// was live then).
#include "BenchProcess.h"
#include "BenchStats.h"
#include "app/QuizApp.h"
#include "game/AnswerAbstract.h"
#include "game/IGamePage.h"
#include "game/Page.h"
#include "game/PagesScreen.h"
#include "game/Puzzle_Pellorin.h"
#include "game/ResultsDialog.h"
#include "media/AudioInterfaceManager.h"
#include "media/SoundManager.h"
#include "platform/GameWindow.h"
#include "platform/WorkerDrain.h"
#include "ui/AppDataStore.h"
#include "ui/Settings.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGraphicsView>
#include <QMap>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {

constexpr double BUDGET = 1.5;
constexpr int SETTLE_MS = 5000;

// The resident parts as /proc tells them: "anon file shmem" KiB.
QByteArray ResidentParts()
{
    QFile status(QStringLiteral("/proc/self/status"));
    QByteArray parts;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("RssAnon:") || line.startsWith("RssFile:") || line.startsWith("RssShmem:"))
                parts += line.simplified() + ' ';
    return parts;
}


// The largest resident mappings by file (anonymous ones as "[anon]"), to stderr.
void PrintMappings()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    QMap<QByteArray, long> byName;
    QByteArray name;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 5 && words[0].contains('-') && !line.endsWith(':')) {
            name = words.size() > 5 ? words[5] : QByteArrayLiteral("[anon]");
            // Anonymous regions by kind: thread stacks (8 MiB), malloc arenas (64 MiB), the rest.
            const QList<QByteArray> range = words[0].split('-');
            const qulonglong kib = (range.value(1).toULongLong(nullptr, 16) - range.value(0).toULongLong(nullptr, 16)) / 1024;
            if (name == "[anon]")
                name = kib >= 8180 && kib <= 8200 ? QByteArrayLiteral("[anon: thread stacks]")
                       : kib >= 60000 && kib <= 65600 ? QByteArrayLiteral("[anon: malloc arenas]")
                                                      : QByteArrayLiteral("[anon: other]");
        }
        else if (line.startsWith("Rss:"))
            byName[name] += words.value(1).toLong();
    }
    std::vector<std::pair<long, QByteArray>> sorted;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        sorted.emplace_back(it.value(), it.key());
    std::sort(sorted.rbegin(), sorted.rend());
    for (size_t i = 0; i < sorted.size() && i < 25; ++i)
        std::fprintf(stderr, "      %6ld KiB %s\n", sorted[i].first, sorted[i].second.constData());
}

void Reading(const char* name, QGraphicsView& window)
{
    std::printf("%s %ld %s items %lld\n", name, BenchProcess::ResidentKiB(0), ResidentParts().constData(),
                qlonglong(window.scene() ? window.scene()->items().size() : -1));
    std::fflush(stdout);
    if (qEnvironmentVariableIsSet("BENCH_MEMORY_DETAIL")) {
        PrintMappings();
        malloc_stats();  // in use against held, arena by arena
    }
    if (qgetenv("BENCH_MEMORY_STOP").toLower() == QByteArray(name).toLower())
        std::_Exit(0);  // no static destructors: what was live stays counted
}

void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool WaitFor(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        RunFor(5);
    return done();
}

// The game as a child plays it: the right answer tapped whenever a question
// waits, until the results show; then the results' way home.
bool PlayGame(QuizApp& app)
{
    app.DataStore().GetSettings().SetNquestionsPerGame(7);
    app.DataStore().SetLevelKey(QStringLiteral("3"));
    app.Navigation().OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
    PagesScreen* game = app.Navigation().GetPagesScreen();
    if (!game)
        return false;
    QElapsedTimer t;
    t.start();
    while (!game->ResultsDialog() && t.elapsed() < 120000) {
        if (game->CurrentStateName() == PagesScreen::STATE_WAITING_FOR_ANSWER) {
            auto* page = game->CurrentPage() ? qobject_cast<Page*>(game->CurrentPage()->View()) : nullptr;
            auto* puzzle = page ? dynamic_cast<Puzzle_Pellorin*>(page->GetPuzzle()) : nullptr;
            if (puzzle)
                for (AnswerAbstract* answer : puzzle->Answers())
                    if (answer->GetText() == puzzle->CorrectAnswerText()) {
                        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
                        press.setButton(Qt::LeftButton);
                        press.setScenePos(answer->sceneBoundingRect().center());
                        answer->scene()->sendEvent(answer, &press);
                        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
                        release.setButton(Qt::LeftButton);
                        release.setScenePos(answer->sceneBoundingRect().center());
                        answer->scene()->sendEvent(answer, &release);
                        break;
                    }
        }
        RunFor(50);
    }
    if (!game->ResultsDialog())
        return false;
    RunFor(3000);  // the results count up
    app.Navigation().OnClosingScreen_NewGame();
    return app.Navigation().GetOpeningScreen() != nullptr;
}

int Child(int argc, char** argv)
{
    QApplication application(argc, argv);
    WorkerDrain drainWorkers;
    QCoreApplication::setApplicationName(QStringLiteral("Pellorin"));
    GameWindow window;
    window.resize(480, 800);
    auto* app = new QuizApp();
    window.show();
    app->AttachToWindow(&window);
    if (!WaitFor([&window] { return window.HasPainted(); })) {
        std::printf("FAIL no first paint\n");
        return 1;
    }
    RunFor(SETTLE_MS);
    // A first launch opens on the welcome screen; home is where both figures are read.
    app->Navigation().ShowOpeningScreen();
    RunFor(SETTLE_MS);
    Reading("FRESH", window);
    if (!PlayGame(*app)) {
        std::printf("FAIL the game did not end\n");
        return 1;
    }
    RunFor(SETTLE_MS);
    Reading("AFTER", window);
    delete app;
    return 0;
}

struct Options
{
    int runs = 3;
    QString platform = QStringLiteral("offscreen");
    bool twoCores = false;
};

// The floor's resident memory 5 s after its first paint.
double FloorMiB(const QString& floor, const Options& options)
{
    QTemporaryDir home;
    QProcess child;
    QProcessEnvironment env = BenchProcess::FreshEnvironment(home.path(), options.platform);
    env.insert(QStringLiteral("PELLORIN_REPORT_READY"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    BenchProcess::PinChild(child, options.twoCores);
    child.start(floor, {});
    if (!child.waitForStarted() || !child.waitForReadyRead(20000))
        return -1;
    QEventLoop loop;
    QTimer::singleShot(SETTLE_MS, &loop, &QEventLoop::quit);
    loop.exec();
    const long kib = BenchProcess::ResidentKiB(child.processId());
    child.terminate();
    child.waitForFinished();
    return kib / 1024.0;
}

std::pair<double, double> AppMiB(const Options& options)
{
    QTemporaryDir home;
    QProcess child;
    QProcessEnvironment env = BenchProcess::FreshEnvironment(home.path(), options.platform);
    env.insert(QStringLiteral("BENCH_MEMORY_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    BenchProcess::PinChild(child, options.twoCores);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(300000) || child.exitCode() != 0) {
        std::printf("  the app's run failed: %s\n", child.readAllStandardOutput().constData());
        return {-1, -1};
    }
    double fresh = -1, after = -1;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (line.startsWith("FRESH ") || line.startsWith("AFTER ")) {
            (line.startsWith("FRESH ") ? fresh : after) = words.value(1).toLong() / 1024.0;
            std::printf("    %s\n", line.constData());  // its parts, anonymous and mapped from files
        }
    }
    return {fresh, after};
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("BENCH_MEMORY_CHILD"))
        return Child(argc, argv);
    QCoreApplication application(argc, argv);
    Options options;
    const QStringList args = application.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            options.runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--platform") && i + 1 < args.size())
            options.platform = args[++i];
        else if (args[i] == QLatin1String("--two-cores"))
            options.twoCores = true;
        else {
            std::fprintf(stderr, "usage: bench_memory [--runs N] [--platform NAME] [--two-cores]\n");
            return 2;
        }
    }
    const QString floor = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_floor");
    std::vector<double> floors, fresh, after;
    bool failed = false;
    for (int run = 0; run < options.runs; ++run) {
        floors.push_back(FloorMiB(floor, options));
        const auto [f, a] = AppMiB(options);
        failed = failed || f < 0 || a < 0 || floors.back() < 0;
        fresh.push_back(f);
        after.push_back(a);
    }
    const double floorMed = BenchStats::Median(floors);
    std::printf("resident memory on home at 480x800 (platform %s%s), %d runs, MiB\n", qPrintable(options.platform),
                options.twoCores ? ", two cores" : "", options.runs);
    std::printf("  floor window            median %6.1f  (%s)\n", floorMed, qPrintable(BenchStats::Spread(floors, 1)));
    for (auto [name, figures] : {std::pair{"app, fresh", fresh}, std::pair{"app, after a first game", after}}) {
        const double worst = BenchStats::Max(figures) / floorMed;
        std::printf("  %-23s median %6.1f  (%s)  ratio median %.2f, largest run %.2f (budget %.1f) %s\n", name,
                    BenchStats::Median(figures), qPrintable(BenchStats::Spread(figures, 1)),
                    BenchStats::Median(figures) / floorMed, worst, BUDGET, worst <= BUDGET ? "met" : "MISSED");
    }
    return failed ? 1 : 0;
}
