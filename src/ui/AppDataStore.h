#pragma once
#include "platform/KeyValueStore.h"
#include "ui/AppUsageData.h"
#include "ui/BuildConfig.h"
#include "ui/GrownUpPuzzle.h"
#include "ui/Settings.h"
#include <memory>
#include <optional>

// The application's small persisted state: the key-value store
// "PellorinData1.0" with the usage record, the options, the run counter, the
// skin index and the selected level key. The store shares the live records,
// so every flush writes them as they are at that moment. A store that can't
// be written keeps its values in memory for the run; the saves answer false.
class AppDataStore
{
public:
    static inline const QString KEY_APP_USAGE_DATA = QStringLiteral("AppUsageData");
    static inline const QString KEY_SETTINGS = QStringLiteral("SettingsObject");
    static inline const QString KEY_RUNS = QStringLiteral("nRuns");
    static inline const QString KEY_SKIN_INDEX = QStringLiteral("skinIndex");
    static inline const QString KEY_LEVEL = QStringLiteral("LevelKey");
    static inline const QString KEY_GROWN_UP_CHECK = QStringLiteral("GrownUpCheck");
    static inline const QString KEY_WINDOW_GEOMETRY = QStringLiteral("windowGeometry");
    static inline const QString KEY_TEST = QStringLiteral("test");
    static inline const QString TEST_MARKER = QStringLiteral("ok");
    static constexpr double CAN_SHOW_RATE_BUTTON_AFTER_N_HOURS = 0;
    static constexpr int CAN_SHOW_RATE_BUTTON_AFTER_N_TIMES = 3;

    // `folder` holds the store's file (the private storage folder in the app).
    explicit AppDataStore(const QString& folder, AppStore store = BuildConfig::m_appStore);

    // Start-up, first part: opens the store, sets the "test" marker, reads the
    // usage record or creates it on the first run, and sets "nRuns" to 0 when absent.
    void Open();
    // Start-up, quiz part: takes "skinIndex" and "SettingsObject" into the
    // settings (and "GrownUpCheck") and answers the stored "LevelKey", if any.
    std::optional<QString> LoadQuizState();

    Settings& GetSettings() { return m_settings; }
    const Settings& GetSettings() const { return m_settings; }
    AppUsageData& GetUsageData() { return *m_usage; }
    const AppUsageData& GetUsageData() const { return *m_usage; }
    // The open store, or none before Open().
    KeyValueStore* GetStore() { return m_store.get(); }
    // Where the store's file was found damaged and copied at opening ("" when it wasn't).
    QString DamagedStoreCopy() const;
    bool StoreWasDamaged() const { return m_store && m_store->WasDamaged(); }
    // Flushes the store once, to find out whether it can be written at all:
    // false for a read-only file or folder.
    bool TryWrite() { return Flush(); }

    // Game start: "nRuns" + 1 and the usage record counts the game; both are
    // written in one flush. False when the file couldn't be written.
    bool CountGameStart();
    // Each puts its value into the store and flushes the whole store; false
    // when the file couldn't be written.
    bool SaveAppUsageData();
    // The options record and the grown-up check's switch.
    bool SaveAppSettings();
    bool SaveAppData(int skinIndex);
    // The same with the skin index of the settings in force.
    bool SaveAppData() { return SaveAppData(m_settings.m_skinIndex); }
    // The level the child chose last; the key reaches the file with the next flush.
    void SetLevelKey(const QString& key);
    const QString& SelectedLevelKey() const { return m_selectedLevelKey; }
    // The child playing now: the Profiles table's key. MERGE: replaced by the profiles' accessor.
    int CurrentProfileId() const { return 1; }
    // The home carousel's panel, kept for the run.
    void SetCarouselPanelIndex(int i) { m_carouselPanelIndex = i; }
    int CarouselPanelIndex() const { return m_carouselPanelIndex; }
    // The grown-up check's question and lock, shared by every guarded action for the run.
    GrownUpPuzzle& GrownUp() { return m_grownUp; }

    // The user confirmed having rated: the rate button is no longer offered.
    // Written at once, so a parent who closes the app straight after keeps it;
    // false when the file couldn't be written.
    bool NoteRatingConfirmed();
    // The rating prompt was shown (not saved by itself).
    void OnAppRatingDialogShown() { m_usage->OnAppRatingDialogShown(); }
    // The window's last size and place as the window saved them (base64 in
    // the store); empty when none is kept.
    QByteArray WindowGeometry() const;
    // Keeps them and flushes; false when the file couldn't be written.
    bool SaveWindowGeometry(const QByteArray& geometry);
    bool AppUsedEnoughToRate() const;
    bool CanShowPleaseRateButton() const;

private:
    bool Flush();

    QString m_folder;
    AppStore m_appStore;
    Settings m_settings;
    std::shared_ptr<AppUsageData> m_usage;
    std::unique_ptr<KeyValueStore> m_store;
    QString m_selectedLevelKey = QStringLiteral("n/a");
    int m_carouselPanelIndex = 0;
    GrownUpPuzzle m_grownUp;
};
