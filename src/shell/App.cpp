#include "shell/App.h"
#include "platform/Clock.h"
#include "data/LevelCatalogue.h"
#include "data/LevelData.h"
#include "data/QuizQueries.h"
#include "data/Word.h"
#include "data/WordDatabase.h"
#include "media/AudioInterfaceManager.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "platform/Tracer.h"
#include "platform/Tween.h"
#include "screens/AlertBox.h"
#include "shell/AppDataStore.h"
#include "shell/AppUsageData.h"
#include "shell/IMobileView.h"
#include "shell/Settings.h"
#include "shell/Utils.h"
#include <QAudioDevice>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QMediaDevices>
#include <algorithm>

namespace {
App* s_instance = nullptr;

// The shade under the dialogs takes the presses meant for the screen beneath
// it, so that a box stays modal until one of its buttons answers.
class ModalShade : public ShapeNode
{
public:
    explicit ModalShade(QGraphicsItem* parent) : ShapeNode(parent) { setAcceptedMouseButtons(Qt::AllButtons); }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override { event->accept(); }
};
}

App::App()
{
    s_instance = this;
    // The database is ready before anything else runs.
    m_dbConnection = std::make_unique<WordDatabase>();
    m_bDatabaseFailed = !OpenDatabase(Paths::StorageDir() + "/" + BuildConfig::DB_NAME);
    m_dataStore = std::make_unique<AppDataStore>(Paths::StorageDir());
    m_levels = std::make_unique<LevelCatalogue>(
        [this](const QString& key) { return m_dbConnection->GetCustomWordListNameFromDB(key); });
}

