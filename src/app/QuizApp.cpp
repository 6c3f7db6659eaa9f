#include "app/QuizApp.h"
#include "app/AppNavigator.h"
#include "editor/EditorScreensContainer.h"
#include "platform/Tracer.h"
#include "ui/BuildConfig.h"
#include "app/StorageNotices.h"
#include "data/DataFileReader.h"
#include "data/DatabaseRepair.h"
#include "data/LevelData.h"
#include "data/QuizDataDocument.h"
#include "data/QuizQueries.h"
#include "data/WordDatabase.h"
#include "game/GameArt.h"
#include "game/GamePreparation.h"
#include "media/AudioInterfaceManager.h"
#include "media/SoundManager.h"
#include "platform/GameWindow.h"
#include "platform/MemoryRelease.h"
#include "platform/Paths.h"
#include "furniture/AlertBox.h"
#include "home/OpeningScreen_Pellorin.h"
#include "home/WelcomeScreen.h"
#include "platform/audio/AudioOutput.h"
#include "ui/AppDataStore.h"
#include "ui/Settings.h"
#include "ui/AppUsageData.h"
#include <QFileInfo>
#include <QTimer>
#include <algorithm>

QuizApp::QuizApp() : m_navigator(std::make_unique<AppNavigator>(*this))
{
    Init();
}

QuizApp::~QuizApp() = default;

void QuizApp::Init()
{
    App::Init();
    if (const std::optional<QString> levelKey = m_dataStore->LoadQuizState())
        m_dataStore->SetLevelKey(*levelKey);
    // Who plays, with their own options (the stored ones for a first profile
    // that has none yet).
    m_dataStore->UseProfiles(Data().Profiles());

    // Classes the data file names for creation by name (the backgrounds) and
    // the game's other art with behaviour.
    GameArt::Register();

    m_skinsArray = {
        {"skin1", "Bkg_1", "WordPad_1", "WordFunShape_1", "RandomSet_1"},
        {"skin2", "Bkg_2", "WordPad_2", "WordFunShape_2", "ProgressMeterElement_2"},
    };

    // The data file is read and parsed off the UI thread; its arrival fills
    // the database and starts the interface sounds.
    m_dataFileReader = new DataFileReader(this);
    connect(m_dataFileReader, &DataFileReader::Loaded, this, &QuizApp::XMLfileLoaded);
    connect(m_dataFileReader, &DataFileReader::Failed, this, &QuizApp::XMLfileFailed);
    m_dataFileReader->Start(Paths::PackagedFile("data/" + BuildConfig::DATA_FILE_NAME));

    // The storage message waits for the database check; a salvage that takes
    // long shows how far it has come.
    connect(m_repair, &DatabaseRepair::Settled, this, &QuizApp::OnStorageSettled);
    connect(m_repair, &DatabaseRepair::SalvageStarted, this, [this] {
        QTimer::singleShot(SALVAGE_PROGRESS_DELAY_MS, this, &QuizApp::ShowSalvageProgress);
    });
    connect(m_repair, &DatabaseRepair::Progress, this, [this](int percent) {
        m_salvagePercent = percent;
        if (m_salvageProgressBox)
            m_salvageProgressBox->SetMainText(SalvageProgressText(percent));
    });
}

QString QuizApp::SalvageProgressText(int percent)
{
    return QStringLiteral("Pellorin found damage in its saved progress and is saving what it can. %1%").arg(percent);
}

void QuizApp::ShowSalvageProgress()
{
    if (!m_repair->IsSalvaging() || m_salvageProgressBox || !CurrentScreen())
        return;
    // No buttons: it goes when the salvage is over.
    m_salvageProgressBox = AlertBox::ShowCentred(CurrentScreen(), QString(), SalvageProgressText(m_salvagePercent));
}

QString QuizApp::StorageNoticeText() const
{
    if (!m_repair->IsSettled())
        return QString();
    const DatabaseRepair::Outcome& outcome = m_repair->GetOutcome();
    StorageNotices::Facts facts;
    facts.storageDir = Paths::StorageDir();
    facts.databasePath = outcome.path;
    facts.databaseProblem = outcome.problem;
    facts.databaseReadOnly = outcome.readOnly;
    facts.salvage = outcome.salvage;
    facts.databaseSetAside = outcome.setAsidePath;
    facts.recovery = outcome.recovery;
    if (!outcome.recovery.listKey.isEmpty())
        facts.recoveredListName = m_dbConnection->GetCustomWordListNameFromDB(outcome.recovery.listKey);
    facts.settingsDamaged = m_dataStore->StoreWasDamaged();
    facts.settingsDamagedCopy = m_dataStore->DamagedStoreCopy();
    facts.settingsUnwritable = !m_storeWritable;
    facts.settingsPath = m_dataStore->GetStore() ? m_dataStore->GetStore()->FilePath() : QString();
    // Which of them can't be written is told apart by trying the folder itself.
    if (outcome.readOnly || facts.settingsUnwritable)
        facts.storageFolderUnwritable = !DatabaseFile::FolderWritable(facts.storageDir);
    const QString text = StorageNotices::Text(facts);
    // A newer release's records are shown, never changed.
    if (text.isEmpty() && m_dbConnection->IsReadOnly())
        return QStringLiteral("These word records were made by a newer Pellorin. They can be looked at but nothing "
                              "new is saved; please update Pellorin.");
    return text;
}

