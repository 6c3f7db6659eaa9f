// The answer log at scale: 50,000 custom words beside the shipped ones and
// 1,000,000 answers of one child over three years (a quarter on the 220
// built-in words, the rest spread over the custom lists; one first tap in
// five missed or slow). Printed, each beside a floor measured in the same run:
//   - Smart selection of 15 questions (PracticeQueries::SelectSmartGameWords)
//     for Grade 1, All Levels and custom list 3 (5,000 words), against the
//     Classic selection of the same level; budget 5 ms;
//   - the word wall from the navigation call until the frame that shows its
//     chart at 1080 x 1920, cold (the first opening in a fresh process,
//     several processes, judged on the worst), minus a bare screen with the
//     same background and title: its own work, as UI-thread CPU time; budget
//     30 ms, on all cores and on two cores. Judged with the chart module's
//     chart (loaded at that first opening, as in the app); the own-node chart
//     (module missing) is measured in turn beside it. The frames are the
//     ones the window's own loop paints (the view's changed region, as in the
//     app), the events waited for as the loop does. The elapsed time to the
//     first painted frame is judged against the same 30 ms beside it;
//   - logging one answer (AnswerLog::Log, committed) against a bare committed
//     INSERT of one row into a table of the same database; budget 0.2 ms;
//   - rebuilding the child's derived word states from the whole log.
// Every timed call's result is checked; a wrong one ends the run with an error.
//
//   bench_practice [--runs N] [--home DIR] [--wall-only]   (cold processes, default 5)
// --wall-only measures the word wall alone, over the filled database that an
// earlier run left in --home DIR.
#include "BareScreen.h"
#include "BenchProcess.h"
#include "BenchStats.h"
#include "PracticeHistory.h"
#include "data/AnswerLog.h"
#include "data/LevelData.h"
#include "data/PracticeQueries.h"
#include "data/WordDatabase.h"
#include "data/WordStateRule.h"
#include "data/WordStateStore.h"
#include "platform/GameWindow.h"
#include "platform/TextNode.h"
#include "platform/WorkerDrain.h"
#include "records/ProgressCharts.h"
#include "records/WordWallScreen.h"
#include "ui/IMobileView.h"
#include "ui/Layout.h"
#include "app/QuizApp.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPaintEvent>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <tuple>
#include <vector>

namespace {
constexpr int PROFILE = 1;
constexpr int RUNS = 40;

using BenchStats::Max;
using BenchStats::UpperMedian;

[[noreturn]] void Fail(const QString& what)
{
    std::fprintf(stderr, "bench_practice: %s\n", qPrintable(what));
    std::exit(1);
}

void Check(bool ok, const QString& what)
{
    if (!ok)
        Fail(QStringLiteral("wrong result: ") + what);
}

std::vector<double> Time(int runs, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return ms;
}


QuizApp* StartApp(GameWindow& window, QSize size)
{
    window.resize(size);
    window.show();
    auto* app = new QuizApp();
    app->AttachToWindow(&window);
    app->OnResize(size);
    QElapsedTimer wait;
    wait.start();
    while (!app->XMLdata() && wait.elapsed() < 60000)  // long enough under a profiler
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!app->XMLdata())
        Fail(QStringLiteral("the data file did not arrive"));
    return app;
}

// The custom words and the child's answers (PracticeHistory.h).
void Fill(QuizApp& app)
{
    const PracticeHistory::Built built = PracticeHistory::Fill(app.GetDB(), PROFILE);
    if (!built.error.isEmpty())
        Fail(built.error);
    std::printf("history: %d answers over %d days, %d words answered, %d known\n", PracticeHistory::ANSWERS,
                PracticeHistory::DAYS, built.wordsAnswered, built.known);
}

