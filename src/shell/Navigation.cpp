// QuizApp's navigation: which screen follows which. Screens call these
// operations and never create each other.
#include "data/QuizQueries.h"
#include "game/PagesScreen.h"
#include "media/AudioInterfaceManager.h"
#include "screens/OpeningScreen_Pellorin.h"
#include "screens/WelcomeScreen.h"
#include "shell/AppDataStore.h"
#include "shell/IMobileView.h"
#include "shell/QuizApp.h"
#include "shell/Settings.h"
#include <utility>

bool QuizApp::ShouldShowWelcomeScreen() const
{
    return BuildConfig::m_appStore != AppStore::LAUNCHPAD && m_dataStore->GetUsageData().GetTimesPlayed() == 0;
}

// The QPointer turns null when the screen is destroyed, and qobject_cast passes null through, so a
// caller gets nullptr rather than a stale pointer.
WelcomeScreen* QuizApp::GetWelcomeScreen() const { return qobject_cast<WelcomeScreen*>(m_welcomeScreen.data()); }

OpeningScreen_Pellorin* QuizApp::GetOpeningScreen() const
{
    return qobject_cast<OpeningScreen_Pellorin*>(m_openingScreen.data());
}

void QuizApp::ShowWelcomeScreen()
{
    // Made inside the window, so that its art can start drawing at once.
    auto* screen = new WelcomeScreen(this, m_containerActiveView);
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

const Skin& QuizApp::CurrentSkin() const
{
    // A stored index outside the list falls back to the first skin: with 3 skins, -1 and 3 both
    // give skin 0. The list must not be empty, since at(0) needs an element.
    const int index = GetSettings().m_skinIndex;
    return m_skinsArray.at(index >= 0 && index < m_skinsArray.size() ? index : 0);
}

Node* QuizApp::ShowMessageBox(const QString& type, const QString& text, std::function<void(const QString&)> onAnswer)
{
    // Without a box factory, or before first attachment, there is no box: the caller gets nullptr
    // and onAnswer is never called.
    if (!m_gamePieces.makeMessageBox || !m_layout)
        return nullptr;
    Node* box = m_gamePieces.makeMessageBox(type, text, std::move(onAnswer));
    if (!box)
        return nullptr;
    box->setPos(m_layout->center());
    ShowDialog(box);
    return box;
}

void QuizApp::OnOpeningScreen_SelectionMade(const QString&)
{
    DataStore().CountGameStart();
    // Every effect of the game must be ready before it starts.
    if (!m_audioInterfaceManager || m_audioInterfaceManager->GetCacheAssestsPercentageReady() < 100.0) {
        // A missing sound manager ends here too. No game is made and the current screen stays, so
        // the player can choose again.
        ShowMessageBox(QStringLiteral("OK"), QStringLiteral("A sound file failed to load.\nPlease try again."));
        return;
    }
    const QuizQueries::GameSelection selection =
        Queries().SelectGameWords(m_selectedLevelKey, GetSettings().GetNquestionsPerGame());
    const bool customWords = m_selectedLevelKey.contains(QStringLiteral("custom"));
    // An earlier game is cleaned up while the member still points to it, before the new one takes
    // its place.
    if (m_pagesScreen)
        m_pagesScreen->CleanUp();
    m_pagesScreen = new PagesScreen(*this, CurrentSkin(), selection.pages, selection.wordIDs, customWords, m_gamePieces);
    SetActiveView(m_pagesScreen);
}

void QuizApp::OnPagesScreen_BackToOpeningScreen()
{
    // Clearing the member first makes a repeated call find null and return, while the local
    // pointer keeps the game in reach.
    PagesScreen* game = std::exchange(m_pagesScreen, nullptr);
    if (!game)
        return;
    game->ResetQuiz();
    ShowOpeningScreen();
}

void QuizApp::OnClosingScreen_NewGame()
{
    PagesScreen* game = std::exchange(m_pagesScreen, nullptr);
    if (!game)
        return;
    SaveAppData();
    // Read before CleanUp, so the removal below doesn't depend on what CleanUp leaves in the game.
    Node* results = game->ResultsDialog();
    game->CleanUp();
    RemoveDialog(results);
    ShowOpeningScreen();
    game->ResetQuiz();
}

// Unlike a new game, a replay keeps m_pagesScreen and restarts that same object, passing phase on;
// no screen is placed here.
void QuizApp::OnClosingScreen_Replay(int phase)
{
    if (!m_pagesScreen)
        return;
    SaveAppData();
    Node* results = m_pagesScreen->ResultsDialog();
    m_pagesScreen->CleanUp();
    RemoveDialog(results);
    m_pagesScreen->ReplayThisGame(phase);
}
