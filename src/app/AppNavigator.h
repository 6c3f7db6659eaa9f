#pragma once
#include "home/HomeServices.h"
#include "players/PlayersServices.h"
#include "records/RecordsServices.h"
#include "sharing/SharingServices.h"
#include "ui/Navigator.h"
#include <QObject>
#include <QPointer>
#include <functional>

class EditorScreensContainer;
class OpeningScreen_Pellorin;
class PagesScreen;
class QuizApp;
class WelcomeScreen;
class WordsSharing;
class ProgressReport;

// Which screen follows which. The screens ask through the Navigator
// interface; this builds each screen with the services it uses and places it.
class AppNavigator : public QObject, public Navigator
{
    Q_OBJECT
public:
    explicit AppNavigator(QuizApp& app);

    // Creates the welcome screen and places it.
    void ShowWelcomeScreen();
    void ShowOpeningScreen() override;
    void OnAnyScreen_BackToOpeningScreen(IMobileView* screen) override;
    void OnOpeningScreen_SelectionMade(const QString& mode) override;
    void OnOpeningScreen_ShowWordListsEditorScreen() override;
    void OnOpeningScreen_ShowStats(const QString& level = QString()) override;
    void OnOpeningScreen_ShowResultsLog() override;
    void OnOpeningScreen_ShowWordWall() override;
    void OnPagesScreen_BackToOpeningScreen() override;
    void OnClosingScreen_NewGame() override;
    void OnClosingScreen_Replay(int phase) override;
    void ShowRateAppDialog(Node* rateButton = nullptr) override;
    void ShowPlayerPicker() override;
    void OnPlayerPicker_Chosen(int profileId) override;
    void ShowGrownUpsBox(std::function<void()> onPassed = {}) override;
    void ShowPlayersScreen() override;
    void OnOptions_ExportWords() override;
    void OnOptions_ImportWords() override;
    void OnOptions_ProgressReport() override;
    // The export or import under way, or none.
    WordsSharing* Sharing() const;
    // The progress report under way, if any.
    ProgressReport* Report() const;
    // What the export and import are made with (the file chooser included).
    SharingServices MakeSharingServices();

    // A message box ("OK" or "YESNO") centred on the screen over the shade.
    // The answer handler may be empty.
    Node* ShowMessageBox(const QString& type, const QString& text, std::function<void(const QString&)> onAnswer = {});

    // The screens last made, or none once they are gone.
    WelcomeScreen* GetWelcomeScreen() const;
    OpeningScreen_Pellorin* GetOpeningScreen() const;
    PagesScreen* GetPagesScreen() const { return m_pagesScreen; }

private:
    // How long after home is shown the memory freed meanwhile goes back.
    static constexpr int RELEASE_DELAY_MS = 500;
    // Pictures kept at rest on home, in full screens of pixels.
    static constexpr int KEPT_SCREENS = 1;
    void ReleaseWhatHomeDoesNotShow(int keptScreens);
    // What the home and the records screens are made with.
    HomeServices Home() const;
    RecordsServices Records() const;
    PlayersServices Players() const;

    QuizApp& m_app;
    PagesScreen* m_pagesScreen = nullptr;
    QPointer<QObject> m_welcomeScreen;
    QPointer<QObject> m_openingScreen;
    QPointer<QObject> m_sharing;  // a WordsSharing
};