void Selection(QuizApp& app)
{
    const PracticeQueries practice = app.Data().Practice();
    const QuizQueries quiz = app.Data().Quiz();
    const int today = AnswerLog::LocalDay(QDateTime::currentDateTime());
    std::printf("\nselection of 15 questions, ms (median / worst of %d)\n", RUNS);
    for (const auto& [name, key] : {std::pair{"Grade 1", QStringLiteral("3")},
                                    std::pair{"All Levels (held out)", LevelData::ALL_LEVELS_KEY},
                                    std::pair{"custom list 3, 5,000 words", QStringLiteral("custom3")}}) {
        QuizQueries::GameSelection smart;
        const auto smartMs = Time(RUNS, [&] { smart = practice.SelectSmartGameWords(PROFILE, key, 15, today); });
        Check(smart.wordIDs.size() == 15 && QSet<int>(smart.wordIDs.begin(), smart.wordIDs.end()).size() == 15,
              QStringLiteral("15 distinct words for ") + key);
        QuizQueries::GameSelection classic;
        const auto classicMs = Time(RUNS, [&] { classic = quiz.SelectGameWords(PROFILE, key, 15); });
        Check(classic.wordIDs.size() == 15, QStringLiteral("the classic selection of ") + key);
        std::printf("  %-28s Smart %6.3f / %6.3f   Classic (floor) %6.3f / %6.3f   ratio %.2f   budget 5\n", name,
                    UpperMedian(smartMs), Max(smartMs), UpperMedian(classicMs), Max(classicMs),
                    UpperMedian(smartMs) / UpperMedian(classicMs));
    }
}

void WallQueries(QuizApp& app)
{
    const PracticeQueries practice = app.Data().Practice();
    const int today = AnswerLog::LocalDay(QDateTime::currentDateTime());
    const auto tiles = Time(RUNS, [&] {
        Check(practice.LevelWords(PROFILE, LevelData::ALL_LEVELS_KEY, today).size() >= 200, "tiles");
    });
    const auto days = Time(RUNS, [&] {
        Check(practice.ProgressDays(PROFILE, LevelData::ALL_LEVELS_KEY, today).size() == 30, "days");
    });
    std::printf("\nword wall queries, All Levels, ms (median / worst of %d)\n", RUNS);
    std::printf("  tiles (LevelWords)        %6.3f / %6.3f\n", UpperMedian(tiles), Max(tiles));
    std::printf("  chart days (ProgressDays) %6.3f / %6.3f\n", UpperMedian(days), Max(days));
}

void Logging(QuizApp& app)
{
    QSqlDatabase db = app.GetDB();
    QSqlQuery(db).exec("CREATE TABLE IF NOT EXISTS BenchFloor (pk INTEGER PRIMARY KEY, a INTEGER, b INTEGER)");
    const AnswerLog log = app.Data().Answers();
    const int before = log.Count(PROFILE);
    QRandomGenerator random(7);
    int n = 0;
    const auto logMs = Time(2000, [&] {
        const int id = 1 + int(random.bounded(200));
        Check(log.Log(PROFILE, {id, 99, QDateTime::currentDateTime(), true, n++ % 3 == 0, 900}).has_value(),
              "an answer logged");
    });
    Check(log.Count(PROFILE) == before + 2000, "every answer stored");
    const auto floorMs = Time(2000, [&] {
        QSqlQuery q(db);
        q.prepare("INSERT INTO BenchFloor (a, b) VALUES (?, ?)");
        q.addBindValue(n++);
        q.addBindValue(7);
        q.exec();
    });
    std::printf("\nlogging one answer over %d answers, committed, ms\n", before);
    const double p99 = BenchStats::Percentile(logMs, 0.99);
    std::printf("  AnswerLog::Log   median %6.3f  p99 %6.3f  worst %6.3f   budget 0.2 at p99: %s\n", UpperMedian(logMs),
                p99, Max(logMs), p99 <= 0.2 ? "met" : "MISSED");
    // Where the tail lies: how many calls took how long.
    const double edges[] = {0.05, 0.1, 0.15, 0.2, 0.5, 1, 5};
    std::printf("  calls by time, ms:");
    for (size_t i = 0; i <= std::size(edges); ++i) {
        const double low = i ? edges[i - 1] : 0, high = i < std::size(edges) ? edges[i] : 1e9;
        const auto n = std::count_if(logMs.begin(), logMs.end(), [&](double ms) { return ms >= low && ms < high; });
        if (i < std::size(edges))
            std::printf("  <%g: %d", high, int(n));
        else
            std::printf("  more: %d", int(n));
    }
    std::printf("\n");
    std::printf("  bare INSERT      median %6.3f  p99 %6.3f   ratio of medians %.2f\n", UpperMedian(floorMs),
                BenchStats::Percentile(floorMs, 0.99), UpperMedian(logMs) / UpperMedian(floorMs));
}