bool App::OpenDatabase(const QString& path)
{
    if (m_dbConnection->Open(path) && m_dbConnection->SetUp())
        return true;
    // A file that isn't a database, or one whose pages are malformed, can never
    // be read again: it is moved aside (kept for whoever wants to look at it)
    // and a new database takes its place. Anything else (no space, no
    // permission, a lock) is left as it is and reported, so that a passing
    // fault can't cost the statistics.
    if (!WordDatabase::IsUnreadableFile(path))
        return false;
    // The name says what the file is and when it was set aside.
    const QString stem = path + QStringLiteral(".damaged-") + Clock::WallNow().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + QStringLiteral("-") + QString::number(n);
    m_dbConnection->Close();
    if (!QFile::rename(path, aside))
        return false;
    // Its write-ahead log goes with it, so that none of it is replayed into the new file.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, aside + suffix);
    LOG(QStringLiteral("The database was not readable and was moved to ") + aside, 100);
    m_databaseSetAside = aside;
    return m_dbConnection->Open(path) && m_dbConnection->SetUp();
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

Settings& App::GetSettings() { return s_instance->m_dataStore->GetSettings(); }

bool App::SaveAppUsageData() { return m_dataStore->SaveAppUsageData(); }
bool App::SaveAppSettings() { return m_dataStore->SaveAppSettings(); }
bool App::CanShowPleaseRateButton() const { return m_dataStore->CanShowPleaseRateButton(); }
bool App::AppUsedEnoughToRate() const { return m_dataStore->AppUsedEnoughToRate(); }

void App::OnRatingDialog_Result(int result, const QString& howOpened)
{
    m_dataStore->GetUsageData().LogAppRatingDialogResult(result, howOpened);
}

void App::NoteRatingConfirmed() { m_dataStore->NoteRatingConfirmed(); }

LevelData* App::GetLevelByKey(const QString& key) const { return m_levels->GetLevelByKey(key); }
int App::GetNstandardLevels() const { return m_levels->GetNstandardLevels(); }
int App::GetNextendedLevels() const { return m_levels->GetNextendedLevels(); }
LevelData* App::GetStandardLevelData(int i) const { return m_levels->GetStandardLevelData(i); }
LevelData* App::GetExtendedLevelData(int i) const { return m_levels->GetExtendedLevelData(i); }
QList<LevelData*> App::GetStandardLevelsArray() const { return m_levels->GetStandardLevelsArray(); }
QList<LevelData*> App::GetExtendedLevelsArray() const { return m_levels->GetExtendedLevelsArray(); }
void App::RefreshLevelDataName(LevelData& level) const { m_levels->RefreshLevelDataName(level); }

QSqlDatabase App::GetDB() const { return m_dbConnection->GetDB(); }

QString App::GetCustomWordListNameFromDB(const QString& listKey) const
{
    return m_dbConnection->GetCustomWordListNameFromDB(listKey);
}

QString App::UpdateCustomListName(const QString& listKey, const QString& newName)
{
    return m_dbConnection->UpdateCustomListName(listKey, newName);
}

bool App::IsListNameTaken(const QString& name, const QString& exceptListKey) const
{
    return m_dbConnection->IsListNameTaken(name, exceptListKey);
}

bool App::TableExists(const QSqlDatabase& db, const QString& table) { return WordDatabase::TableExists(db, table); }
QString App::GetQuestionScoreSQL(const QString& alias) { return QuizQueries::GetQuestionScoreSQL(alias); }
QString App::GetQuizResultAccuracySQL() { return QuizQueries::GetQuizResultAccuracySQL(); }

void App::PlayInterfaceSound(const QString& group)
{
    if (m_audioInterfaceManager)
        m_audioInterfaceManager->triggerSound(group);
}

void App::AttachToWindow(GameWindow* window)
{
    if (m_layout)
        return;  // first attachment happens once
    m_window = window;
    window->Scene()->addItem(this);
    connect(window, &GameWindow::Resized, this, &App::OnResize);
    connect(window, &GameWindow::Deactivated, this, &App::OnDeactivate);

    m_layout = std::make_unique<Layout>();
    m_containerActiveView = new Node(this);
    m_dialogShade = new ModalShade(this);
    OnResize(window->viewport()->size().isEmpty() ? window->size() : window->viewport()->size());
    m_containerDialogs = new Node(this);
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
    RedrawShade();
}

void App::RedrawShade()
{
    m_dialogShade->Clear();
    m_dialogShade->setVisible(false);
    m_dialogShade->FillRect(QRectF(QPointF(0, 0), m_layout->size()), Qt::black, 0.6);
}

void App::ShowDialog(Node* dialog, bool showShade)
{
    m_layout->AdjustDialogBoxScale(dialog, 0.8);
    const qreal target = dialog->y();
    dialog->setY(-(m_layout->size().height() / 4));
    m_containerDialogs->AddChild(dialog);
    Tween::To(dialog, "y", target, 0.8, Ease::BounceOut);
    m_dialogShade->setVisible(showShade);
}

void App::ShowDialog_2(Node* dialog, int)
{
    m_layout->AdjustDialogBoxScale(dialog, 0.9);
    const qreal target = dialog->DisplayedHeight() / 2 + m_layout->size().height() / 8;
    dialog->setY(-(m_layout->size().height() / 2));
    m_containerDialogs->AddChild(dialog);
    Tween::To(dialog, "y", target, 0.5, Ease::QuadInOut);
    m_dialogShade->setVisible(true);
}

void App::RemoveDialog(Node* dialog)
{
    // A dialog that is not up (never shown, or already taken away) changes nothing.
    if (!dialog || !m_containerDialogs || dialog->parentItem() != m_containerDialogs)
        return;
    m_containerDialogs->RemoveChild(dialog);
    dialog->deleteLater();
    HideShadeUnlessDialogShown();
}

void App::ClosePopUpDialog(Node* dialog)
{
    if (!dialog || dialog->parentItem() != this)
        return;
    RemoveChild(dialog);
    dialog->deleteLater();
    HideShadeUnlessDialogShown();
}

bool App::AnyDialogShown() const
{
    if (m_containerDialogs)
        for (const QGraphicsItem* dialog : m_containerDialogs->childItems())
            if (dialog->isVisible())
                return true;
    // A pop-up attached straight to the root, above the three layers.
    for (const QGraphicsItem* child : childItems())
        if (child != m_containerActiveView && child != m_dialogShade && child != m_containerDialogs
            && child->isVisible())
            return true;
    return false;
}

void App::HideShadeUnlessDialogShown()
{
    // A listener of the dialog that just went may have opened another one:
    // the shade stays under it, and keeps the screen beneath from presses.
    if (!AnyDialogShown())
        ShowDialogShade(false);
}

void App::ShowDialogShade(bool visible)
{
    if (m_dialogShade)
        m_dialogShade->setVisible(visible);
}

void App::SetActiveView(IMobileView* screen, bool clearFirst)
{
    if (clearFirst) {
        // The previous screen is dropped; its CleanUp ran already where the
        // navigation path asks for it.
        for (QGraphicsItem* child : m_containerActiveView->Children()) {
            if (child == screen)
                continue;  // made inside the container already
            m_containerActiveView->RemoveChild(child);
            if (QGraphicsObject* object = child->toGraphicsObject())
                object->deleteLater();
            else
                delete child;
        }
    }
    m_containerActiveView->AddChild(screen);
    m_currentScreen = screen;
    if (m_pendingWindowSize.isValid())
        OnResize(m_pendingWindowSize);
}

int App::RandomFromRange(int a, int b) { return Utils::RandomFromRange(a, b); }

QString App::StringReplace(const QString& text, const QString& search, const QString& replacement)
{
    return Utils::StringReplace(text, search, replacement);
}

void App::RemoveAllChildren(Node* container)
{
    if (container)
        container->RemoveAllChildren();
}

void App::BringToFront(QGraphicsItem* node) { Node::BringToFront(node); }

void App::RemoveArrayElementByName(QStringList& list, const QString& name)
{
    Utils::RemoveArrayElementByName(list, name);
}

QString App::TrimStringLeftRight(const QString& text) { return Utils::TrimStringLeftRight(text); }

void App::PlaceElement(Node* node, QSizeF areaSize, QPointF centre, double margin)
{
    const double w = node->DisplayedWidth();
    const double h = node->DisplayedHeight();
    if (w > 0 && h > 0) {
        const double s = std::min(areaSize.height() * (1 - margin) / h, areaSize.width() * (1 - margin) / w);
        node->SetScaleXY(s, s);
    }
    node->setPos(centre.x(), centre.y() - areaSize.height() * margin / 2);
}

bool App::IsMicrophoneAvailable(bool showAlert)
{
    if (!IsMicrophonePresentOnThisDevice())
        return false;
    if (!QMediaDevices::audioInputs().isEmpty())
        return true;
    if (showAlert && s_instance && s_instance->IsAttached())
        AlertBox::ShowCentred(s_instance->CurrentScreen(), AlertBox::OK,
                              QStringLiteral("Sorry, the microphone is not available."));
    return false;
}

QString App::SimplifyString(const QString& text) { return Word::SimplifyString(text); }

void App::LOG(const QString& text, int level, bool)
{
    // Silent in the production build unless a test switched the tracer on.
    SuperTracer::Log(text, level);
}
