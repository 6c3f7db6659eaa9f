// The progress records with 50,000 custom words and 1,000 results stored:
// each screen from the tap (the shell's navigation call) to its first painted
// frame, against a floor measured in the same run (placing a bare screen with
// the same background and title and painting it); and the problem-word query
// over the 50,000 words, as the home screen runs it each time it is built
// (limit 1) and as the screen runs it (limit 10), against a plain count over
// the same table. The first opening (cold: fonts, art, the table's style) is
// printed apart from the median of the later ones. 320 x 480 is what the code
// was tuned on; 1080 x 1920 is held out.
// Then, with 30 players (10,000 games each for the 29 added), switching
// player: a face chosen on the picker to home painted, against the same floor.
#include "BareScreen.h"
#include "BenchProcess.h"
#include "BenchStats.h"
#include "data/ProfileStore.h"
#include "data/QuizQueries.h"
#include "data/RecordsQueries.h"
#include "data/WordDatabase.h"
#include "platform/GameWindow.h"
#include "platform/TextNode.h"
#include "ui/IMobileView.h"
#include "ui/Layout.h"
#include "app/QuizApp.h"
#include "platform/WorkerDrain.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// The first profile, which holds everything with one profile.
constexpr int PLAYER_1 = 1;

namespace {
constexpr int CUSTOM_WORDS = 50000;
constexpr int RESULTS = 1000;
constexpr int PLAYERS = 30;
constexpr int RESULTS_EACH = 10000;  // games of each further player
constexpr int RUNS = 25;
constexpr double BUDGET_MS = 30;  // own work from the tap to the first painted frame

using BenchStats::UpperMedian;

struct Figures
{
    double cold = 0;
    double median = 0;
};


Figures Measure(GameWindow& window, QImage& frame, const std::function<void()>& tap)
{
    std::vector<double> ms;
    Figures f;
    for (int i = 0; i <= RUNS; ++i) {
        QElapsedTimer t;
        t.start();
        tap();
        window.viewport()->render(&frame);
        const double elapsed = t.nsecsElapsed() / 1e6;
        if (i == 0)
            f.cold = elapsed;
        else
            ms.push_back(elapsed);
        // The screen replaced is deleted later; not part of the next tap.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    f.median = UpperMedian(ms);
    return f;
}

double TimeQuery(const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < RUNS; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return UpperMedian(ms);
}

void Fill(QuizApp& app)
{
    QSqlDatabase db = app.GetDB();
    db.transaction();
    QSqlQuery words(db);
    words.prepare("INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers) "
                  "VALUES ('2026-01-01T00:00:00.000', :q, :q2, 'custom', :topic, :r, :w)");
    for (int i = 0; i < CUSTOM_WORDS; ++i) {
        const QString word = QStringLiteral("w%1").arg(i);
        words.bindValue(":q", word);
        words.bindValue(":q2", word);
        words.bindValue(":topic", QStringLiteral("custom%1").arg(i % 10 + 1));
        // Every word answered a little; about one in six a problem word.
        words.bindValue(":r", i % 7);
        words.bindValue(":w", i % 5);
        words.exec();
    }
    db.commit();
    // The counts are the first player's.
    QSqlQuery(db).exec("INSERT OR REPLACE INTO WordStats (fk_profile, fk_question, nRightAnswers, nWrongAnswers) "
                       "SELECT 1, pk_ID, nRightAnswers, nWrongAnswers FROM Questions "
                       "WHERE nRightAnswers <> 0 OR nWrongAnswers <> 0");
    const QuizQueries queries(db);
    db.transaction();
    const QDateTime t0(QDate(2026, 1, 1), QTime(8, 0));
    for (int i = 0; i < RESULTS; ++i)
        queries.SaveQuizResult(PLAYER_1, t0.addSecs(i * 3917), i % 11, i % 4, QStringLiteral("Grade %1").arg(i % 3 + 1));
    db.commit();
}

// 29 more players, each with counts on about two words in three and RESULTS_EACH games.
void FillPlayers(QuizApp& app)
{
    QSqlDatabase db = app.GetDB();
    ProfileStore profiles = app.Data().Profiles();
    for (int p = 2; p <= PLAYERS; ++p)
        profiles.Add(QStringLiteral("Kid %1%2").arg(QChar('a' + p % 26)).arg(QChar('a' + p / 26)),
                     QStringLiteral("ProfileFace_%1").arg(1 + p % 16));
    db.transaction();
    QSqlQuery(db).exec("INSERT OR REPLACE INTO WordStats (fk_profile, fk_question, nRightAnswers, nWrongAnswers) "
                       "SELECT p.pk_ID, q.pk_ID, (q.pk_ID * p.pk_ID) % 5, (q.pk_ID + 3 * p.pk_ID) % 3 "
                       "FROM Profiles p, Questions q WHERE p.pk_ID > 1 AND (q.pk_ID + p.pk_ID) % 3 <> 0");
    QSqlQuery q(db);
    q.prepare("INSERT INTO QuizResults (created_ts, topic, nRightAnswers, nWrongAnswers, fk_profile) "
              "VALUES (:ts, 'Grade 1', :r, :w, :p)");
    const QDateTime t0(QDate(2025, 1, 1), QTime(8, 0));
    for (int p = 2; p <= PLAYERS; ++p)
        for (int i = 0; i < RESULTS_EACH; ++i) {
            q.bindValue(":ts", WordDatabase::TimestampText(t0.addSecs(i * 600 + p)));
            q.bindValue(":r", i % 8);
            q.bindValue(":w", i % 3);
            q.bindValue(":p", p);
            q.exec();
        }
    db.commit();
}

void RunAt(QSize size, bool heldOut)
{
    GameWindow window;
    window.resize(size);
    window.show();
    auto* app = new QuizApp();
    app->AttachToWindow(&window);
    app->OnResize(size);
    QElapsedTimer wait;
    wait.start();
    while (!app->XMLdata() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (app->Database().GetNumberOfRows(WordDatabase::StoredRows::Words) < CUSTOM_WORDS)
        Fill(*app);
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    window.viewport()->render(&frame);

    const Figures floor = Measure(window, frame, [app] { app->SetActiveView(new BareScreen(app->Ui(), app->GetLayout(), QStringLiteral("Recent Results"))); });
    const Figures stats = Measure(window, frame, [app] { app->Navigation().OnOpeningScreen_ShowStats(); });
    const Figures log = Measure(window, frame, [app] { app->Navigation().OnOpeningScreen_ShowResultsLog(); });
    std::printf("\n%dx%d%s: tap to first painted frame, ms (cold first opening / median of %d)\n", size.width(),
                size.height(), heldOut ? " (held out)" : "", RUNS);
    std::printf("  floor (bare screen, same background and title)  %6.2f / %6.2f\n", floor.cold, floor.median);
    // Judged on the cold first opening as well as the warm ones, at every size.
    for (auto [name, f] : {std::pair{"Problem Words", stats}, std::pair{"Recent Results", log}}) {
        const double coldOwn = f.cold - floor.cold, warmOwn = f.median - floor.median;
        const bool met = coldOwn <= BUDGET_MS && warmOwn <= BUDGET_MS;
        std::printf("  %-15s %6.2f / %6.2f   own work cold %5.2f / warm %5.2f ms (budget %.0f) %s   ratio to floor %.2f\n",
                    name, f.cold, f.median, coldOwn, warmOwn, BUDGET_MS, met ? "met" : "MISSED",
                    f.median / floor.median);
    }

    if (!heldOut) {
        // Switching player: a face tapped on the picker to home drawn, over 30 players.
        if (app->Data().Profiles().Count() < PLAYERS)
            FillPlayers(*app);
        int next = 1;
        const Figures home = Measure(window, frame, [app] { app->SetActiveView(new BareScreen(app->Ui(), app->GetLayout(), QStringLiteral("Recent Results"))); });
        const Figures switching = Measure(window, frame, [app, &next] {
            next = next % PLAYERS + 1;
            app->Navigation().OnPlayerPicker_Chosen(next);
        });
        if (app->DataStore().CurrentProfileId() != next || !app->Navigation().GetOpeningScreen())
            std::fprintf(stderr, "bench_records: switching player did not reach home\n"), std::exit(1);
        std::printf("\n%d players, %d results each: face tapped to home drawn, ms (cold / median of %d)\n", PLAYERS,
                    RESULTS_EACH, RUNS);
        std::printf("  floor %6.2f / %6.2f | switch %6.2f / %6.2f   own work %5.2f ms (budget 30)\n", home.cold,
                    home.median, switching.cold, switching.median, switching.median - home.median);
        app->DataStore().SelectProfile(1);
    }

    if (!heldOut) {
        const QSqlDatabase db = app->GetDB();
        const RecordsQueries records(db);
        const double count = TimeQuery([&db] {
            QSqlQuery q(db);
            q.exec("SELECT COUNT(*) FROM Questions WHERE nRightAnswers >= 0");
            q.next();
        });
        const double home = TimeQuery([app] { app->Data().Quiz().AnyProblemWords(PLAYER_1); });
        const double screen = TimeQuery([&records] { records.SelectProblemWords(PLAYER_1, 10); });
        const double results = TimeQuery([&records] { records.SelectRecentResults(PLAYER_1, 10); });
        std::printf("\nqueries over %d words and %d results, median ms\n", CUSTOM_WORDS, RESULTS);
        std::printf("  floor: a counting scan of Questions      %6.3f\n", count);
        std::printf("  problem words, limit 1 (home screen)     %6.3f   ratio %.2f\n", home, home / count);
        std::printf("  problem words, limit 10 (this screen)    %6.3f   ratio %.2f\n", screen, screen / count);
        std::printf("  ten newest results                       %6.3f\n", results);
    }
    delete app;
}
}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    BenchProcess::UseHome(home.path());
    QApplication qapp(argc, argv);
    WorkerDrain drainWorkers;
    QCoreApplication::setApplicationName("Pellorin");
    RunAt(QSize(320, 480), false);
    RunAt(QSize(1080, 1920), true);
    return 0;
}
