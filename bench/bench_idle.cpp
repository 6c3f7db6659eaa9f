// Work at rest: every screen, once its animations have settled, should use
// under 0.5 % of a core. The app runs in this process at 480x800; each screen
// is shown, left to settle, then the process's CPU time (every thread) is
// taken over a measuring window of real time. Screens: welcome, home on a
// first visit, home with the navigation band full, home after a game,
// problem words, results log and the editor's list chooser. On the home
// screens after three games the pulsing rate button is offered, and its
// breathing is judged with them: a run in which it is missing there fails.
// The timers that
// fired in the window are counted by the class of the object they belong to,
// so a figure over budget says what ran.
//
// With --load N, N busy processes share the app's cores for the whole run
// (all of them pinned with the app to cores 0 and 1 when --two-cores is
// given too): a loaded machine must not make rest more expensive.
//
//   bench_idle [--seconds S] [--settle-ms MS] [--load N] [--two-cores]
#include "BenchProcess.h"
#include "BenchStats.h"
#include "app/QuizApp.h"
#include "data/QuizQueries.h"
#include "furniture/SimpleButtonExtended.h"
#include "game/PagesScreen.h"
#include "home/OpeningScreen_Pellorin.h"
#include "media/AudioInterfaceManager.h"
#include "media/SoundManager.h"
#include "platform/GameWindow.h"
#include "platform/WorkerDrain.h"
#include "ui/AppDataStore.h"
#include "ui/Settings.h"
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

constexpr double BUDGET_PERCENT = 0.5;

struct Options
{
    int seconds = 30;
    int settleMs = 4000;
    int load = 0;
    bool twoCores = false;
};

double ProcessCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}


void RunFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool WaitFor(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        RunFor(5);
    return done();
}

// Counts timer events by the class of their receiver.
class TimerCounter : public QObject
{
public:
    QHash<QByteArray, int> counts;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && watched)
            ++counts[QByteArray(watched->metaObject()->className())];
        return false;
    }
    QString Top(int n) const
    {
        QList<QPair<int, QByteArray>> sorted;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            sorted.append({it.value(), it.key()});
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList parts;
        for (int i = 0; i < std::min<int>(n, sorted.size()); ++i)
            parts << QStringLiteral("%1 x%2").arg(QString::fromLatin1(sorted[i].second)).arg(sorted[i].first);
        return parts.isEmpty() ? QStringLiteral("no timer fired") : parts.join(QStringLiteral(", "));
    }
};

struct Screen
{
    const char* name;
    std::function<bool(QuizApp&)> show;  // false when the screen did not come up
    bool rateButton = false;             // the home screen must offer its rate button
};

SimpleButtonExtended* RateButton(QuizApp& app)
{
    OpeningScreen_Pellorin* home = app.Navigation().GetOpeningScreen();
    return home ? home->NavigationButtons().value(0) : nullptr;
}

// A game of three questions started and left for home once its first
// question is up, as a child pressing Home would.
bool PlayAndGoHome(QuizApp& app)
{
    app.DataStore().GetSettings().SetNquestionsPerGame(3);
    app.DataStore().SetLevelKey(QStringLiteral("3"));
    app.Navigation().OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
    PagesScreen* game = app.Navigation().GetPagesScreen();
    if (!game || !WaitFor([game] { return game->CurrentStateName() == PagesScreen::STATE_WAITING_FOR_ANSWER; }))
        return false;
    app.Navigation().OnPagesScreen_BackToOpeningScreen();
    return app.Navigation().GetOpeningScreen() != nullptr;
}