// Deriving the child's word states again from the whole log (what the
// upgrade of an older file and an import do once): the time, and the rows
// the same as the ones the log kept.
void Rebuild(QuizApp& app)
{
    QSqlDatabase db = app.GetDB();
    auto rows = [&] {
        QSqlQuery q(db);
        q.exec("SELECT COUNT(*), TOTAL(known), TOTAL(dueDay), TOTAL(lastRow), TOTAL(nTimes) FROM WordState");
        q.next();
        QStringList values;
        for (int i = 0; i < 5; ++i)
            values << q.value(i).toString();
        QSqlQuery k(db);
        k.exec("SELECT TOTAL(delta), COUNT(*) FROM ChartKnown WHERE delta <> 0");
        k.next();
        return values.join(' ') + ' ' + k.value(0).toString() + ' ' + k.value(1).toString();
    };
    const QString kept = rows();
    QElapsedTimer t;
    t.start();
    Check(WordStateStore(db).Rebuild(PROFILE), "the rebuild");
    const double ms = t.nsecsElapsed() / 1e6;
    Check(rows() == kept, "the rebuilt word states");
    std::printf("\nrebuilding the word states from %d answers (WordStateStore::Rebuild): %.0f ms\n",
                AnswerLog(db).Count(PROFILE), ms);
}

// The calling thread's CPU time, ms.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Named and never inlined, so that a profiler collects exactly the cold
// opening, until the chart's frame: valgrind --tool=callgrind
// --collect-atstart=no --toggle-collect='*ColdWallOpening*' bench_practice --wall-child
Q_NEVER_INLINE void ColdWallOpening(const std::function<void()>& open) { open(); }

// Counts the paints of a widget as its window's loop makes them and calls
// `painted` at the end of each.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    int count = 0;
    std::function<void(const QRegion&)> painted;  // the region painted

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object != m_widget || event->type() != QEvent::Paint || m_inside)
            return false;
        // Painted here, through the widget's own handling, so that its end is seen.
        const QRegion region = static_cast<QPaintEvent*>(event)->region();
        m_inside = true;
        QCoreApplication::sendEvent(m_widget, event);
        m_inside = false;
        ++count;
        if (painted)
            painted(region);
        return true;
    }

private:
    QWidget* m_widget;
    bool m_inside = false;
};

// One opening's figures: elapsed to the first frame and to the chart's
// frame, and the UI thread's CPU time to each.
struct Opening
{
    double firstMs = 0, chartMs = 0, firstCpuMs = 0, chartCpuMs = 0;
};

