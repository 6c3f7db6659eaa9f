// QuizApp's way into the custom words editor, and what the editor needs when
// the app is sent to the background.
#include "editor/EditorScreensContainer.h"
#include "shell/QuizApp.h"

void QuizApp::OnOpeningScreen_ShowWordListsEditorScreen()
{
    auto* editor = new EditorScreensContainer(EditorServices::FromApp(*this));
    SetActiveView(editor);
    editor->Init();
    m_openingScreen = nullptr;
}

void QuizApp::OnDeactivate()
{
    if (auto* editor = qobject_cast<EditorScreensContainer*>(CurrentScreen()))
        editor->CleanUpDetailsScreen();
}