void MakeHistory(QuizApp& app)
{
    const QuizQueries queries(app.GetDB());
    queries.SaveQuizResult(1, QDateTime::currentDateTime(), 5, 2, QStringLiteral("K"));
    queries.RecordAnswer(1, 3, false);
    for (int i = 0; i < 3; ++i)
        app.DataStore().CountGameStart();
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--seconds" && hasValue)
            options.seconds = std::max(1, atoi(argv[++i]));
        else if (a == "--settle-ms" && hasValue)
            options.settleMs = std::max(0, atoi(argv[++i]));
        else if (a == "--load" && hasValue)
            options.load = std::max(0, atoi(argv[++i]));
        else if (a == "--two-cores")
            options.twoCores = true;
        else if (a == "--burn") {  // one busy load process
            if (i + 1 < argc && QByteArray(argv[i + 1]) == "--two-cores")
                BenchProcess::PinToTwoCores();
            for (volatile unsigned long x = 0;; x = x + 1) {
            }
        } else {
            std::fprintf(stderr, "usage: bench_idle [--seconds S] [--settle-ms MS] [--load N] [--two-cores]\n");
            return 2;
        }
    }
    if (options.twoCores)
        BenchProcess::PinToTwoCores();
    QTemporaryDir home;
    BenchProcess::UseHome(home.path());
    QApplication application(argc, argv);
    WorkerDrain drainWorkers;
    QCoreApplication::setApplicationName(QStringLiteral("Pellorin"));

    std::vector<std::unique_ptr<QProcess>> burners;
    for (int i = 0; i < options.load; ++i) {
        auto burner = std::make_unique<QProcess>();
        QStringList args{QStringLiteral("--burn")};
        if (options.twoCores)
            args << QStringLiteral("--two-cores");
        burner->start(QCoreApplication::applicationFilePath(), args);
        burners.push_back(std::move(burner));
    }

    GameWindow window;
    window.resize(480, 800);
    window.show();
    auto* app = new QuizApp();
    app->AttachToWindow(&window);
    if (!WaitFor([app] { return app->InterfaceSounds() && app->InterfaceSounds()->Sounds()->IsSettled(); })) {
        std::fprintf(stderr, "bench_idle: the data file or the interface effects never arrived\n");
        return 1;
    }

    const std::vector<Screen> screens{
        {"welcome", [](QuizApp& a) { return a.CurrentScreen() != nullptr; }},
        {"home, first visit", [](QuizApp& a) { a.Navigation().ShowOpeningScreen(); return a.Navigation().GetOpeningScreen() != nullptr; }},
        {"home, navigation band full", [](QuizApp& a) { MakeHistory(a); a.Navigation().ShowOpeningScreen(); return a.Navigation().GetOpeningScreen() != nullptr; }, true},
        {"problem words", [](QuizApp& a) { a.Navigation().OnOpeningScreen_ShowStats(); return a.CurrentScreen() != nullptr; }},
        {"results log", [](QuizApp& a) { a.Navigation().OnOpeningScreen_ShowResultsLog(); return a.CurrentScreen() != nullptr; }},
        {"editor's list chooser", [](QuizApp& a) { a.Navigation().OnOpeningScreen_ShowWordListsEditorScreen(); return a.CurrentScreen() != nullptr; }},
        {"home after a game", [](QuizApp& a) { a.Navigation().ShowOpeningScreen(); return PlayAndGoHome(a); }, true},
    };
    std::printf("at rest, 480x800, %d s each after %d ms to settle%s%s\n", options.seconds, options.settleMs,
                options.load ? qPrintable(QStringLiteral(", %1 busy processes beside").arg(options.load)) : "",
                options.twoCores ? ", on two cores" : "");
    bool allMet = true, failed = false;
    for (const Screen& screen : screens) {
        if (!screen.show(*app)) {
            std::printf("  %-28s did not come up\n", screen.name);
            failed = true;
            continue;
        }
        if (screen.rateButton && !RateButton(*app)) {
            std::printf("  %-28s came up without its rate button\n", screen.name);
            failed = true;
            continue;
        }
        RunFor(options.settleMs);
        TimerCounter counter;
        application.installEventFilter(&counter);
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = ProcessCpuMs();
        RunFor(options.seconds * 1000);
        const double percent = (ProcessCpuMs() - cpu0) / double(wall.elapsed()) * 100.0;
        application.removeEventFilter(&counter);
        const bool met = percent < BUDGET_PERCENT;
        allMet = allMet && met;
        const QString rate = !screen.rateButton ? QString()
                             : RateButton(*app) && RateButton(*app)->IsPulsing() ? QStringLiteral(" | rate button still breathing")
                                                                                 : QStringLiteral(" | rate button at rest");
        std::printf("  %-28s %6.3f %% of a core (budget %.1f) %-6s | %s%s\n", screen.name, percent, BUDGET_PERCENT,
                    met ? "met" : "MISSED", qPrintable(counter.Top(3)), qPrintable(rate));
        std::fflush(stdout);
    }
    std::printf("every screen at rest, the rate button's pulse included: %s\n", allMet && !failed ? "met" : "MISSED");
    for (auto& burner : burners) {
        burner->kill();
        burner->waitForFinished();
    }
    delete app;
    return failed ? 1 : 0;
}
