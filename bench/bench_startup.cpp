// Cold start of the app against a floor: the app binary and a bare window
// (bench_floor, which links only Qt Widgets and Qt Svg) are each started as a
// separate process, the same way (same platform plugin, a fresh storage
// folder every run), in turn: floor, app, floor, app ... Each prints its
// start-up report (PELLORIN_REPORT_READY); the times are taken from process
// start to its first painted frame and, for the app, to "words ready"
// (database filled and no interface effect known to have failed: a game
// could start; the effects decode when first played or in the background).
// Medians and the ratio app / floor are printed, then resident memory 5 s
// after the first paint, alternated the same way, as medians.
//
// The held-out case (the same measurement with both programs on two cores)
// is printed apart: tune against the first figures, check against it.
//
//   bench_startup [--runs N] [--memory-runs N] [--platform NAME] [--no-held-out]
#include "BenchProcess.h"
#include "BenchStats.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int CHILD_TIMEOUT_MS = 20000;
constexpr double COLD_START_BUDGET = 1.3;  // first paint, app / floor
constexpr double MEMORY_BUDGET = 1.5;      // resident memory on the first screen, app / floor

struct Options
{
    int runs = 15;
    int memoryRuns = 5;
    QString platform = QStringLiteral("offscreen");
    bool heldOut = true;
};

struct Run
{
    double paintedMs = -1;
    double readyMs = -1;
    long rssKiB = -1;
};

[[noreturn]] void Fail(const QString& what)
{
    std::fprintf(stderr, "bench_startup: %s\n", qPrintable(what));
    std::exit(1);
}

long long SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
}