// In a fresh process: the floor screen, then the word wall, both cold, then
// warm medians. Prints "cold <wall> <floor> warm <wall> <floor> chart <wall>
// cpu <wall first> <wall chart> <floor> <warm wall chart> <warm floor>".
// With `ownNodes` the chart module is missing, so the own-node chart shows.
int WallChild(bool ownNodes)
{
    if (ownNodes)
        ProgressCharts::SetModulePathOverride(QStringLiteral("/nonexistent/pellorin-chart.so"));
    const QSize size(1080, 1920);
    GameWindow window;
    QuizApp* app = StartApp(window, size);
    app->DataStore().SetLevelKey(LevelData::ALL_LEVELS_KEY);
    auto floor = [&] { app->SetActiveView(new BareScreen(app->Ui(), app->GetLayout(), WordWallScreen::TITLE)); };
    auto wall = [&] { app->Navigation().OnOpeningScreen_ShowWordWall(); };
    // The frames as the app's loop paints them (the view's dirty region),
    // the events waited for as the loop does (a wait for a worker takes no
    // CPU). The first frame ends with the first paint; the chart's frame with
    // the first paint that shows the chart, which comes a frame or two later.
    PaintWatch paints(window.viewport());
    auto settle = [&] {
        const int before = paints.count;
        QElapsedTimer wait;
        wait.start();
        while (paints.count == before && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    settle();
    auto measure = [&](const std::function<void()>& tap, bool chart) {
        Opening o;
        bool first = false, done = false;
        QElapsedTimer t;
        double excludedMs = 0, excludedCpu = 0;
        double cpu = 0;
        paints.painted = [&](const QRegion& region) {
            const double ms = t.nsecsElapsed() / 1e6 - excludedMs, cpuMs = ThreadCpuMs() - cpu - excludedCpu;
            if (!first) {
                first = true;
                o.firstMs = ms;
                o.firstCpuMs = cpuMs;
            }
            auto* shown = qobject_cast<WordWallScreen*>(app->CurrentScreen());
            if (!chart
                || (shown && shown->Chart()
                    && region.intersects(window.mapFromScene(shown->Chart()->Item()->sceneBoundingRect()).boundingRect()))) {
                done = true;
                o.chartMs = ms;
                o.chartCpuMs = cpuMs;
            }
        };
        t.start();
        cpu = ThreadCpuMs();
        tap();
        // The screen it replaced goes: that is not this one's work.
        const double e0 = t.nsecsElapsed() / 1e6, c0 = ThreadCpuMs();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        excludedMs += t.nsecsElapsed() / 1e6 - e0;
        excludedCpu += ThreadCpuMs() - c0;
        QTimer guard;  // wakes the wait now and then
        guard.start(100);
        while (!done && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        paints.painted = nullptr;
        Check(done, "the word wall's frames");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return o;
    };
    const Opening floorCold = measure(floor, false);
    Opening wallCold;
    ColdWallOpening([&] { wallCold = measure(wall, true); });
    auto* shown = qobject_cast<WordWallScreen*>(app->CurrentScreen());
    Check(shown && shown->Model().Tiles().size() >= 200 && shown->Chart()->Days().size() == 30, "the word wall's tiles");
    Check(ProgressCharts::LoadError().isEmpty() != ownNodes,
          ownNodes ? QStringLiteral("the module was not to load") : ProgressCharts::LoadError());
    std::vector<double> walls, floors, wallCpus, floorCpus;
    for (int i = 0; i < 10; ++i) {
        const Opening f = measure(floor, false);
        const Opening w = measure(wall, true);
        floors.push_back(f.firstMs);
        floorCpus.push_back(f.firstCpuMs);
        walls.push_back(w.firstMs);
        wallCpus.push_back(w.chartCpuMs);
    }
    std::printf("cold %.3f %.3f warm %.3f %.3f chart %.3f cpu %.3f %.3f %.3f %.3f %.3f\n", wallCold.firstMs,
                floorCold.firstMs, UpperMedian(walls), UpperMedian(floors), wallCold.chartMs, wallCold.firstCpuMs,
                wallCold.chartCpuMs, floorCold.firstCpuMs, UpperMedian(wallCpus), UpperMedian(floorCpus));
    delete app;
    return 0;
}

struct WallRuns
{
    std::vector<double> own, walls, floors, warmOwn, chart, firstCpu, chartCpu, warmCpu;
};

void WallChildRun(bool ownNodes, bool twoCores, WallRuns& runs)
{
    QProcess child;
    QStringList args{QStringLiteral("--wall-child")};
    if (ownNodes)
        args << QStringLiteral("own");
    BenchProcess::PinChild(child, twoCores);
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        Fail(QStringLiteral("the word wall process failed: ") + QString::fromLocal8Bit(child.readAllStandardError()));
    const QStringList parts = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().split(' ');
    if (parts.size() != 14)
        Fail(QStringLiteral("the word wall process printed nothing"));
    auto at = [&](int i) { return parts[i].toDouble(); };
    runs.walls.push_back(at(1));
    runs.floors.push_back(at(2));
    runs.own.push_back(at(1) - at(2));
    runs.warmOwn.push_back(at(4) - at(5));
    runs.chart.push_back(at(7) - at(2));
    runs.firstCpu.push_back(at(9) - at(11));
    runs.chartCpu.push_back(at(10) - at(11));
    runs.warmCpu.push_back(at(12) - at(13));
}

const char* Verdict(double worst) { return worst <= 30 ? "met" : "MISSED"; }

void Wall(int processes)
{
    for (const bool twoCores : {false, true}) {
        // In turn, so that both meet the same load.
        WallRuns charting, ownNodes;
        for (int i = 0; i < processes; ++i) {
            WallChildRun(false, twoCores, charting);
            WallChildRun(true, twoCores, ownNodes);
        }
        std::printf("\nword wall, All Levels at 1080x1920, %s, ms (%d fresh processes), own work = minus the bare screen\n",
                    twoCores ? "two cores (0, 1)" : "all cores", processes);
        for (const auto& [name, runs, judged] : {std::tuple{"chart module (as the app)", &charting, true},
                                                std::tuple{"own-node chart (module missing)", &ownNodes, false}}) {
            std::printf(" %s\n", name);
            std::printf("  cold: wall median %6.2f worst %6.2f | bare screen median %6.2f\n", UpperMedian(runs->walls),
                        Max(runs->walls), UpperMedian(runs->floors));
            std::printf("  own work cold, UI-thread CPU until the chart's frame: median %6.2f  worst %6.2f   budget 30%s%s\n",
                        UpperMedian(runs->chartCpu), Max(runs->chartCpu), judged ? "   " : "",
                        judged ? Verdict(Max(runs->chartCpu)) : "");
            std::printf("  own work cold, UI-thread CPU to the first frame:     median %6.2f  worst %6.2f\n",
                        UpperMedian(runs->firstCpu), Max(runs->firstCpu));
            std::printf("  own work cold, elapsed to the first frame:           median %6.2f  worst %6.2f   budget 30%s%s\n",
                        UpperMedian(runs->own), Max(runs->own), judged ? "   " : "", judged ? Verdict(Max(runs->own)) : "");
            std::printf("  own work cold, elapsed until the chart's frame:      median %6.2f  worst %6.2f\n",
                        UpperMedian(runs->chart), Max(runs->chart));
            std::printf("  own work warm (median of 10 later openings): elapsed %6.2f worst %6.2f | CPU until the chart %6.2f worst %6.2f\n",
                        UpperMedian(runs->warmOwn), Max(runs->warmOwn), UpperMedian(runs->warmCpu), Max(runs->warmCpu));
        }
    }
}
}  // namespace

int main(int argc, char** argv)
{
    const bool child = argc > 1 && QByteArray(argv[1]) == "--wall-child";
    int processes = 5;
    bool wallOnly = false;
    for (int i = 1; i < argc; ++i)
        wallOnly = wallOnly || QByteArray(argv[i]) == "--wall-only";
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--runs")
            processes = std::max(1, atoi(argv[i + 1]));
    // --home DIR keeps the filled database there, for profiling a child by hand:
    // HOME=DIR XDG_DATA_HOME=DIR/share bench_practice --wall-child
    QTemporaryDir temporary;
    QString home = temporary.path();
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--home")
            home = QString::fromLocal8Bit(argv[i + 1]);
    if (!child) {
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home + "/share").toLocal8Bit());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    WorkerDrain drainWorkers;
    QCoreApplication::setApplicationName("Pellorin");
    if (child)
        return WallChild(argc > 2 && QByteArray(argv[2]) == "own");

    if (!wallOnly) {
        GameWindow window;
        QuizApp* app = StartApp(window, QSize(320, 480));
        QElapsedTimer fill;
        fill.start();
        Fill(*app);
        std::printf("filled in %.1f s\n", fill.elapsed() / 1000.0);
        Selection(*app);
        WallQueries(*app);
        Logging(*app);
        Rebuild(*app);
        delete app;
    }
    Wall(processes);
    return 0;
}
