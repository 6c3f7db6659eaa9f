#pragma once
#include "data/ProfileStore.h"
#include "platform/KeyValueStore.h"
#include "ui/AppUsageData.h"
#include <QHash>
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
//
// It also knows who is playing. A profile's own options (questions per game,
// letter case, practice, selected level) are kept in its database row, so they are
// made, salvaged and deleted with the profile in one transaction; the store
// keeps the family's options (sounds, outside links, skin, usage, rating)
// and, for a database without profiles yet, the values its first profile
// takes over. The carousel panel is kept per profile for the run.
class AppDataStore
{
public:
    static inline const QString KEY_APP_USAGE_DATA = QStringLiteral("AppUsageData");
    static inline const QString KEY_SETTINGS = QStringLiteral("SettingsObject");
    static inline const QString KEY_RUNS = QStringLiteral("nRuns");
    static inline const QString KEY_SKIN_INDEX = QStringLiteral("skinIndex");
    static inline const QString KEY_LEVEL = QStringLiteral("LevelKey");
    static inline const QString KEY_GROWN_UP_CHECK = QStringLiteral("GrownUpCheck");
    static inline const QString KEY_PROFILE = QStringLiteral("ProfileId");
    static inline const QString KEY_WINDOW_GEOMETRY = QStringLiteral("windowGeometry");
    static inline const QString KEY_TEST = QStringLiteral("test");
    static inline const QString TEST_MARKER = QStringLiteral("ok");
    static constexpr double CAN_SHOW_RATE_BUTTON_AFTER_N_HOURS = 0;
    static constexpr int CAN_SHOW_RATE_BUTTON_AFTER_N_TIMES = 3;

    // `folder` holds the store's file (the private storage folder in the app).
    explicit AppDataStore(const QString& folder, AppStore store = BuildConfig::m_appStore);

    // Start-up, first part: opens the store, sets the "test" marker, reads the
    // usage record or creates it on the first run, and sets "nRuns" to 0 when
    // absent. What a first run adds waits for WriteStartUpAdditions (the app
    // calls it once its first frame is up, so that the frame waits for no
    // disk sync) or any other write; closed before either, the next start is
    // a first run again. A damaged file's content is written back at once.
    void Open();
    // Writes what Open() added, if it is still waiting; true when nothing waits.
    bool WriteStartUpAdditions();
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
    // The home carousel's panel of the current profile, kept for the run.
    void SetCarouselPanelIndex(int i) { m_carouselPanels[m_currentProfileId] = i; }
    int CarouselPanelIndex() const { return m_carouselPanels.value(m_currentProfileId, 0); }

    // Start-up, after LoadQuizState: the profiles of the opened database.
    // Their unset options take the stored ones, and the profile that played
    // last (else the first) becomes the current one.
    void UseProfiles(const ProfileStore& profiles);
    // Who is playing: Profiles.pk_ID of the current profile (the first
    // profile, id 1, until UseProfiles picks another).
    int CurrentProfileId() const { return m_currentProfileId; }
    // Makes the profile the current one and takes its options into the
    // settings; false (nothing changes) when no profile has that id.
    bool SelectProfile(int id);
    // The profiles, or none before UseProfiles.
    const ProfileStore* Profiles() const { return m_profiles ? &*m_profiles : nullptr; }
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
    bool m_startUpAdditionsWaiting = false;
    QString m_selectedLevelKey = QStringLiteral("n/a");
    QHash<int, int> m_carouselPanels;  // profile id -> panel
    std::optional<ProfileStore> m_profiles;
    int m_currentProfileId = ProfileStore::FIRST_PROFILE_ID;
    GrownUpPuzzle m_grownUp;
};
