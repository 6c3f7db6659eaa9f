// Screenshot scenarios of the progress records: both screens empty, with a
// few rows, full, sorted by another column, and under their YES/NO question.
#include "data/QuizQueries.h"
#include "platform/DataGrid.h"
#include "records/ResultsLogScreen.h"
#include "records/StatsScreen_Pellorin.h"
#include "app/QuizApp.h"
#include "shots/ShotScenarios.h"
#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
// Writes word counts or quiz results for the current profile into the app's database and then
// opens the matching records screen. The rows go in before the navigation call, so the screen
// finds them when it opens. ShowStats and ShowResults return the screen, or null if another one is
// current, and the scenarios use it to sort the grid or to bring up the reset question. A count of
// 0 writes nothing and gives the empty screen.
void WaitForData(QuizApp& app)
{
    QElapsedTimer t;
    t.start();
    while (!app.XMLdata() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Gives `n` built-in words right and wrong counts that make them problem
// words, a spread of scores among them; a long word among them.
void MakeProblemWords(QuizApp& app, int n)
{
    // The three tables are read by the same index and must keep the same length: index 0 is
    // "because" with 1 right and 3 wrong. Their 12 entries cap n.
    static const QStringList words = {"because", "together", "there", "their", "would", "could",
                                      "thank", "always", "around", "myself", "before", "which"};
    static const int right[] = {1, 0, 3, 2, 5, 0, 4, 1, 2, 6, 0, 3};
    static const int wrong[] = {3, 2, 4, 2, 5, 1, 3, 1, 2, 4, 6, 2};
    const QuizQueries queries(app.GetDB());
    for (int i = 0; i < n && i < words.size(); ++i)
        queries.SetWordCounts(app.DataStore().CurrentProfileId(), words[i], right[i], wrong[i]);
}

void MakeResults(QuizApp& app, int n)
{
    // The 7 levels and 12 scores repeat at different lengths, so n may exceed both: row index 7 is
    // "Grade 1" again, but with 2 right and 5 wrong.
    static const char* levels[] = {"Grade 1", "PK", "All Levels", "K", "Grade 3", "Grade 2", "Animals at home"};
    static const int right[] = {7, 9, 1, 5, 3, 10, 6, 2, 8, 4, 7, 0};
    static const int wrong[] = {3, 1, 3, 5, 4, 0, 1, 5, 2, 1, 0, 0};
    const QDateTime start(QDate(2026, 9, 30), QTime(8, 5, 9));
    const QuizQueries queries(app.GetDB());
    // Rows lie 3 h 2 min 17 s apart, so that no two share a time: 08:05:09, then 11:07:26. Row
    // index 6 falls past midnight, at 02:18:51 on the next day. Row index 11 has neither right nor
    // wrong answers.
    for (int i = 0; i < n; ++i)
        queries.SaveQuizResult(app.DataStore().CurrentProfileId(), start.addSecs(i * 3 * 3600 + i * 137), right[i % 12], wrong[i % 12], levels[i % 7]);
}

StatsScreen_Pellorin* ShowStats(QuizApp& app, int problemWords)
{
    WaitForData(app);
    MakeProblemWords(app, problemWords);
    app.Navigation().OnOpeningScreen_ShowStats();
    return qobject_cast<StatsScreen_Pellorin*>(app.CurrentScreen());
}

ResultsLogScreen* ShowResults(QuizApp& app, int results)
{
    WaitForData(app);
    MakeResults(app, results);
    app.Navigation().OnOpeningScreen_ShowResultsLog();
    return qobject_cast<ResultsLogScreen*>(app.CurrentScreen());
}
}  // namespace

PELLORIN_SHOT("records_stats_empty") { ShowStats(app, 0); }
PELLORIN_SHOT("records_stats_three") { ShowStats(app, 3); }
PELLORIN_SHOT("records_stats_ten") { ShowStats(app, 12); }
PELLORIN_SHOT("records_stats_sorted_by_right")
{
    // Sorted once the screen is up, through the grid itself.
    if (StatsScreen_Pellorin* screen = ShowStats(app, 7))
        screen->Grid()->SortByColumn(StatsScreen_Pellorin::RIGHT, Qt::DescendingOrder);
}
PELLORIN_SHOT("records_stats_yesno")
{
    if (StatsScreen_Pellorin* screen = ShowStats(app, 5))
        screen->OnResetWordStats();
}

PELLORIN_SHOT("records_results_empty") { ShowResults(app, 0); }
PELLORIN_SHOT("records_results_three") { ShowResults(app, 3); }
PELLORIN_SHOT("records_results_ten") { ShowResults(app, 12); }
PELLORIN_SHOT("records_results_sorted_by_score")
{
    if (ResultsLogScreen* screen = ShowResults(app, 8))
        screen->Grid()->SortByColumn(ResultsLogScreen::SCORE, Qt::DescendingOrder);
}
PELLORIN_SHOT("records_results_yesno")
{
    // Calls the reset handler directly, with rows behind the question.
    if (ResultsLogScreen* screen = ShowResults(app, 6))
        screen->OnResetQuizResults();
}
