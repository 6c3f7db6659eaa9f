// QuizApp's ways to and from the progress records: the problem words and the
// results log, and the two questions that clear them.
#include "data/QuizQueries.h"
#include "records/ResultsLogScreen.h"
#include "records/StatsScreen_Pellorin.h"
#include "screens/AlertBox.h"
#include "screens/CustomEvent.h"
#include "shell/QuizApp.h"

// Brings up the two records screens and clears their data once the player has confirmed it. Each
// opener makes its screen, sets it as the active view and only then calls Init. The question about
// quiz results is raised here, and its answer comes back through the box's event. Rows go only on
// "YES", after which Init runs again on the records screen if it is the one showing.
void QuizApp::OnOpeningScreen_ShowStats(const QString&)
{
    auto* screen = new StatsScreen_Pellorin(this);
    SetActiveView(screen);
    screen->Init();
}

void QuizApp::OnOpeningScreen_ShowResultsLog()
{
    auto* screen = new ResultsLogScreen(this);
    SetActiveView(screen);
    screen->Init();
}

void QuizApp::OnResetWordStats_AlertBoxExit(const CustomEvent& event)
{
    if (event.m_customMessage == QStringLiteral("YES") && CurrentScreen()) {
        DeleteWordStats(selectedLevelKey());
        if (auto* stats = qobject_cast<StatsScreen_Pellorin*>(CurrentScreen()))
            stats->Init();
    } else {
        ShowDialogShade(false);
    }
}

void QuizApp::OnResetQuizResults()
{
    AlertBox* box =
        AlertBox::ShowCentred(CurrentScreen(), AlertBox::YESNO, QStringLiteral("Are you sure you want to delete quiz results?"));
    box->AddEventListener(CustomEvent::ALERT_BOX_YESNO_SELECTED, this,
                          [this](const CustomEvent& e) { OnResetQuizResults_AlertBoxExit(e); });
}

void QuizApp::OnResetQuizResults_AlertBoxExit(const CustomEvent& event)
{
    if (event.m_customMessage == QStringLiteral("YES")) {
        Queries().DeleteQuizResults();
        // The cast gives null when another screen is up; the results are deleted all the same.
        if (auto* log = qobject_cast<ResultsLogScreen*>(CurrentScreen()))
            log->Init();
    }
    ShowDialogShade(false);
}
