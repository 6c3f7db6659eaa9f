/*
 * Builds the app's screens, hands them the services they use and makes them current, with home as
 * the place the others return to. A game start chooses the words, pauses the background
 * preparation and keeps the game in m_pagesScreen until it is left or replaced; going home lets
 * the preparation run on and releases cached pictures. Welcome and home are followed through
 * pointers that clear themselves, so their getters give null once the screen is deleted. Export,
 * import and progress report share one such pointer, which keeps them to one at a time.
 */
#include "app/AppNavigator.h"
#include "app/QuizApp.h"
#include "app/WordsFileChooser.h"
#include "editor/BadWordDetector.h"
#include "editor/CustomWordStorage.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "sharing/ProgressReport.h"
#include "sharing/WordsSharing.h"
#include <QDesktopServices>
#include <QUrl>
#include "platform/Clock.h"
#include "data/LevelCatalogue.h"
#include "editor/EditorScreensContainer.h"
#include "game/AnswerAbstract.h"
#include "game/PagesScreen.h"
#include "furniture/GrownUpCheck.h"
#include "home/GrownUpsBox.h"
#include "home/OpeningScreen_Pellorin.h"
#include "home/WelcomeScreen.h"
#include "players/PlayerPickerScreen.h"
#include "players/PlayersScreen.h"
#include "media/AudioInterfaceManager.h"
#include "platform/ArtLibrary.h"
#include "platform/GameWindow.h"
#include "platform/MemoryRelease.h"
#include "platform/PictureCache.h"
#include "rating/RatingDialog.h"
#include "records/ResultsLogScreen.h"
#include "records/StatsScreen_Pellorin.h"
#include "records/WordWallScreen.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"
#include "ui/Settings.h"
#include <QPointer>
#include <QTimer>
#include <utility>

// Runs while QuizApp is still being constructed, so it only keeps the reference. The app is its
// QObject parent and also holds it in a unique_ptr; that member is destroyed before the base class
// deletes its children, so the navigator is deleted once.
AppNavigator::AppNavigator(QuizApp& app) : QObject(&app), m_app(app) {}

HomeServices AppNavigator::Home() const { return HomeServices{m_app.Ui(), m_app.Data(), &m_app.Status()}; }

RecordsServices AppNavigator::Records() const { return RecordsServices{m_app.Ui(), m_app.Data()}; }

PlayersServices AppNavigator::Players() const { return PlayersServices{m_app.Ui(), m_app.Data()}; }

WelcomeScreen* AppNavigator::GetWelcomeScreen() const { return qobject_cast<WelcomeScreen*>(m_welcomeScreen.data()); }

OpeningScreen_Pellorin* AppNavigator::GetOpeningScreen() const
{
    return qobject_cast<OpeningScreen_Pellorin*>(m_openingScreen.data());
}

void AppNavigator::ShowWelcomeScreen()
{
    // Made inside the window, so that its art can start drawing at once.
    auto* screen = new WelcomeScreen(Home(), m_app.Dialogs().ActiveViewLayer());
    m_welcomeScreen = screen;
    m_app.SetActiveView(screen);
}

// The screen being left is looked up before SetActiveView, which changes the answer.
// m_openingScreen must be set before the release step, whose delayed part captures it. The
// preparation that a game start paused goes on again here.
void AppNavigator::ShowOpeningScreen()
{
    // The welcome shows once a run: none of its pictures is kept for later.
    const bool fromWelcome = m_app.CurrentScreen() && m_app.CurrentScreen() == GetWelcomeScreen();
    auto* screen = new OpeningScreen_Pellorin(Home(), m_app.DataStore().CarouselPanelIndex());
    m_openingScreen = screen;
    m_app.SetActiveView(screen);
    m_app.PauseGamePreparation(false);
    ReleaseWhatHomeDoesNotShow(fromWelcome ? 0 : KEPT_SCREENS);
}

