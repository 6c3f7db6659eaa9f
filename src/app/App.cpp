#include "app/App.h"
#include "platform/MemoryRelease.h"
#include "data/DatabaseFile.h"
#include "data/DatabaseRepair.h"
#include "data/LevelCatalogue.h"
#include "data/LevelData.h"
#include "data/WordDatabase.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "ui/AppDataStore.h"
#include "ui/BuildConfig.h"
#include "ui/DialogHost.h"
#include "ui/EscapeKey.h"
#include "ui/IMobileView.h"
#include "platform/ScenePicture.h"
#include <QGraphicsScene>
#include <QTimer>

namespace {
App* s_instance = nullptr;
}

App::App()
{
    s_instance = this;
    // Before the workers start: they share the heaps rather than one each.
    MemoryRelease::ShareHeaps();
    // The database is ready before anything else runs.
    m_dbConnection = std::make_unique<WordDatabase>();
    const QString databasePath = Paths::StorageDir() + "/" + BuildConfig::DB_NAME;
    const DatabaseFile::Opened opened = DatabaseFile::OpenOrSetAside(*m_dbConnection, databasePath);
    if (!opened.ok)
        m_status.SetDatabaseFailed();
    // Checked (and salvaged when damaged) after the first paint, before its first write.
    m_repair = new DatabaseRepair(*m_dbConnection, databasePath, Paths::StorageDir(), opened, this);
    m_dataStore = std::make_unique<AppDataStore>(Paths::StorageDir());
    m_levels = std::make_unique<LevelCatalogue>(
        [this](const QString& key) { return m_dbConnection->GetCustomWordListNameFromDB(key); });
    // A renamed list shows its new name on every screen that shows levels.
    connect(&m_dbConnection->Events(), &DataEvents::CustomListRenamed, this, [this](const QString& listKey) {
        if (LevelData* level = m_levels->GetLevelByKey(listKey))
            m_levels->RefreshLevelDataName(*level);
    });
}

void App::Init()
{
    m_levels->Build();
    m_dataStore->Open();
}

App::~App()
{
    if (s_instance == this)
        s_instance = nullptr;
}

App* App::GetApp() { return s_instance; }

GameWindow* App::Window() const { return m_window.data(); }

QString App::DatabaseSetAsidePath() const { return m_repair->GetOutcome().setAsidePath; }

QSqlDatabase App::GetDB() const { return m_dbConnection->GetDB(); }

DataStores App::Data() const { return DataStores{m_dbConnection.get(), m_levels.get()}; }

UiServices App::Ui()
{
    UiServices ui;
    ui.layout = m_layout.get();
    ui.dialogs = m_dialogs;
    ui.navigator = Nav();
    ui.state = m_dataStore.get();
    ui.interfaceSounds = [this] { return m_audioInterfaceManager; };
    return ui;
}

void App::AttachToWindow(GameWindow* window)
{
    if (m_layout)
        return;  // first attachment happens once
    m_window = window;
    window->Scene()->addItem(this);
    connect(window, &GameWindow::Resized, this, &App::OnResize);
    connect(window, &GameWindow::Deactivated, this, &App::OnDeactivate);
    connect(window, &GameWindow::EscapePressed, this, [this] { EscapeKey::Press(*m_dialogs, m_currentScreen); });
    // Queued: the first frame reaches the screen before the check starts.
    connect(window, &GameWindow::FirstPaint, m_repair, &DatabaseRepair::Start,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));

    m_layout = std::make_unique<Layout>();
    m_dialogs = new DialogHost(this, *m_layout);
    connect(m_dialogs, &DialogHost::ShadeShown, this, [this](bool shown) {
        if (m_window)
            m_window->SetSideShade(shown ? DialogHost::SHADE_COLOR : QColor());
    });
    OnResize(window->viewport()->size().isEmpty() ? window->size() : window->viewport()->size());
    ShowFirstScreen();
}

void App::OnResize(QSize windowSize)
{
    if (!m_layout)
        return;
    if (m_currentScreen && !m_currentScreen->FollowsWindowSize()) {
        // The window fits the screen's present size in; the new size waits.
        m_pendingWindowSize = windowSize;
        return;
    }
    m_pendingWindowSize = QSize();
    QSize size = BuildConfig::m_appStore == AppStore::AMBREL ? BuildConfig::m_AMBRELstageSize : windowSize;
    if (size.width() == size.height())
        return;
    if (size.height() < size.width())
        size.transpose();
    m_layout->Update(QSizeF(size));
    if (m_window)
        m_window->SetLogicalSize(m_layout->size());
    if (m_currentScreen)
        m_currentScreen->UpdateLayout();
    m_dialogs->RedrawShade();
    QueueSideScenery();
}

void App::QueueSideScenery()
{
    // At once, not queued: a window that stops clearing too late shows stale pixels.
    if (m_window)
        m_window->SetSceneOpaque(m_currentScreen && m_currentScreen->PaintsWholeScreen());
    if (m_sideSceneryQueued)
        return;
    m_sideSceneryQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_sideSceneryQueued = false;
        DrawSideScenery();
    });
}

void App::DrawSideScenery()
{
    if (!m_window || !m_layout)
        return;
    if (!m_currentScreen || !m_window->HasSideBars()) {
        m_window->SetSideScenery(QImage());
        return;
    }
    m_window->SetSideScenery(ScenePicture::Render(m_currentScreen->SceneryItems(),
                                                  QRectF(QPointF(0, 0), m_layout->size()), m_window->FitScale()));
}

void App::SetActiveView(IMobileView* screen, bool clearFirst)
{
    Node* layer = m_dialogs->ActiveViewLayer();
    if (clearFirst) {
        // The previous screen is dropped; its CleanUp ran already where the
        // navigation path asks for it.
        for (QGraphicsItem* child : layer->Children()) {
            if (child == screen)
                continue;  // made inside the container already
            layer->RemoveChild(child);
            if (QGraphicsObject* object = child->toGraphicsObject())
                object->deleteLater();
            else
                delete child;
        }
    }
    layer->AddChild(screen);
    m_currentScreen = screen;
    disconnect(m_sceneryChanged);
    m_sceneryChanged = connect(screen, &IMobileView::SceneryChanged, this, &App::QueueSideScenery);
    QueueSideScenery();
    if (m_pendingWindowSize.isValid())
        OnResize(m_pendingWindowSize);
}