void QuizApp::OnStorageSettled()
{
    if (m_salvageProgressBox)
        m_salvageProgressBox->Dismiss();
    // The settings store is written once now: a write that fails finds a
    // read-only file or folder.
    m_storeWritable = m_dataStore->TryWrite();
    if (m_repair->GetOutcome().salvage || !m_repair->GetOutcome().recovery.listKey.isEmpty()) {
        // Salvaged list names (and the recovered list) show on the levels.
        for (LevelData* level : m_levels->GetStandardLevelsArray() + m_levels->GetExtendedLevelsArray())
            if (level->IsCustomLevel())
                m_levels->RefreshLevelDataName(*level);
        if (qobject_cast<OpeningScreen_Pellorin*>(CurrentScreen()))
            m_navigator->ShowOpeningScreen();
    }
    const QString text = StorageNoticeText();
    StorageNotices::Show(CurrentScreen(), text);
}

void QuizApp::XMLfileFailed()
{
    if (m_status.DataFileDamaged())
        return;
    SuperTracer::Log(QStringLiteral("The packaged data file is damaged"), 100);
    m_status.SetDataFileDamaged();
}

void QuizApp::XMLfileLoaded(std::shared_ptr<const QuizDataDocument> document)
{
    // A well-formed file without a single word is as damaged as a broken one.
    const auto& pages = document->Pages();
    if (std::none_of(pages.cbegin(), pages.cend(),
                     [&](const auto& page) { return document->PageTypeOf(page) == QLatin1String("quizX"); })) {
        XMLfileFailed();
        return;
    }
    // Filling the database and decoding the interface sounds wait for the
    // first frame, so that the first screen shows as soon as it can.
    // A window that is never painted (started minimised) waits half a second at most.
    GameWindow* window = Window();
    if (window && !window->HasPainted() && !m_bDataFileDeferred) {
        m_bDataFileDeferred = true;
        auto handleOnce = [this, document] {
            if (!m_XMLdata)
                XMLfileLoaded(document);
        };
        // Queued: the first frame reaches the screen before the filling runs,
        // not at the end of its own paint.
        connect(window, &GameWindow::FirstPaint, this, handleOnce,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        QTimer::singleShot(500, this, handleOnce);
        return;
    }
    // Nothing is written to the database before its check has settled.
    if (!m_repair->IsSettled()) {
        m_repair->Start();
        if (!m_repair->IsSettled()) {
            connect(m_repair, &DatabaseRepair::Settled, this, [this, document] {
                if (!m_XMLdata)
                    XMLfileLoaded(document);
            }, Qt::SingleShotConnection);
            return;
        }
    }
    m_XMLdata = std::move(document);
    if (!m_dbConnection->FillFromDataFile(*m_XMLdata))
        m_status.SetDatabaseFailed();
    if (!m_audioInterfaceManager)
        m_audioInterfaceManager = new AudioInterfaceManager(m_XMLdata->Setting("soundsDirInterface"), this);
    // The sound stream opens after the first frame (App), or now for a
    // window never painted, so that the first word of a game plays without
    // waiting for the device.
    AudioOutput::Instance().OpenAhead();
    // The first frame is up and the words are in: the game's preparation
    // starts now, its reading of the art files and fonts on workers while
    // the effects decode, so that a game started as soon as they are ready
    // finds the art read (its words are fitted in idle time after that).
    PrepareFirstGame();
    // The effects' check decodes each once and drops it: what that freed goes back.
    connect(m_audioInterfaceManager->Sounds(), &SoundManager::Settled, this, [] { MemoryRelease::ReturnFreedMemorySoon(); });
    m_status.SetDataArrived();
}

void QuizApp::PrepareFirstGame()
{
    // Once a run: a later call finds it under way or done.
    if (m_gamePrepared)
        return;
    m_gamePrepared = true;
    m_gamePreparation =
        GamePreparation::Start(Data().Quiz().WordTexts(PREPARED_WORDS),
                                                m_dataStore->GetSettings().GetAnswerTextCase(), this);
}

GamePreparation* QuizApp::GamePreparationUnderWay() const
{
    return qobject_cast<GamePreparation*>(m_gamePreparation.data());
}

void QuizApp::PauseGamePreparation(bool paused)
{
    if (GamePreparation* preparation = GamePreparationUnderWay())
        preparation->SetPaused(paused);
}

Navigator* QuizApp::Nav() { return m_navigator.get(); }

// The welcome and home screens draw their labels with the same rounded face.
QStringList QuizApp::FirstScreenFontRoles() { return WelcomeScreen::FontRoles(); }

void QuizApp::ShowFirstScreen()
{
    if (ShouldShowWelcomeScreen())
        m_navigator->ShowWelcomeScreen();
    else if (ShouldShowPlayerPicker())
        m_navigator->ShowPlayerPicker();
    else
        m_navigator->ShowOpeningScreen();
}

bool QuizApp::ShouldShowPlayerPicker() const
{
    const ProfileStore* profiles = m_dataStore->Profiles();
    return profiles && profiles->Count() >= 2;
}

bool QuizApp::ShouldShowWelcomeScreen() const
{
    return BuildConfig::m_appStore != AppStore::LAUNCHPAD && m_dataStore->GetUsageData().GetTimesPlayed() == 0;
}

const Skin& QuizApp::CurrentSkin() const
{
    const int index = m_dataStore->GetSettings().m_skinIndex;
    return m_skinsArray.at(index >= 0 && index < m_skinsArray.size() ? index : 0);
}

void QuizApp::OnDeactivate()
{
    if (auto* editor = qobject_cast<EditorScreensContainer*>(CurrentScreen()))
        editor->CleanUpDetailsScreen();
}