void AppNavigator::ReleaseWhatHomeDoesNotShow(int keptScreens)
{
    // A game (or any screen before home) leaves its pictures kept for a next
    // visit: at rest on home, keep about a screen's worth, and hand what
    // the screen replaced freed back to the system once it has been deleted.
    const QSize screen = m_app.Window() ? m_app.Window()->size() : QSize(320, 480);
    // The limit grows with the window: 320 by 480 with one kept screen gives 153600 / 256 = 600,
    // and after the welcome the factor 0 makes it 0. The cast comes first so that the whole
    // product is computed in the wider type.
    PictureCache::ReleaseDownTo(qsizetype(screen.width()) * screen.height() * keptScreens / 256);
    AnswerAbstract::ReleaseSparePictures();
    // Once home has painted, it draws nothing new at rest: the art files'
    // parsed renderers go too (a later draw parses its file again), and the
    // program's pages that start-up or the game ran, unless another screen
    // came meanwhile.
    QTimer::singleShot(RELEASE_DELAY_MS, &m_app, [this, home = QPointer<OpeningScreen_Pellorin>(GetOpeningScreen())] {
        // If home was deleted or replaced during the delay, the renderers stay for the screen now
        // showing, and only the freed memory is handed back.
        if (home && m_app.CurrentScreen() == home) {
            ArtLibrary::ReleaseRenderers();
            MemoryRelease::ReturnProgramPagesSoon();
        }
        MemoryRelease::ReturnFreedMemorySoon();
    });
}

// The screen may be null; otherwise it is cleaned up while it is still the current one, before
// home replaces it.
void AppNavigator::OnAnyScreen_BackToOpeningScreen(IMobileView* screen)
{
    if (screen)
        screen->CleanUp();
    ShowOpeningScreen();
}

// Returns null, and drops the answer handler without calling it, when the app has no message box
// maker or no window yet. The maker itself may also give no box, and then nothing is placed.
Node* AppNavigator::ShowMessageBox(const QString& type, const QString& text, std::function<void(const QString&)> onAnswer)
{
    const GamePieces& pieces = m_app.Pieces();
    if (!pieces.makeMessageBox || !m_app.IsAttached())
        return nullptr;
    Node* box = pieces.makeMessageBox(m_app.CurrentScreen(), type, text, std::move(onAnswer));
    if (box)
        m_app.Dialogs().ShowCentred(box);
    return box;
}

void AppNavigator::OnOpeningScreen_SelectionMade(const QString&)
{
    // Every effect of the game must be ready before it starts.
    AudioInterfaceManager* sounds = m_app.InterfaceSounds();
    if (!sounds || sounds->GetCacheAssestsPercentageReady() < 100.0) {
        ShowMessageBox(QStringLiteral("OK"), QStringLiteral("A sound file failed to load.\nPlease try again."));
        return;
    }
    // Smart practice chooses through the practice queries, which also take today's local day; any
    // other practice setting uses the plain quiz selection. Both take the profile, the level and
    // the number of questions.
    const QString levelKey = m_app.DataStore().SelectedLevelKey();
    const Settings& settings = m_app.DataStore().GetSettings();
    const QuizQueries::GameSelection selection =
        settings.GetPractice() == Settings::PRACTICE_SMART
            ? m_app.Data().Practice().SelectSmartGameWords(m_app.DataStore().CurrentProfileId(), levelKey,
                                                           settings.GetNquestionsPerGame(),
                                                           AnswerLog::LocalDay(Clock::WallNow()))
            : m_app.Data().Quiz().SelectGameWords(m_app.DataStore().CurrentProfileId(), levelKey,
                                                   settings.GetNquestionsPerGame());
    // The list kind is read from the key's text: any level key containing "custom" counts as a
    // custom list.
    const bool customWords = levelKey.contains(QStringLiteral("custom"));
    if (m_pagesScreen)
        m_pagesScreen->CleanUp();
    m_app.PauseGamePreparation(true);
    // The last service looks up m_pagesScreen when it is called, not now: the game does not exist
    // yet at this point, and once it has been left the answer is null.
    GameServices services{m_app.Ui(), m_app.Data(), m_app.XMLdata(), [this] { return m_pagesScreen; }};
    m_pagesScreen = new PagesScreen(std::move(services), m_app.CurrentSkin(), selection.pages, selection.wordIDs,
                                    customWords, m_app.Pieces());
    // Counted only now that the game starts: a refused start is no game played.
    m_app.DataStore().CountGameStart();
    m_app.SetActiveView(m_pagesScreen);
}

