// The game's own speed.
//
// 1. From the level-selection call to the first question on screen, for 7 and
//    15 questions, with the game's own waits taken out (the two opening frames
//    run on manual time; the start-up timer's period passes in real time, as
//    in the app, uncounted): pages with their wrong-answer searches, sounds
//    loaded, art made. Printed as a split against the database floor: the
//    same number of bare statements run in the same process. Budget: our work
//    within 50 ms for 15 questions. The run's first game, with cold caches, is
//    measured apart in fresh processes.
// 2. Frame time at 1080x1920 from the start-up tick that starts the game
//    (its first page's first frames counted) while the answers fly in, a
//    meter element drops and hops and a button pulses: median and p99, wall
//    clock and the UI thread's CPU, with the shipped cached pictures and with
//    live shadow effects on the moving items (the cost the cached pictures
//    save). Budget: wall p99 8 ms in the worst of 3 runs, median 4 ms. The
//    late frames are split into own CPU and time off the core.
// 3. From the play call to the first sample handed to the output, for the
//    first word of a game (the stream is opened after the first frame).
#include "BenchProcess.h"
#include "BenchStats.h"
#include "data/LevelData.h"
#include "platform/WorkerDrain.h"
#include "data/QuizQueries.h"
#include "game/AnswerAbstract.h"
#include "game/IGamePage.h"
#include "game/Page.h"
#include "game/ProgressMeter.h"
#include "game/Puzzle_Pellorin.h"
#include "furniture/ControlsPanel.h"
#include "furniture/SimpleButtonExtended.h"
#include <QGraphicsSceneMouseEvent>
#include "ui/AppDataStore.h"
#include "game/PagesScreen.h"
#include "media/AudioInterfaceManager.h"
#include "media/SoundManager.h"
#include "platform/AnimationDriver.h"
#include "platform/ArtLibrary.h"
#include "platform/Clock.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "platform/PictureCache.h"
#include "platform/Random.h"
#include "platform/audio/AudioOutput.h"
#include "app/QuizApp.h"
#include "ui/Settings.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <functional>
#include <vector>

// The first profile, which holds everything with one profile.
constexpr int PLAYER_1 = 1;

namespace {

using BenchStats::Max;
using BenchStats::Percentile;
using BenchStats::UpperMedian;

double MsSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// CPU time of the calling (UI) thread in ms: the frame's own work, without the
// waits a loaded machine's scheduler adds to the wall clock.
double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Set when a step never finished; the run then ends with an error.
bool s_failed = false;

bool WaitReal(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::yieldCurrentThread();
    }
    return done();
}

struct StartFigures
{
    std::vector<double> total, cpu, queries, art, display, sounds, layout, flush, floor;
    int searches = 0;
    int statements = 0;
};

// The statements of one game start, bare: the selection and as many
// random-order lookups of the shape the wrong-answer search runs as it ran.
double DatabaseFloorMs(QuizApp& app, const QString& level, int nQuestions, int statements)
{
    QElapsedTimer t;
    t.start();
    app.Data().Quiz().SelectGameWords(PLAYER_1, level, nQuestions);
    QSqlQuery q(app.GetDB());
    q.prepare(QStringLiteral("SELECT question FROM Questions WHERE topic = :topic AND type = :type "
                             "AND question LIKE :letter ORDER BY RANDOM() LIMIT :limit"));
    for (int i = 0; i < statements; ++i) {
        q.bindValue(QStringLiteral(":topic"), level);
        q.bindValue(QStringLiteral(":type"), QStringLiteral("adj"));
        q.bindValue(QStringLiteral(":letter"), QString(QChar('a' + i % 26)) + QLatin1Char('%'));
        q.bindValue(QStringLiteral(":limit"), 6);
        q.exec();
        while (q.next()) {
        }
    }
    return MsSince(t);
}

