#pragma once
#include "data/DataStores.h"
#include "platform/Node.h"
#include "ui/AppStatus.h"
#include "ui/Layout.h"
#include "ui/UiServices.h"
#include <QPointer>
#include <QSize>
#include <memory>

class AppDataStore;
class AudioInterfaceManager;
class DatabaseRepair;
class DialogHost;
class GameWindow;
class IMobileView;
class LevelCatalogue;
class Navigator;
class WordDatabase;

// The root of the display tree and the owner of everything that lives for
// the whole run: the layout, the display layers (through the dialog host),
// the word database, the app's small state and the level catalogue. It
// follows window resizes in portrait and places the active screen.
class App : public Node
{
    Q_OBJECT
public:
    App();
    ~App() override;

    static App* GetApp();

    // Runs the first-attachment steps: layout, layers, first screen.
    void AttachToWindow(GameWindow* window);
    bool IsAttached() const { return m_layout != nullptr; }
    GameWindow* Window() const;

    // Resize handling, on every window resize and once at first attachment.
    void OnResize(QSize windowSize);
    // The platform reports the application was sent to the background.
    virtual void OnDeactivate() {}

    void SetActiveView(IMobileView* screen, bool clearFirst = true);
    IMobileView* CurrentScreen() const { return m_currentScreen; }

    Layout& GetLayout() { return *m_layout; }
    const Layout* LayoutOrNull() const { return m_layout.get(); }
    // The display layers and the dialogs; none before attachment.
    DialogHost& Dialogs() const { return *m_dialogs; }

    // What a screen is given instead of the application.
    UiServices Ui();
    DataStores Data() const;
    AppDataStore& DataStore() { return *m_dataStore; }
    LevelCatalogue& Levels() const { return *m_levels; }
    WordDatabase& Database() { return *m_dbConnection; }
    QSqlDatabase GetDB() const;
    const AppStatus& Status() const { return m_status; }
    // Where a damaged database file was moved (at opening, or when the check
    // after the first paint found it damaged), or "" when none was.
    QString DatabaseSetAsidePath() const;
    // The check and salvage of the database after the first paint.
    DatabaseRepair& Repair() const { return *m_repair; }
    AudioInterfaceManager* InterfaceSounds() const { return m_audioInterfaceManager; }

protected:
    // The first part of start-up: level catalogue, usage record.
    void Init();
    // Chooses and places the first screen; the product decides which.
    virtual void ShowFirstScreen() {}
    // Where the screens ask to go; the product decides.
    virtual Navigator* Nav() = 0;

    std::unique_ptr<Layout> m_layout;
    DialogHost* m_dialogs = nullptr;
    // The bars beside a screen in a landscape window: its scenery carried
    // on, drawn once the present layout pass and screen have settled.
    void QueueSideScenery();
    void DrawSideScenery();
    bool m_sideSceneryQueued = false;
    QMetaObject::Connection m_sceneryChanged;
    IMobileView* m_currentScreen = nullptr;
    QSize m_pendingWindowSize;  // a resize held while the screen keeps its size
    QPointer<GameWindow> m_window;
    std::unique_ptr<WordDatabase> m_dbConnection;
    std::unique_ptr<AppDataStore> m_dataStore;
    std::unique_ptr<LevelCatalogue> m_levels;
    AudioInterfaceManager* m_audioInterfaceManager = nullptr;
    AppStatus m_status;
    DatabaseRepair* m_repair = nullptr;
};
