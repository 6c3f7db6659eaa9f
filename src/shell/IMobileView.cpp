/*
 * Lets screens reach the application object and close a dialog, saving app data first.
 */
#include "shell/IMobileView.h"
#include "shell/QuizApp.h"

QuizApp* IMobileView::GetApp() const { return QuizApp::GetApp(); }

void IMobileView::CloseDialog(Node* dialog)
{
    QuizApp* app = QuizApp::GetApp();
    app->SaveAppData();
    app->RemoveDialog(dialog);
}