void StartOneGame(QuizApp& app, ManualAnimationDriver& driver, const QString& level, int n, StartFigures& f)
{
    QuizApp::GetApp()->DataStore().GetSettings().SetNquestionsPerGame(n);
    app.DataStore().SetLevelKey(level);
    double counted = 0;
    double cpu = 0;
    // Runs one part of the start that is our own work, and counts it.
    auto own = [&](const std::function<void()>& part) {
        QElapsedTimer t;
        t.start();
        const double cpuStart = ThreadCpuMs();
        part();
        cpu += ThreadCpuMs() - cpuStart;
        const double ms = MsSince(t);
        counted += ms;
        return ms;
    };
    const double selectionCall = own([&] { app.Navigation().OnOpeningScreen_SelectionMade(QStringLiteral("smart")); });
    PagesScreen* screen = app.Navigation().GetPagesScreen();
    // The start-up timer's first firing builds the pages.
    const double build = own([&] { driver.Advance(QuizApp::GetApp()->DataStore().GetSettings().m_startUpDelay); });
    // Then the timer's period passes, in real time as in the app: the sounds
    // load and the first pictures are drawn on workers meanwhile. Not our own
    // work, but for sounds still loading when the period is over.
    QElapsedTimer period;
    period.start();
    auto soundsReady = [screen] {
        return (!screen->WordSounds() || screen->WordSounds()->GetCacheAssestsPercentageReady() == 100.0)
            && (!screen->ExtraSounds() || screen->ExtraSounds()->GetCacheAssestsPercentageReady() == 100.0);
    };
    double soundsAt = -1;
    WaitReal([&] {
        if (soundsAt < 0 && soundsReady())
            soundsAt = MsSince(period);
        return soundsAt >= 0 && period.elapsed() >= QuizApp::GetApp()->DataStore().GetSettings().m_startUpDelay;
    });
    const double sounds = std::max(0.0, soundsAt - QuizApp::GetApp()->DataStore().GetSettings().m_startUpDelay);
    counted += sounds;
    // The next firing starts the game; two frames later the first page is up,
    // and the view paints it.
    const double display = own([&] {
        driver.Advance(QuizApp::GetApp()->DataStore().GetSettings().m_startUpDelay);
        for (int i = 0; i < 3 && screen->CurrentStateName() != PagesScreen::STATE_WAITING_FOR_ANSWER; ++i)
            driver.Advance(ManualAnimationDriver::STEP_MS + 1);
        if (QWidget* viewport = app.Window() ? app.Window()->viewport() : nullptr)
            viewport->repaint();
    });
    f.total.push_back(counted);
    f.cpu.push_back(cpu);
    if (screen->CurrentStateName() != PagesScreen::STATE_WAITING_FOR_ANSWER || screen->PageCount() != n) {
        std::printf("  the first question did not come up: state %s, %d pages\n",
                    qPrintable(screen->CurrentStateName()), screen->PageCount());
        s_failed = true;
    }

    // The parts of the selection call, measured again on their own.
    QElapsedTimer part;
    part.start();
    app.DataStore().CountGameStart();
    const double flush = MsSince(part);
    part.restart();
    app.Data().Quiz().SelectGameWords(PLAYER_1, level, n);
    const double selection = MsSince(part);

    const PagesScreen::BuildFigures& b = screen->LastBuildFigures();
    f.queries.push_back(selection + b.queriesMs);
    f.art.push_back(b.pagesMs - b.queriesMs);
    f.display.push_back(display);
    f.sounds.push_back(sounds);
    f.flush.push_back(flush);
    f.layout.push_back(std::max(0.0, selectionCall - flush - selection) + (build - b.pagesMs));
    f.searches = b.searches;
    f.statements = b.statements;
    // The screen goes now: what follows reads the figures copied above.
    screen->CleanUp();
    app.Navigation().OnPagesScreen_BackToOpeningScreen();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.floor.push_back(DatabaseFloorMs(app, level, n, f.statements));
}

void PrintStart(const char* what, const StartFigures& f)
{
    const double total = UpperMedian(f.total);
    const double floor = UpperMedian(f.floor);
    std::printf("%-32s total %6.2f ms (UI-thread CPU %6.2f), without the store flush %6.2f | queries %5.2f (%2d searches, %2d statements)  art %5.2f  "
                "first page up and painted %5.2f  sounds past the timer %5.2f  layout %5.2f  store flush %5.2f | db floor %4.2f ms, "
                "queries/floor %.1f\n",
                what, total, UpperMedian(f.cpu), total - UpperMedian(f.flush), UpperMedian(f.queries), f.searches,
                f.statements, UpperMedian(f.art), UpperMedian(f.display), UpperMedian(f.sounds), UpperMedian(f.layout),
                UpperMedian(f.flush), floor, floor > 0 ? UpperMedian(f.queries) / floor : 0.0);
}

