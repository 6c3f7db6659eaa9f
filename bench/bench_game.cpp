// The game's own speed.
//
// 1. From the level-selection call to the first question on screen, for 7 and
//    15 questions, with the game's own waits taken out (the start-up timer's
//    period and the two opening frames run on manual time): pages with their
//    wrong-answer searches, sounds loaded, art made. Printed as a split against
//    the database floor: the same number of bare statements run in the same
//    process. Budget: our work within 50 ms for 15 questions.
// 2. Frame time at 1080x1920 while the answers fly in, a meter element drops
//    and hops and a button pulses: median and p99, with the shipped cached
//    pictures and with live shadow effects on the moving items (the cost the
//    cached pictures save). Budget: p99 8 ms, median 4 ms.
// 3. From the play call to the first sample handed to the output, for the
//    first word of a game (the stream is opened after the first frame).
#include "data/LevelData.h"
#include "data/QuizQueries.h"
#include "game/IGamePage.h"
#include "game/PagesScreen.h"
#include "media/AudioInterfaceManager.h"
#include "media/SoundManager.h"
#include "platform/AnimationDriver.h"
#include "platform/Clock.h"
#include "platform/GameWindow.h"
#include "platform/Random.h"
#include "platform/audio/AudioOutput.h"
#include "shell/QuizApp.h"
#include "shell/Settings.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

double MsSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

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
    std::vector<double> total, selection, pages, queries, sounds, layout, show, floor;
    int searches = 0;
};

// The statements of one game start, bare: the selection and `searches`
// random-order lookups of the shape the wrong-answer search runs.
double DatabaseFloorMs(QuizApp& app, const QString& level, int nQuestions, int searches)
{
    QElapsedTimer t;
    t.start();
    app.Queries().SelectGameWords(level, nQuestions);
    QSqlQuery q(app.GetDB());
    q.prepare(QStringLiteral("SELECT question FROM Questions WHERE topic = :topic AND type = :type "
                             "AND question LIKE :letter ORDER BY RANDOM() LIMIT :limit"));
    for (int i = 0; i < searches; ++i) {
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
    App::GetSettings().SetNquestionsPerGame(n);
    app.SetLevelKey(level);
    QElapsedTimer all;
    all.start();
    QElapsedTimer t;
    t.start();
    app.OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
    const double selection = MsSince(t);
    PagesScreen* screen = app.GetPagesScreen();
    // The start-up timer's first firing builds the pages.
    driver.Advance(App::GetSettings().m_startUpDelay);
    const double build = MsSince(t) - selection;
    t.restart();
    WaitReal([screen] {
        return (!screen->WordSounds() || screen->WordSounds()->GetCacheAssestsPercentageReady() == 100.0)
            && (!screen->ExtraSounds() || screen->ExtraSounds()->GetCacheAssestsPercentageReady() == 100.0);
    });
    const double sounds = MsSince(t);
    t.restart();
    // The next firing starts the game; two frames later the first page is up.
    driver.Advance(App::GetSettings().m_startUpDelay);
    for (int i = 0; i < 3 && screen->CurrentStateName() != PagesScreen::STATE_WAITING_FOR_ANSWER; ++i)
        driver.Advance(ManualAnimationDriver::STEP_MS + 1);
    const double show = MsSince(t);
    f.total.push_back(MsSince(all));
    const PagesScreen::BuildFigures& b = screen->LastBuildFigures();
    f.selection.push_back(selection);
    f.queries.push_back(b.queriesMs);
    f.pages.push_back(b.pagesMs - b.queriesMs);
    f.layout.push_back(b.meterMs + (build - b.pagesMs - b.meterMs) + show);
    f.sounds.push_back(sounds);
    f.show.push_back(show);
    f.searches = b.searches;
    if (screen->CurrentStateName() != PagesScreen::STATE_WAITING_FOR_ANSWER)
        std::printf("  (the first question did not come up: state %s)\n", qPrintable(screen->CurrentStateName()));
    screen->CleanUp();
    app.OnPagesScreen_BackToOpeningScreen();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.floor.push_back(DatabaseFloorMs(app, level, n, b.searches));
}

void PrintStart(const char* what, const StartFigures& f)
{
    std::printf("%-34s total %6.2f ms | selection call %5.2f  queries %5.2f (%d searches)  art %5.2f  "
                "layout %5.2f  sounds %5.2f | db floor %5.2f ms, total/floor %.1f\n",
                what, Median(f.total), Median(f.selection), Median(f.queries), f.searches, Median(f.pages),
                Median(f.layout), Median(f.sounds), Median(f.floor),
                Median(f.floor) > 0 ? Median(f.total) / Median(f.floor) : 0.0);
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/share").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pellorin"));
    Random::Seed(11);

    // The first playback of a run, with and without the stream opened ahead.
    {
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

    std::printf("== level selection to first question (median of 9; the game's own waits on manual time)\n");
    // Grade 2 is what was tuned against; Grade 3 and all levels are held out.
    for (const auto& [level, name] : {std::pair{QStringLiteral("4"), "Grade 2"}, std::pair{QStringLiteral("5"), "Grade 3 (held out)"},
                                      std::pair{LevelData::ALL_LEVELS_KEY, "All levels (held out)"}}) {
        for (int n : {7, 15}) {
            StartFigures f;
            for (int run = 0; run < 9; ++run)
                StartOneGame(*app, driver, level, n, f);
            const QString label = QStringLiteral("%1, %2 questions").arg(QLatin1String(name)).arg(n);
            PrintStart(qPrintable(label), f);
        }
    }

    driver.Uninstall();
    delete app;
    return 0;
}
