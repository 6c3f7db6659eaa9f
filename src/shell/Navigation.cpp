// QuizApp's navigation: which screen follows which. Screens call these
// operations and never create each other.
#include "shell/IMobileView.h"
#include "shell/QuizApp.h"
#include "screens/StartScreen.h"

void QuizApp::ShowOpeningScreen()
{
    SetActiveView(new StartScreen());
}

void QuizApp::OnAnyScreen_BackToOpeningScreen(IMobileView* screen)
{
    if (screen)
        screen->CleanUp();
    ShowOpeningScreen();
}

void QuizApp::OnOpeningScreen_SelectionMade(const QString&) {}
void QuizApp::OnPagesScreen_BackToOpeningScreen() {}
void QuizApp::OnClosingScreen_NewGame() {}
void QuizApp::OnClosingScreen_Replay(int) {}