// Own work within 50 ms for 15 questions, judged on the worst run: on the
// UI thread's CPU time (what the start itself costs; a loaded machine's
// scheduler adds waits to the wall clock, printed beside it).
constexpr double START_BUDGET_MS = 50;

bool Verdict(const char* what, const std::vector<double>& wall, const std::vector<double>& cpu)
{
    const bool met = !cpu.empty() && Max(cpu) <= START_BUDGET_MS;
    std::printf("%-40s own work (UI-thread CPU) %6.2f ms, wall %6.2f ms (budget %.0f) %s\n", what, Max(cpu), Max(wall),
                START_BUDGET_MS, met ? "met" : "MISSED");
    return met;
}

// Three seconds of a game at 1080x1920, frame by frame: the first answers fly
// in, the right one is tapped and its meter element drops, the next answers
// fly in while the element hops, and the Shake button pulses throughout. A
// frame is one animation step plus the view's repaint of what changed.
struct FrameFigures
{
    std::vector<double> wall, cpu;
    // The UI thread's context switches in each frame: involuntary (the
    // scheduler ran something else on its core) and voluntary (it slept:
    // waited on a lock, a worker or the display).
    std::vector<double> involuntary, voluntary;
    // When each frame began, in seconds of the monotonic clock (to find it in a profile).
    std::vector<double> began;
};

constexpr int FRAME_RUNS = 3;
constexpr double FRAME_BUDGET_MS = 8;

struct ThreadSwitches
{
    long involuntary = 0;
    long voluntary = 0;
};

ThreadSwitches ThreadSwitchesNow()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nivcsw, usage.ru_nvcsw};
}