void AppNavigator::OnPagesScreen_BackToOpeningScreen()
{
    // The member is emptied before anything else runs, so a repeated request finds no game and
    // returns, and the game's own lookup already gives null during the reset.
    PagesScreen* game = std::exchange(m_pagesScreen, nullptr);
    if (!game)
        return;
    game->ResetQuiz();
    ShowOpeningScreen();
}

// Leaves a finished game for home. The app data is saved first, and the results dialog is fetched
// before the clean-up and taken off the dialogs after it. The quiz is reset last, through the
// local pointer, when home is already the current screen.
void AppNavigator::OnClosingScreen_NewGame()
{
    PagesScreen* game = std::exchange(m_pagesScreen, nullptr);
    if (!game)
        return;
    m_app.DataStore().SaveAppData();
    Node* results = game->ResultsDialog();
    game->CleanUp();
    m_app.Dialogs().RemoveDialog(results);
    ShowOpeningScreen();
    game->ResetQuiz();
}

// Unlike a new game, this keeps m_pagesScreen and the current screen: the same game object is
// cleaned up, loses its results dialog and starts again from the given phase.
void AppNavigator::OnClosingScreen_Replay(int phase)
{
    if (!m_pagesScreen)
        return;
    m_app.DataStore().SaveAppData();
    Node* results = m_pagesScreen->ResultsDialog();
    m_pagesScreen->CleanUp();
    m_app.Dialogs().RemoveDialog(results);
    m_pagesScreen->ReplayThisGame(phase);
}

// The screen is placed first and initialised second, so Init runs on a screen that is already the
// current one. The results log, the word wall and the editor keep the same order.
void AppNavigator::OnOpeningScreen_ShowStats(const QString&)
{
    auto* screen = new StatsScreen_Pellorin(Records());
    m_app.SetActiveView(screen);
    screen->Init();
}

void AppNavigator::OnOpeningScreen_ShowResultsLog()
{
    auto* screen = new ResultsLogScreen(Records());
    m_app.SetActiveView(screen);
    screen->Init();
}

void AppNavigator::OnOpeningScreen_ShowWordWall()
{
    auto* screen = new WordWallScreen(Records());
    m_app.SetActiveView(screen);
    screen->Init();
}

void AppNavigator::OnOpeningScreen_ShowWordListsEditorScreen()
{
    auto* editor = new EditorScreensContainer(EditorServices::Default(m_app.Ui(), m_app.Data()));
    m_app.SetActiveView(editor);
    editor->Init();
    // Cleared by hand, so that GetOpeningScreen gives null from now on, even if the old home
    // object still exists. The player screens do the same.
    m_openingScreen = nullptr;
}

void AppNavigator::ShowRateAppDialog(Node* rateButton)
{
    if (!m_app.IsAttached())
        return;
    // One prompt at a time: a second press reaches the one already up.
    for (QGraphicsItem* child : m_app.childItems())
        if (auto* open = qobject_cast<RatingDialog*>(child->toGraphicsObject()); open && !open->IsClosed())
            return;
    auto* dialog = new RatingDialog(m_app.Ui());
    dialog->Init(rateButton);
    // At most 90 % of the screen's width and height, its origin at the centre.
    const Layout& layout = m_app.GetLayout();
    Layout::PlaceElement(dialog, layout.size(), layout.center(), 0.1);
    // Moves the dialog down by a twentieth of the layout height, for example 24 on a height of
    // 480.
    dialog->setY(dialog->y() + layout.size().height() * 0.05);
    // On the root, above the dialogs layer.
    m_app.Dialogs().ShowPopUp(dialog);
    m_app.DataStore().OnAppRatingDialogShown();
}

