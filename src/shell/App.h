#pragma once
#include "platform/Node.h"
#include "shell/BuildConfig.h"
#include "shell/Layout.h"
#include <QList>
#include <QPointer>
#include <QSize>
#include <memory>

class AppDataStore;
class AudioInterfaceManager;
class GameWindow;
class IMobileView;
class LevelCatalogue;
class LevelData;
class QSqlDatabase;
class Settings;
class ShapeNode;
class WordDatabase;

// The generic shell: the root of the display tree and owner of everything that
// lives for the whole run. It keeps the three display layers (active view,
// dialog shade, dialogs), runs the dialogs layer, follows window resizes in
// portrait and offers the static utilities used everywhere.
class App : public Node
{
    Q_OBJECT
public:
    App();
    ~App() override;

    static App* GetApp();
    static Settings& GetSettings();

    // Runs the first-attachment steps: layout, layers, first screen.
    void AttachToWindow(GameWindow* window);
    bool IsAttached() const { return m_layout != nullptr; }
    GameWindow* Window() const;

    // Resize handling, on every window resize and once at first attachment.
    void OnResize(QSize windowSize);
    // The platform reports the application was sent to the background.
    virtual void OnDeactivate() {}

    // Dialogs layer.
    void ShowDialog(Node* dialog, bool showShade = true);
    void ShowDialog_2(Node* dialog, int n = 0);
    // Removing a dialog hides the shade only when no other dialog is still
    // shown; a dialog that is not up changes nothing.
    void RemoveDialog(Node* dialog);
    void ClosePopUpDialog(Node* dialog);
    void ShowDialogShade(bool visible = true);
    // Whether a dialog is up: on the dialogs layer, or a pop-up on the root.
    bool AnyDialogShown() const;

    // Screens.
    void SetActiveView(IMobileView* screen, bool clearFirst = true);
    IMobileView* CurrentScreen() const { return m_currentScreen; }

    Layout& GetLayout() { return *m_layout; }
    const Layout* LayoutOrNull() const { return m_layout.get(); }
    Node* ActiveViewLayer() const { return m_containerActiveView; }
    ShapeNode* DialogShade() const { return m_dialogShade; }
    Node* DialogsLayer() const { return m_containerDialogs; }

    // Persistence. Each save flushes the store; false when the file couldn't
    // be written (the values stay in memory for the run).
    bool SaveAppUsageData();
    bool SaveAppSettings();
    bool CanShowPleaseRateButton() const;
    bool AppUsedEnoughToRate() const;
    AppDataStore& DataStore() { return *m_dataStore; }
    // The rating prompt's answer; recorded nowhere in this build.
    void OnRatingDialog_Result(int result, const QString& howOpened);
    // The user confirmed having rated: the rate button is no longer offered.
    void NoteRatingConfirmed();

    // Level catalogue.
    LevelData* GetLevelByKey(const QString& key) const;
    int GetNstandardLevels() const;
    int GetNextendedLevels() const;
    LevelData* GetStandardLevelData(int i) const;
    LevelData* GetExtendedLevelData(int i) const;
    QList<LevelData*> GetStandardLevelsArray() const;
    QList<LevelData*> GetExtendedLevelsArray() const;
    void RefreshLevelDataName(LevelData& level) const;

    // Database.
    // Whether the word database could not be opened, set up or filled: no
    // game can start and nothing will be stored this run.
    bool DatabaseFailed() const { return m_bDatabaseFailed; }
    // Where an unreadable database file was moved at start-up, or "" when
    // none was (a new database took its place).
    const QString& DatabaseSetAsidePath() const { return m_databaseSetAside; }
    QSqlDatabase GetDB() const;
    WordDatabase& Database() { return *m_dbConnection; }
    QString GetCustomWordListNameFromDB(const QString& listKey) const;
    QString UpdateCustomListName(const QString& listKey, const QString& newName);
    bool IsListNameTaken(const QString& name, const QString& exceptListKey) const;
    static bool TableExists(const QSqlDatabase& db, const QString& table);
    static QString GetQuestionScoreSQL(const QString& alias);
    static QString GetQuizResultAccuracySQL();

    // Interface sounds: "r", "w", "score", "start", "rollover" or "wordDrop".
    void PlayInterfaceSound(const QString& group);
    AudioInterfaceManager* InterfaceSounds() const { return m_audioInterfaceManager; }

    // Static utilities.
    static int RandomFromRange(int a, int b);
    static QString StringReplace(const QString& text, const QString& search, const QString& replacement);
    static void RemoveAllChildren(Node* container);
    static void BringToFront(QGraphicsItem* node);
    static void RemoveArrayElementByName(QStringList& list, const QString& name);
    static QString TrimStringLeftRight(const QString& text);
    static void PlaceElement(Node* node, QSizeF areaSize, QPointF centre, double margin = 0.2);
    static QString LookupURL(const QString& url) { return url; }
    // Whether this platform can have a microphone at all (a desktop can).
    static bool IsMicrophonePresentOnThisDevice() { return true; }
    // Whether a microphone is listed now. When none is and `showAlert` is
    // set, an OK box says so ("Sorry, the microphone is not available.").
    static bool IsMicrophoneAvailable(bool showAlert = false);
    static QString SimplifyString(const QString& text);
    static void LOG(const QString& text, int level = 0, bool alsoOnScreen = false);

protected:
    // The shell part of start-up: display settings, level catalogue, usage record.
    void Init();
    // Chooses and places the first screen; the product decides which.
    virtual void ShowFirstScreen() {}

    std::unique_ptr<Layout> m_layout;
    Node* m_containerActiveView = nullptr;
    ShapeNode* m_dialogShade = nullptr;
    Node* m_containerDialogs = nullptr;
    IMobileView* m_currentScreen = nullptr;
    QSize m_pendingWindowSize;  // a resize held while the screen keeps its size
    QPointer<GameWindow> m_window;
    std::unique_ptr<WordDatabase> m_dbConnection;
    std::unique_ptr<AppDataStore> m_dataStore;
    std::unique_ptr<LevelCatalogue> m_levels;
    AudioInterfaceManager* m_audioInterfaceManager = nullptr;
    bool m_bDatabaseFailed = false;
    QString m_databaseSetAside;

private:
    // Opens and sets up the database file; a file that is no database is
    // moved aside and replaced by a new one. False when none could be set up.
    bool OpenDatabase(const QString& path);
    void RedrawShade();
    void HideShadeUnlessDialogShown();
};