FrameFigures FrameTimes(QuizApp& app, ManualAnimationDriver& driver, bool liveShadows)
{
    FrameFigures figures;
    std::vector<double>& frames = figures.wall;
    QuizApp::GetApp()->DataStore().GetSettings().SetNquestionsPerGame(15);
    app.DataStore().SetLevelKey(QStringLiteral("4"));
    app.Navigation().OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
    PagesScreen* screen = app.Navigation().GetPagesScreen();
    const int startUpDelay = QuizApp::GetApp()->DataStore().GetSettings().m_startUpDelay;
    driver.Advance(startUpDelay);
    // The timer's period passes in real time, as in the app (see StartOneGame).
    QElapsedTimer period;
    period.start();
    WaitReal([&] {
        return (!screen->WordSounds() || screen->WordSounds()->GetCacheAssestsPercentageReady() == 100.0)
            && period.elapsed() >= startUpDelay;
    });
    // Up to the frame before the start-up timer's next firing, uncounted: the
    // frames from there on start the game and show the first page, and count.
    driver.Advance(startUpDelay - ManualAnimationDriver::STEP_MS);

    auto* panel = qobject_cast<ControlsPanel*>(screen->ControlsPanel());
    SimpleButtonExtended* pulsing = panel ? panel->Control(QStringLiteral("shake")) : nullptr;
    if (pulsing)
        pulsing->SetScale(pulsing->GetScale(), 0.6);
    // Taken once the game has started (a page left out at the start remakes it).
    ProgressMeter* meter = nullptr;
    auto shadowAll = [&] {
        if (!liveShadows)
            return;
        if (auto* page = qobject_cast<Page*>(screen->CurrentPage()->View()))
            if (auto* puzzle = dynamic_cast<Puzzle_Pellorin*>(page->GetPuzzle()))
                for (AnswerAbstract* answer : puzzle->Answers())
                    answer->SetDropShadow(QColor(0x33, 0x33, 0x33), 5, QPointF(1.4, 1.4));
        if (meter)
            for (ProgressMeterElement* element : meter->Elements())
                if (Node* visual = element->Visual()) visual->SetDropShadow(QColor(0x33, 0x33, 0x33), 5, QPointF(1.4, 1.4));
        if (pulsing)
            pulsing->SetDropShadow(QColor(0x33, 0x33, 0x33), 5, QPointF(1.4, 1.4));
    };
    auto frame = [&](const std::function<void()>& input = {}) {
        QElapsedTimer t;
        t.start();
        const double cpu = ThreadCpuMs();
        const ThreadSwitches switches = ThreadSwitchesNow();
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        figures.began.push_back(double(now.tv_sec) + double(now.tv_nsec) / 1e9);
        // A tap is handled in the frame it lands in.
        if (input)
            input();
        driver.Advance(ManualAnimationDriver::STEP_MS);
        // The view repaints what changed, as on a display.
        QCoreApplication::processEvents();
        frames.push_back(MsSince(t));
        figures.cpu.push_back(ThreadCpuMs() - cpu);
        const ThreadSwitches after = ThreadSwitchesNow();
        figures.involuntary.push_back(double(after.involuntary - switches.involuntary));
        figures.voluntary.push_back(double(after.voluntary - switches.voluntary));
    };
    // The game starts and its first page comes up: those frames count too.
    for (int i = 0; i < 8 && screen->CurrentStateName() != PagesScreen::STATE_WAITING_FOR_ANSWER; ++i)
        frame();
    if (screen->CurrentStateName() != PagesScreen::STATE_WAITING_FOR_ANSWER) {
        std::printf("  the first question did not come up for the frame figures\n");
        s_failed = true;
    }
    meter = qobject_cast<ProgressMeter*>(screen->ProgressMeterNode());
    shadowAll();
    // The first answers fly in.
    for (int i = 0; i < 33; ++i)
        frame();
    // The right answer is tapped: the element drops from it.
    frame([&] {
        auto* page = qobject_cast<Page*>(screen->CurrentPage()->View());
        auto* puzzle = page ? dynamic_cast<Puzzle_Pellorin*>(page->GetPuzzle()) : nullptr;
        if (!puzzle)
            return;
        for (AnswerAbstract* answer : puzzle->Answers())
            if (answer->GetText() == puzzle->CorrectAnswerText()) {
                QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
                press.setButton(Qt::LeftButton);
                press.setScenePos(answer->sceneBoundingRect().center());
                answer->scene()->sendEvent(answer, &press);
                break;
            }
    });
    for (int i = 0; i < 70; ++i)
        frame();
    // The next answers fly in while the element hops.
    shadowAll();
    for (int i = 0; i < 80; ++i) {
        if (meter && i % 10 == 0)
            meter->RunRandomEffect();
        frame();
    }
    screen->CleanUp();
    app.Navigation().OnPagesScreen_BackToOpeningScreen();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return figures;
}

void PrintFrames(const char* what, const FrameFigures& frames)
{
    std::printf("%-40s median %5.2f ms  p99 %5.2f ms  max %5.2f ms  (%zu frames) | UI-thread CPU: median %5.2f ms  "
                "p99 %5.2f ms  max %5.2f ms\n",
                what, UpperMedian(frames.wall), Percentile(frames.wall, 0.99), Max(frames.wall), frames.wall.size(),
                UpperMedian(frames.cpu), Percentile(frames.cpu, 0.99), Max(frames.cpu));
}

// The frames over budget, split by what made them late: the UI thread's own
// work (CPU time over budget) or the machine (CPU time within budget, the
// rest of the wall time spent off the core: preempted, or asleep waiting).
void PrintLateFrames(const FrameFigures& frames)
{
    int late = 0, ownWork = 0, preempted = 0, waited = 0;
    std::vector<double> offCore;
    for (size_t i = 0; i < frames.wall.size(); ++i) {
        offCore.push_back(frames.wall[i] - frames.cpu[i]);
        if (frames.wall[i] <= FRAME_BUDGET_MS)
            continue;
        ++late;
        if (frames.cpu[i] > FRAME_BUDGET_MS)
            ++ownWork;
        else if (frames.involuntary[i] > 0)
            ++preempted;
        else if (frames.voluntary[i] > 0)
            ++waited;
    }
    std::printf("  off the core (wall - CPU) per frame: median %5.2f ms  p99 %5.2f ms | %d of %zu frames over %.0f ms: "
                "%d by own CPU, %d preempted (no own CPU over), %d asleep (waiting, not preempted)\n",
                UpperMedian(offCore), Percentile(offCore, 0.99), late, frames.wall.size(), FRAME_BUDGET_MS, ownWork,
                preempted, waited);
}