void AppNavigator::ShowPlayerPicker()
{
    auto* screen = new PlayerPickerScreen(Players());
    m_app.SetActiveView(screen);
    m_openingScreen = nullptr;
}

// The profile is selected before home is built, because home takes its carousel panel and data
// from the store at that moment.
void AppNavigator::OnPlayerPicker_Chosen(int profileId)
{
    m_app.DataStore().SelectProfile(profileId);
    ShowOpeningScreen();
}

void AppNavigator::ShowGrownUpsBox(std::function<void()> onPassed)
{
    IMobileView* screen = m_app.CurrentScreen();
    if (!screen || !m_app.IsAttached())
        return;
    // The handler runs first, even if the screen has changed since the question was asked, and it
    // may itself change the screen. That is why the comparison comes after it; the captured
    // pointer is only used for the box when it still equals the current screen.
    GrownUpCheck::Then(m_app.Ui(), screen, [this, screen, onPassed = std::move(onPassed)] {
        if (onPassed)
            onPassed();
        // Over the screen that asked, unless another has taken its place meanwhile.
        if (m_app.CurrentScreen() == screen)
            OptionsCard::Show(new GrownUpsBox(screen), m_app.Ui());
    });
}

void AppNavigator::ShowPlayersScreen()
{
    auto* screen = new PlayersScreen(Players());
    m_app.SetActiveView(screen);
    m_openingScreen = nullptr;
}

SharingServices AppNavigator::MakeSharingServices()
{
    // A word passes the check when the detector returns an empty text for it. The file choosers
    // and the opener are filled in below, so the sharing code reaches the desktop only through
    // these functions.
    SharingServices services{m_app.Ui(), m_app.Data(), Paths::StorageDir(), &CustomWordStorage::SoundFileId,
                             [](const QString& word) { return BadWordDetector::CheckText(word).isEmpty(); }, {}, {},
                             {}, {}};
    QWidget* window = m_app.Window();
    services.chooseExportFile = [window](const QString& suggested, SharingServices::FileAnswer answer) {
        WordsFileChooser::ChooseExportFile(window, suggested, std::move(answer));
    };
    services.chooseImportFile = [window](const QString& folder, SharingServices::FileAnswer answer) {
        WordsFileChooser::ChooseImportFile(window, folder, std::move(answer));
    };
    services.chooseReportFile = [window](const QString& suggested, SharingServices::FileAnswer answer) {
        WordsFileChooser::ChooseReportFile(window, suggested, std::move(answer));
    };
    services.openFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    return services;
}

// m_sharing is set before the start, so a request arriving during it is already turned away. The
// pointer empties when the flow object is destroyed, and that is what allows the next one.
void AppNavigator::OnOptions_ExportWords()
{
    if (m_sharing || !m_app.IsAttached())
        return;  // one at a time
    auto* sharing = new WordsSharing(MakeSharingServices(), this);
    m_sharing = sharing;
    sharing->StartExport();
}

void AppNavigator::OnOptions_ImportWords()
{
    if (m_sharing || !m_app.IsAttached())
        return;
    auto* sharing = new WordsSharing(MakeSharingServices(), this);
    m_sharing = sharing;
    sharing->StartImport();
}

void AppNavigator::OnOptions_ProgressReport()
{
    if (m_sharing || !m_app.IsAttached())
        return;  // one file flow at a time
    auto* report = new ProgressReport(MakeSharingServices(), this);
    m_sharing = report;
    report->Start();
}

// The shared pointer may hold either kind of flow; the cast gives null when the other kind, or
// none, is under way.
ProgressReport* AppNavigator::Report() const { return qobject_cast<ProgressReport*>(m_sharing.data()); }

WordsSharing* AppNavigator::Sharing() const { return qobject_cast<WordsSharing*>(m_sharing.data()); }
