// QuizApp's navigation: which screen follows which. Screens call these
// operations and never create each other.
#include "screens/OpeningScreen_Pellorin.h"
#include "screens/WelcomeScreen.h"
#include "shell/AppDataStore.h"
#include "shell/IMobileView.h"
#include "shell/QuizApp.h"

bool QuizApp::ShouldShowWelcomeScreen() const
{
    return BuildConfig::m_appStore != AppStore::LAUNCHPAD && m_dataStore->GetUsageData().GetTimesPlayed() == 0;
}

WelcomeScreen* QuizApp::GetWelcomeScreen() const { return qobject_cast<WelcomeScreen*>(m_welcomeScreen.data()); }

OpeningScreen_Pellorin* QuizApp::GetOpeningScreen() const
{
    return qobject_cast<OpeningScreen_Pellorin*>(m_openingScreen.data());
}

void QuizApp::ShowWelcomeScreen()
{
    auto* screen = new WelcomeScreen(this);
    m_welcomeScreen = screen;
    SetActiveView(screen);
}

void QuizApp::ShowOpeningScreen()
{
    auto* screen = new OpeningScreen_Pellorin(this, m_openingScreenCarouselCurrentPanelIndex);
    m_openingScreen = screen;
    SetActiveView(screen);
}

void QuizApp::OnAnyScreen_BackToOpeningScreen(IMobileView* screen)
{
    if (screen)
        screen->CleanUp();
    ShowOpeningScreen();
}

// The screens behind these come with the word statistics, the results log,
// the custom words editor and the rating prompt.
void QuizApp::OnOpeningScreen_ShowStats(const QString&) {}
void QuizApp::OnOpeningScreen_ShowResultsLog() {}
void QuizApp::OnOpeningScreen_ShowWordListsEditorScreen() {}
void QuizApp::ShowRateAppDialog(Node*) {}

void QuizApp::OnOpeningScreen_SelectionMade(const QString&) {}
void QuizApp::OnPagesScreen_BackToOpeningScreen() {}
void QuizApp::OnClosingScreen_NewGame() {}
void QuizApp::OnClosingScreen_Replay(int) {}
void QuizApp::OnResetQuizResults() {}