// Adds custom words until the database holds `total` of them, spread over
// the ten lists; all share one recorded sound, copied from a shipped word.
void GrowCustomWords(QuizApp& app, int& held, int total)
{
    const QString sound = QStringLiteral("benchword");
    const QString file = Paths::StorageDir() + QLatin1Char('/') + sound + QStringLiteral(".mp3");
    if (!QFile::exists(file))
        QFile::copy(Paths::PackagedFile(QStringLiteral("audio/SightWords/the.mp3")), file);
    QSqlDatabase db = app.GetDB();
    db.transaction();
    QSqlQuery q(db), m(db), c(db);
    q.prepare(QStringLiteral("INSERT INTO Questions (created_ts, question, answer, type, topic) "
                             "VALUES ('2026-01-01T00:00:00.000', :w, :w, 'n/a', :topic)"));
    // The first child's counts, where the game's weakest-first order reads them.
    c.prepare(QStringLiteral("INSERT INTO WordStats (fk_profile, fk_question, nRightAnswers, nWrongAnswers) "
                             "VALUES (1, :id, :r, :wr)"));
    m.prepare(QStringLiteral("INSERT INTO MediaFiles (created_ts, topic, type, fileName, fk_questionTable) "
                             "VALUES ('2026-01-01T00:00:00.000', :topic, 'mp3', :f, :id)"));
    quint32 x = 2024u + quint32(held);
    for (; held < total; ++held) {
        QString word;
        for (int k = 0; k < 6; ++k) {
            x = x * 1664525u + 1013904223u;
            word += QChar('a' + (x >> 16) % 26);
        }
        const QString topic = QStringLiteral("custom%1").arg(1 + held % 10);
        q.bindValue(QStringLiteral(":w"), word + QString::number(held));
        q.bindValue(QStringLiteral(":topic"), topic);
        q.exec();
        const QVariant id = q.lastInsertId();
        m.bindValue(QStringLiteral(":topic"), topic);
        m.bindValue(QStringLiteral(":f"), sound);
        m.bindValue(QStringLiteral(":id"), id);
        m.exec();
        c.bindValue(QStringLiteral(":id"), id);
        c.bindValue(QStringLiteral(":r"), int(x % 5));
        c.bindValue(QStringLiteral(":wr"), int((x >> 8) % 3));
        c.exec();
    }
    db.commit();
}

// A custom list's game beside a Grade 1 game, at 1,000, 50,000 and 200,000
// custom words (100, 5,000 and 20,000 in the list): own work within 50 ms, and
// within 1.2x of the Grade 1 game at every size. Judged on the worst run.
void CustomListGames(QuizApp& app, ManualAnimationDriver& driver)
{
    std::printf("== custom list 3 against Grade 1, 15 questions (median and worst of 7)\n");
    int held = 0;
    for (int size : {1000, 50000, 200000}) {
        GrowCustomWords(app, held, size);
        StartFigures grade1, custom;
        for (int run = 0; run < 7; ++run) {
            StartOneGame(app, driver, QStringLiteral("3"), 15, grade1);
            StartOneGame(app, driver, QStringLiteral("custom3"), 15, custom);
        }
        const QString gradeLabel = QStringLiteral("%1 custom words, Grade 1").arg(size);
        const QString customLabel = QStringLiteral("%1 custom words, custom list 3").arg(size);
        PrintStart(qPrintable(gradeLabel), grade1);
        PrintStart(qPrintable(customLabel), custom);
        const bool own = Verdict("  custom list, worst of the runs", custom.total, custom.cpu);
        const double ratio = Max(custom.cpu) / Max(grade1.cpu);
        const double medianRatio = UpperMedian(custom.cpu) / UpperMedian(grade1.cpu);
        std::printf("  custom list / Grade 1 (UI-thread CPU): worst %.2f, median %.2f (budget 1.2) %s%s\n", ratio,
                    medianRatio, ratio <= 1.2 ? "met" : "MISSED", own ? "" : " (own work missed too)");
    }
}

