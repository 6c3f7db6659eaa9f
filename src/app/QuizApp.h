#pragma once
#include "app/App.h"
// What the app hands out by reference (navigator, levels, state, dialogs),
// complete for whoever drives the app: main, tests, scenes, benchmarks.
#include "app/AppNavigator.h"
#include "data/LevelCatalogue.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"
#include "game/GamePieces.h"
#include "game/Skin.h"
#include <QList>
#include <QPointer>
#include <memory>

class AlertBox;
class DataFileReader;
class GamePreparation;
class QuizDataDocument;

// The quiz product on top of the root: the data file, the skins and the
// first game's preparation. It builds the navigator that decides which
// screen follows which.
class QuizApp : public App
{
    Q_OBJECT
public:
    QuizApp();
    ~QuizApp() override;

    static QuizApp* GetApp() { return static_cast<QuizApp*>(App::GetApp()); }
    // The font roles the first screen draws with, to register ahead of it.
    static QStringList FirstScreenFontRoles();
    // The first game is prepared from the data file's arrival on (after the
    // first frame): art and fonts on workers, then its words in idle time.
    // Words whose answer text is fitted then (the packaged ones come first).
    static constexpr int PREPARED_WORDS = 1000;
    // The preparation while it runs.
    GamePreparation* GamePreparationUnderWay() const;
    bool GamePrepared() const { return m_gamePrepared && !m_gamePreparation; }
    // While a game is on, the preparation's idle-time part waits.
    void PauseGamePreparation(bool paused);

    // Where the screens ask to go.
    AppNavigator& Navigation() const { return *m_navigator; }
    // Sent to the background: the editor's recorder lets its microphone go.
    void OnDeactivate() override;

    // The welcome screen while no game has ever been started (never in a
    // LAUNCHPAD build).
    bool ShouldShowWelcomeScreen() const;
    // With two players or more the app opens on "Who is playing?".
    bool ShouldShowPlayerPicker() const;
    // The one message of this start about the storage ("" when all is well),
    // known once the database check has settled.
    QString StorageNoticeText() const;
    // A salvage that takes long shows its progress in a box; after this long.
    static constexpr int SALVAGE_PROGRESS_DELAY_MS = 300;
    static QString SalvageProgressText(int percent);

    // The skin in force: the one of the stored skin index (the first when out of range).
    const Skin& CurrentSkin() const;
    const QList<Skin>& Skins() const { return m_skinsArray; }
    // What game screens are made of; tests may give their own.
    void SetGamePieces(GamePieces pieces) { m_gamePieces = std::move(pieces); }
    const GamePieces& Pieces() const { return m_gamePieces; }
    // The parsed data file, or none until it has arrived (or when it never will).
    std::shared_ptr<const QuizDataDocument> XMLdata() const { return m_XMLdata; }

protected:
    void ShowFirstScreen() override;
    Navigator* Nav() override;

private:
    void Init();
    void XMLfileLoaded(std::shared_ptr<const QuizDataDocument> document);
    void XMLfileFailed();
    void PrepareFirstGame();
    void OnStorageSettled();
    void ShowSalvageProgress();

    QPointer<AlertBox> m_salvageProgressBox;
    int m_salvagePercent = 0;
    bool m_storeWritable = true;

    QList<Skin> m_skinsArray;
    std::shared_ptr<const QuizDataDocument> m_XMLdata;
    DataFileReader* m_dataFileReader = nullptr;
    bool m_bDataFileDeferred = false;
    QPointer<QObject> m_gamePreparation;
    bool m_gamePrepared = false;
    GamePieces m_gamePieces = GamePieces::Default();
    std::unique_ptr<AppNavigator> m_navigator;
};