// Starts `program` once. Timing runs quit at the last report line; memory runs
// stay up for 5 s after the first paint, are sampled, then ended.
Run RunChild(const QString& program, bool isApp, bool memory, const Options& options, bool twoCores)
{
    QTemporaryDir home;  // fresh storage folder every run
    if (!home.isValid())
        Fail(QStringLiteral("cannot create a storage folder"));
    QProcess child;
    QProcessEnvironment env = BenchProcess::FreshEnvironment(home.path(), options.platform);
    env.insert(QStringLiteral("PELLORIN_REPORT_READY"), memory ? QStringLiteral("1") : QStringLiteral("quit"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    BenchProcess::PinChild(child, twoCores);

    Run result;
    const QString name = QFileInfo(program).fileName();
    const long long startNs = SteadyNs();
    child.start(program, {});
    if (!child.waitForStarted(CHILD_TIMEOUT_MS))
        Fail(QStringLiteral("%1 did not start: %2").arg(name, child.errorString()));
    QElapsedTimer wall;
    wall.start();
    long long paintedNs = 0;
    auto done = [&] { return result.paintedMs >= 0 && (!isApp || result.readyMs >= 0); };
    while (!done()) {
        if (wall.elapsed() > CHILD_TIMEOUT_MS) {
            child.kill();
            child.waitForFinished();
            Fail(QStringLiteral("time-out: %1 did not report %2 within %3 s")
                     .arg(name, result.paintedMs < 0 ? QStringLiteral("its first paint") : QStringLiteral("words ready"))
                     .arg(CHILD_TIMEOUT_MS / 1000));
        }
        if (!child.canReadLine() && child.state() == QProcess::NotRunning)
            Fail(QStringLiteral("%1 ended (exit code %2) before reporting %3")
                     .arg(name).arg(child.exitCode())
                     .arg(result.paintedMs < 0 ? QStringLiteral("its first paint") : QStringLiteral("words ready")));
        if (!child.canReadLine())
            child.waitForReadyRead(20);
        while (child.canReadLine()) {
            const QList<QByteArray> words = child.readLine().trimmed().split(' ');
            if (words.size() < 3 || words[0] != "pellorin")
                continue;
            const long long ns = words[2].toLongLong();
            if (words[1] == "painted") {
                paintedNs = ns;
                result.paintedMs = double(ns - startNs) / 1e6;
            } else if (words[1] == "ready") {
                result.readyMs = double(ns - startNs) / 1e6;
            } else if (words[1] == "not-ready") {
                child.kill();
                child.waitForFinished();
                Fail(QStringLiteral("%1: the words never become ready; not loaded: %2")
                         .arg(name, QString::fromUtf8(words.mid(3).join(' '))));
            }
        }
    }
    if (memory) {
        const long long sampleAt = paintedNs + 5'000'000'000LL;
        while (SteadyNs() < sampleAt) {
            if (child.state() == QProcess::NotRunning)
                Fail(QStringLiteral("%1 ended before its memory was sampled").arg(name));
            child.waitForFinished(int(std::max(1LL, (sampleAt - SteadyNs()) / 1'000'000)));
        }
        result.rssKiB = BenchProcess::ResidentKiB(child.processId());
        if (result.rssKiB < 0)
            Fail(QStringLiteral("cannot read the resident memory of %1").arg(name));
        child.terminate();
    }
    if (!child.waitForFinished(CHILD_TIMEOUT_MS)) {
        child.kill();
        child.waitForFinished();
        Fail(QStringLiteral("time-out: %1 did not quit").arg(name));
    }
    return result;
}

using BenchStats::Median;
using BenchStats::Spread;

void TimeStart(const QString& app, const QString& floor, const Options& options, bool twoCores, const char* title)
{
    // One run of each first, not counted: the file cache is then warm for both.
    RunChild(floor, false, false, options, twoCores);
    RunChild(app, true, false, options, twoCores);
    std::vector<double> floorPaint, appPaint, appReady, ratios;
    for (int i = 0; i < options.runs; ++i) {
        const Run f = RunChild(floor, false, false, options, twoCores);
        const Run a = RunChild(app, true, false, options, twoCores);
        floorPaint.push_back(f.paintedMs);
        appPaint.push_back(a.paintedMs);
        appReady.push_back(a.readyMs);
        ratios.push_back(a.paintedMs / f.paintedMs);
    }
    const double floorMs = Median(floorPaint), appMs = Median(appPaint), readyMs = Median(appReady);
    std::printf("%s: cold start, median of %d alternating runs (platform %s)\n", title, options.runs,
                qPrintable(options.platform));
    std::printf("  floor window, first paint   %7.1f ms   (%s)\n", floorMs, qPrintable(Spread(floorPaint, 1)));
    std::printf("  app, first paint            %7.1f ms   (%s)\n", appMs, qPrintable(Spread(appPaint, 1)));
    std::printf("  app, words ready            %7.1f ms   (%s)\n", readyMs, qPrintable(Spread(appReady, 1)));
    // Judged on the worst pair: the slowest start a user meets, each against
    // the floor started beside it.
    const double ratio = appMs / floorMs, worstPair = BenchStats::Max(ratios);
    std::printf("  ratio first paint app/floor %7.2f      (median of pairs %.2f, worst pair %.2f; budget %.1f) %s\n",
                ratio, Median(ratios), worstPair, COLD_START_BUDGET,
                worstPair <= COLD_START_BUDGET ? "met" : "MISSED");
    std::printf("  ratio words ready / floor   %7.2f\n", readyMs / floorMs);
    std::fflush(stdout);
}

void Memory(const QString& app, const QString& floor, const Options& options)
{
    std::vector<double> floorMiB, appMiB;
    for (int i = 0; i < options.memoryRuns; ++i) {
        floorMiB.push_back(RunChild(floor, false, true, options, false).rssKiB / 1024.0);
        appMiB.push_back(RunChild(app, true, true, options, false).rssKiB / 1024.0);
    }
    const double floorMed = Median(floorMiB), appMed = Median(appMiB);
    std::printf("resident memory 5 s after first paint, median of %d alternating runs\n", options.memoryRuns);
    std::printf("  floor window                %7.1f MiB  (%s)\n", floorMed, qPrintable(Spread(floorMiB, 1)));
    std::printf("  app                         %7.1f MiB  (%s)\n", appMed, qPrintable(Spread(appMiB, 1)));
    // Judged on the largest figure of the app's runs.
    const double worst = BenchStats::Max(appMiB) / floorMed;
    std::printf("  ratio app/floor             %7.2f      (largest run %.2f; budget %.1f) %s\n", appMed / floorMed, worst,
                MEMORY_BUDGET, worst <= MEMORY_BUDGET ? "met" : "MISSED");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Options options;
    const QStringList args = application.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--runs") && hasValue)
            options.runs = std::max(1, args[++i].toInt());
        else if (a == QLatin1String("--memory-runs") && hasValue)
            options.memoryRuns = std::max(1, args[++i].toInt());
        else if (a == QLatin1String("--platform") && hasValue)
            options.platform = args[++i];
        else if (a == QLatin1String("--no-held-out"))
            options.heldOut = false;
        else
            Fail(QStringLiteral("usage: bench_startup [--runs N] [--memory-runs N] [--platform NAME] [--no-held-out]"));
    }
    const QString bin = QCoreApplication::applicationDirPath();
    const QString app = bin + QStringLiteral("/pellorin"), floor = bin + QStringLiteral("/bench_floor");
    for (const QString& program : {app, floor})
        if (!QFileInfo(program).isExecutable())
            Fail(QStringLiteral("%1 is missing: build it first").arg(program));

    TimeStart(app, floor, options, false, "all cores");
    Memory(app, floor, options);
    if (options.heldOut)
        TimeStart(app, floor, options, true, "held out (two cores, do not tune against)");
    return 0;
}
