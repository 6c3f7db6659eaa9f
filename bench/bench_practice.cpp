// The answer log at scale: 50,000 custom words beside the shipped ones and
// 1,000,000 answers of one child over three years (a quarter on the 220
// built-in words, the rest spread over the custom lists; one first tap in
// five missed or slow). Printed, each beside a floor measured in the same run:
//   - Smart selection of 15 questions (PracticeQueries::SelectSmartGameWords)
//     for Grade 1, All Levels and custom list 3 (5,000 words), against the
//     Classic selection of the same level; budget 5 ms;
//   - the word wall from the navigation call to its first painted frame at
//     1080 x 1920, cold (the first opening in a fresh process, several
//     processes, judged on the worst), minus a bare screen with the same
//     background and title: its own work; budget 30 ms. Judged with the
//     chart module's chart (loaded at that first opening, as in the app);
//     the own-node chart (module missing) is measured in turn beside it;
//   - logging one answer (AnswerLog::Log, committed) against a bare committed
//     INSERT of one row into a table of the same database; budget 0.2 ms;
//   - rebuilding the child's derived word states from the whole log.
// Every timed call's result is checked; a wrong one ends the run with an error.
//
//   bench_practice [--runs N] [--home DIR]   (cold processes, default 5)
#include "BareScreen.h"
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
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// Named and never inlined, so that a profiler collects exactly the cold
// opening: valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='*ColdWallOpening*' bench_practice --wall-child
Q_NEVER_INLINE double ColdWallOpening(const std::function<double()>& open) { return open(); }

// In a fresh process: the floor screen, then the word wall, both cold, then
// warm medians. Prints "cold <wall> <floor> warm <wall> <floor>". With
// `ownNodes` the chart module is missing, so the own-node chart shows.
int WallChild(bool ownNodes)
{
    if (ownNodes)
        ProgressCharts::SetModulePathOverride(QStringLiteral("/nonexistent/pellorin-chart.so"));
    const QSize size(1080, 1920);
    GameWindow window;
    QuizApp* app = StartApp(window, size);
    app->DataStore().SetLevelKey(LevelData::ALL_LEVELS_KEY);
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    window.viewport()->render(&frame);
    auto measure = [&](const std::function<void()>& tap) {
        QElapsedTimer t;
        t.start();
        tap();
        window.viewport()->render(&frame);
        const double ms = t.nsecsElapsed() / 1e6;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ms;
    };
    auto floor = [&] { app->SetActiveView(new BareScreen(app->Ui(), app->GetLayout(), WordWallScreen::TITLE)); };
    auto wall = [&] { app->Navigation().OnOpeningScreen_ShowWordWall(); };
    // The chart comes a frame or two after the wall's first one: the events
    // run until it shows, and that frame is painted (not part of the judged
    // first frame; printed beside it).
    QElapsedTimer sinceTap;
    auto chartFrame = [&] {
        auto* shown = qobject_cast<WordWallScreen*>(app->CurrentScreen());
        Check(shown != nullptr, "the word wall on show");
        QElapsedTimer wait;
        wait.start();
        while (!shown->Chart() && wait.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        Check(shown->Chart() != nullptr, "the word wall's chart");
        window.viewport()->render(&frame);
        return sinceTap.nsecsElapsed() / 1e6;
    };
    const double floorCold = measure(floor);
    sinceTap.start();
    const double wallCold = ColdWallOpening([&] { return measure(wall); });
    const double chartCold = chartFrame();
    auto* shown = qobject_cast<WordWallScreen*>(app->CurrentScreen());
    Check(shown && shown->Model().Tiles().size() >= 200 && shown->Chart()->Days().size() == 30, "the word wall's tiles");
    Check(ProgressCharts::LoadError().isEmpty() != ownNodes,
          ownNodes ? QStringLiteral("the module was not to load") : ProgressCharts::LoadError());
    std::vector<double> walls, floors;
    for (int i = 0; i < 10; ++i) {
        floors.push_back(measure(floor));
        walls.push_back(measure(wall));
        chartFrame();
    }
    std::printf("cold %.3f %.3f warm %.3f %.3f chart %.3f\n", wallCold, floorCold, UpperMedian(walls), UpperMedian(floors),
                chartCold);
    delete app;
    return 0;
}

struct WallRuns
{
    std::vector<double> own, walls, floors, warmOwn, chart;
};

void WallChildRun(bool ownNodes, WallRuns& runs)
{
    QProcess child;
    QStringList args{QStringLiteral("--wall-child")};
    if (ownNodes)
        args << QStringLiteral("own");
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        Fail(QStringLiteral("the word wall process failed: ") + QString::fromLocal8Bit(child.readAllStandardError()));
    const QStringList parts = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().split(' ');
    if (parts.size() != 8)
        Fail(QStringLiteral("the word wall process printed nothing"));
    runs.walls.push_back(parts[1].toDouble());
    runs.floors.push_back(parts[2].toDouble());
    runs.own.push_back(parts[1].toDouble() - parts[2].toDouble());
    runs.warmOwn.push_back(parts[4].toDouble() - parts[5].toDouble());
    runs.chart.push_back(parts[7].toDouble() - parts[2].toDouble());
}

void Wall(int processes)
{
    // In turn, so that both meet the same load.
    WallRuns charting, ownNodes;
    for (int i = 0; i < processes; ++i) {
        WallChildRun(false, charting);
        WallChildRun(true, ownNodes);
    }
    std::printf("\nword wall, All Levels at 1080x1920, navigation call to first painted frame, ms (%d fresh processes)\n",
                processes);
    for (const auto& [name, runs, judged] : {std::tuple{"chart module (as the app)", &charting, true},
                                            std::tuple{"own-node chart (module missing)", &ownNodes, false}}) {
        std::printf(" %s\n", name);
        std::printf("  cold: wall median %6.2f worst %6.2f | bare screen median %6.2f\n", UpperMedian(runs->walls),
                    Max(runs->walls), UpperMedian(runs->floors));
        std::printf("  own work cold: median %6.2f  worst %6.2f   budget 30%s\n", UpperMedian(runs->own), Max(runs->own),
                    judged ? (Max(runs->own) <= 30 ? "   met" : "   MISSED") : "");
        std::printf("  own work warm (median of 10 later openings): median %6.2f  worst %6.2f\n",
                    UpperMedian(runs->warmOwn), Max(runs->warmOwn));
        std::printf("  cold, until the chart's frame (minus the bare screen): median %6.2f  worst %6.2f\n",
                    UpperMedian(runs->chart), Max(runs->chart));
    }
}
}  // namespace

int main(int argc, char** argv)
{
    const bool child = argc > 1 && QByteArray(argv[1]) == "--wall-child";
    int processes = 5;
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

    {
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