// A child reaches the first game after some time on the first screen, which
// prepares the game in idle time: that is the cold figure. A game started
// straight after start-up, before any idle time, is shown beside it. Each
// sample is a fresh process (cold caches), the two kinds alternating.
constexpr int COLD_IDLE_MS = 1000;

void RunColdGames(const char* self)
{
    std::vector<double> total[2], cpu[2], display[2], layout[2], art[2];
    int unprepared = 0;
    for (int run = 0; run < 5; ++run)
        for (int kind = 0; kind < 2; ++kind) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("BENCH_GAME_COLD"), kind == 0 ? QStringLiteral("idle") : QStringLiteral("straight"));
            child.setProcessEnvironment(env);
            child.start(QString::fromLocal8Bit(self), {});
            if (!child.waitForFinished(60000) || child.exitCode() != 0) {
                std::printf("  a cold game did not come up (exit %d)\n", child.exitCode());
                s_failed = true;
                continue;
            }
            for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
                if (!line.startsWith("COLD "))
                    continue;
                const QList<QByteArray> v = line.split(' ');
                total[kind].push_back(v[1].toDouble());
                cpu[kind].push_back(v[2].toDouble());
                art[kind].push_back(v[4].toDouble());
                display[kind].push_back(v[5].toDouble());
                layout[kind].push_back(v[6].toDouble());
                if (kind == 0 && v[7] == "1")
                    ++unprepared;
            }
        }
    const char* names[2] = {"first game, after 1 s of idle time", "first game straight after start-up"};
    for (int kind = 0; kind < 2; ++kind) {
        std::printf("%-40s total %6.2f ms (UI-thread CPU %6.2f) | art %5.2f  first page up and painted %5.2f  layout %5.2f "
                    "(Grade 1, 15 questions, median of %zu fresh processes)\n",
                    names[kind], UpperMedian(total[kind]), UpperMedian(cpu[kind]), UpperMedian(art[kind]),
                    UpperMedian(display[kind]), UpperMedian(layout[kind]), total[kind].size());
        Verdict("  worst of the fresh processes", total[kind], cpu[kind]);
    }
    if (unprepared > 0)
        std::printf("  in %d of the idle runs the game was not prepared yet\n", unprepared);
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    BenchProcess::UseHome(home.path());
    QApplication application(argc, argv);
    WorkerDrain drainWorkers;
    // For experiments only: the global pool's size, which is also how widely
    // the raster engine splits the UI thread's large fills (and waits for them).
    if (qEnvironmentVariableIsSet("BENCH_POOL_EXPERIMENT"))
        QThreadPool::globalInstance()->setMaxThreadCount(qEnvironmentVariableIntValue("BENCH_POOL_EXPERIMENT"));
    QCoreApplication::setApplicationName(QStringLiteral("Pellorin"));
    Random::Seed(11);

    // The first playback of a run, with and without the stream opened ahead.
    if (qEnvironmentVariableIsEmpty("BENCH_GAME_COLD")) {
        SoundManager words(QStringLiteral("audio/SightWords"), {QStringLiteral("the"), QStringLiteral("and")},
                           QStringLiteral("sound"));
        WaitReal([&words] { return words.GetCacheAssestsPercentageReady() == 100.0; });
        auto firstSample = [](PlaybackChannelPtr channel) {
            WaitReal([&channel] { return channel && channel->StartLatencyMs() >= 0; }, 3000);
            return channel ? channel->StartLatencyMs() : -1.0;
        };
        QElapsedTimer t;
        t.start();
        PlaybackChannelPtr first = words.playSound(QStringLiteral("the"));
        const double coldCall = MsSince(t);
        const double cold = firstSample(first);
        WaitReal([] { return false; }, 300);
        t.restart();
        PlaybackChannelPtr second = words.playSound(QStringLiteral("and"));
        const double warmCall = MsSince(t);
        const double warm = firstSample(second);
        std::printf("== play call to first sample handed to the output (%s output)\n",
                    AudioOutput::Instance().IsSilent() ? "silent" : "device");
        std::printf("stream opened by the play call  %6.2f ms (the call itself %.2f ms)\n", cold, coldCall);
        std::printf("stream opened ahead (the game)  %6.2f ms (the call itself %.2f ms)\n", warm, warmCall);
    }

    GameWindow window;
    window.resize(1080, 1920);
    window.show();
    auto* app = new QuizApp();
    app->AttachToWindow(&window);
    if (!WaitReal([app] { return app->InterfaceSounds() && app->InterfaceSounds()->GetCacheAssestsPercentageReady() == 100.0; })) {
        std::printf("the data file or the interface sounds did not arrive\n");
        return 1;
    }

    ManualClock clock(1000);
    ManualAnimationDriver driver(&clock);
    driver.Install();

    // For instruction-count profiling: only Grade 2, 15 questions, 3 runs.
    const bool startsOnly = qEnvironmentVariableIsSet("BENCH_GAME_STARTS_ONLY");
    // Only the custom list's games beside Grade 1, as the database grows.
    if (qEnvironmentVariableIsSet("BENCH_GAME_CUSTOM_ONLY")) {
        CustomListGames(*app, driver);
        driver.Uninstall();
        delete app;
        return s_failed ? 1 : 0;
    }
    // Only the frame figures (for profiling the frames).
    const bool framesOnly = qEnvironmentVariableIsSet("BENCH_GAME_FRAMES_ONLY");
    const QByteArray coldMode = qgetenv("BENCH_GAME_COLD");
    if (!coldMode.isEmpty()) {
        // One cold first game in this fresh process (see RunColdGames).
        if (coldMode == "idle")
            WaitReal([] { return false; }, COLD_IDLE_MS);
        const bool unprepared = app->GamePreparationUnderWay() || ArtLibrary::IsIndexingAhead();
        StartFigures cold;
        StartOneGame(*app, driver, QStringLiteral("3"), 15, cold);
        std::printf("COLD %.3f %.3f %.3f %.3f %.3f %.3f %d\n", cold.total[0], cold.cpu[0], cold.queries[0], cold.art[0],
                    cold.display[0], cold.layout[0], unprepared ? 1 : 0);
        return s_failed ? 1 : 0;
    }
    if (!framesOnly)
        std::printf("== level selection to first question (median of 9; the game's own waits on manual time)\n");
    if (!startsOnly && !framesOnly)
        RunColdGames(argv[0]);
    // Grade 2 is what was tuned against; Grade 3 and all levels are held out.
    for (const auto& [level, name] : {std::pair{QStringLiteral("4"), "Grade 2"}, std::pair{QStringLiteral("5"), "Grade 3 (held out)"},
                                      std::pair{LevelData::ALL_LEVELS_KEY, "All levels (held out)"}}) {
        if ((startsOnly && level != QStringLiteral("4")) || framesOnly)
            continue;
        for (int n : {7, 15}) {
            if (startsOnly && n != 15)
                continue;
            StartFigures f;
            for (int run = 0; run < (startsOnly ? 3 : 9); ++run)
                StartOneGame(*app, driver, level, n, f);
            const QString label = QStringLiteral("%1, %2 questions").arg(QLatin1String(name)).arg(n);
            PrintStart(qPrintable(label), f);
            if (n == 15)
                Verdict("  worst of the runs", f.total, f.cpu);
        }
    }

    if (startsOnly)
        return 0;
    if (!qEnvironmentVariableIsSet("BENCH_GAME_NO_CUSTOM") && !framesOnly)
        CustomListGames(*app, driver);
    std::printf("== frame time at 1080x1920: answers fly in, an element drops and hops, a button pulses\n");
    std::printf("   (every frame counted: the game's start, each page's first frames; judged on the worst run)\n");
    FrameFigures shipped, live;
    auto append = [](FrameFigures& to, const FrameFigures& from) {
        to.wall.insert(to.wall.end(), from.wall.begin(), from.wall.end());
        to.cpu.insert(to.cpu.end(), from.cpu.begin(), from.cpu.end());
        to.involuntary.insert(to.involuntary.end(), from.involuntary.begin(), from.involuntary.end());
        to.voluntary.insert(to.voluntary.end(), from.voluntary.begin(), from.voluntary.end());
    };
    std::vector<double> runWallP99, runCpuP99;
    for (int run = 0; run < FRAME_RUNS; ++run) {
        const double waitedBefore = PictureCache::WaitedMs();
        const FrameFigures one = FrameTimes(*app, driver, false);
        const double waited = PictureCache::WaitedMs() - waitedBefore;
        runWallP99.push_back(Percentile(one.wall, 0.99));
        runCpuP99.push_back(Percentile(one.cpu, 0.99));
        if (qEnvironmentVariableIsSet("BENCH_GAME_LIST_LATE"))
            for (size_t i = 0; i < one.wall.size(); ++i)
                if (one.wall[i] > FRAME_BUDGET_MS || one.cpu[i] > FRAME_BUDGET_MS)
                    std::printf("    frame %3zu: wall %5.2f ms, CPU %5.2f ms, began at %.6f s\n", i, one.wall[i], one.cpu[i],
                                one.began[i]);
        std::printf("  run %d: wall p99 %5.2f ms  max %5.2f | UI-thread CPU p99 %5.2f ms  max %5.2f (%zu frames) | "
                    "UI thread waited %.2f ms for pictures still drawing on workers\n",
                    run + 1, runWallP99.back(), Max(one.wall), runCpuP99.back(), Max(one.cpu), one.wall.size(), waited);
        append(shipped, one);
        append(live, FrameTimes(*app, driver, true));
    }
    PrintFrames("shipped (shadows in cached pictures)", shipped);
    PrintLateFrames(shipped);
    const double worstP99 = Max(runWallP99);
    std::printf("  shipped, p99 over the %d runs: wall worst %5.2f ms, median %5.2f | UI-thread CPU worst %5.2f ms, "
                "median %5.2f (budget 8 on wall, worst run) %s\n",
                FRAME_RUNS, worstP99, UpperMedian(runWallP99), Max(runCpuP99), UpperMedian(runCpuP99),
                worstP99 <= 8.0 ? "met" : "MISSED");
    if (framesOnly) {
        driver.Uninstall();
        delete app;
        return s_failed ? 1 : 0;
    }
    {
        // Of a tap's work, the per-word count update: one committed statement.
        std::vector<double> updates;
        const int key = app->Data().Quiz().SelectGameWords(PLAYER_1, QStringLiteral("4"), 1).wordIDs.value(0);
        for (int i = 0; i < 30; ++i) {
            QElapsedTimer t;
            t.start();
            app->Data().Quiz().RecordAnswer(PLAYER_1, key, true);
            updates.push_back(MsSince(t));
        }
        std::printf("  of a tap: the per-word count UPDATE    median %5.2f ms  p99 %5.2f ms\n", UpperMedian(updates),
                    Percentile(updates, 0.99));
        // For comparison only: the same statement on a copy of the database
        // in write-ahead-log mode with normal syncing (not what the app runs).
        QTemporaryDir copyDir;
        const QString copy = copyDir.path() + QStringLiteral("/copy.db");
        QFile::copy(Paths::StorageDir() + QLatin1Char('/') + BuildConfig::DB_NAME, copy);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("walcopy"));
            db.setDatabaseName(copy);
            if (db.open()) {
                QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
                QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
                std::vector<double> wal;
                for (int i = 0; i < 30; ++i) {
                    QElapsedTimer t;
                    t.start();
                    QuizQueries(db).RecordAnswer(PLAYER_1, key, true);
                    wal.push_back(MsSince(t));
                }
                std::printf("  (the same UPDATE in WAL mode, synchronous NORMAL: median %5.2f ms  p99 %5.2f ms)\n",
                            UpperMedian(wal), Percentile(wal, 0.99));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("walcopy"));
    }
    PrintFrames("live shadow effects on moving items", live);

    driver.Uninstall();
    delete app;
    return s_failed ? 1 : 0;
}
