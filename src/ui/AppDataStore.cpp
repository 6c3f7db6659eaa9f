#include "ui/AppDataStore.h"

AppDataStore::AppDataStore(const QString& folder, AppStore store)
    : m_folder(folder), m_appStore(store), m_settings(store), m_usage(std::make_shared<AppUsageData>())
{
}

void AppDataStore::Open()
{
    AppUsageData::RegisterRecordType();
    SettingsPersistence::RegisterRecordType();
    m_store = std::make_unique<KeyValueStore>(BuildConfig::SHARED_OBJECT_NAME, m_folder);
    m_store->SetText(KEY_TEST, TEST_MARKER);

    // A missing record, or one that can't be read back, starts a first run.
    // What start-up adds reaches the file in one flush.
    bool added = false;
    if (auto stored = m_store->GetRecordAs<AppUsageData>(KEY_APP_USAGE_DATA)) {
        m_usage = std::move(stored);
    } else {
        m_usage = std::make_shared<AppUsageData>();
        m_usage->InitOnFirstRun();
        m_store->SetRecord(KEY_APP_USAGE_DATA, m_usage);
        added = true;
    }
    if (!m_store->HoldsInt(KEY_RUNS)) {
        m_store->SetInt(KEY_RUNS, 0);
        added = true;
    }
    // What could be read from a damaged file is written back whole at once
    // (its copy is kept), so a kill can't lose it. A first run's additions
    // are written after the first frame: lost, they make the next start a
    // first run again.
    if (m_store->WasDamaged())
        Flush();
    else if (added)
        m_startUpAdditionsWaiting = true;
}

bool AppDataStore::WriteStartUpAdditions()
{
    return !m_startUpAdditionsWaiting || Flush();
}

QString AppDataStore::DamagedStoreCopy() const
{
    return m_store && m_store->WasDamaged() ? m_store->DamagedCopyPath() : QString();
}

std::optional<QString> AppDataStore::LoadQuizState()
{
    if (!m_store)
        return std::nullopt;
    if (m_store->HoldsInt(KEY_SKIN_INDEX))
        m_settings.m_skinIndex = m_store->GetInt(KEY_SKIN_INDEX);
    if (auto stored = m_store->GetRecordAs<SettingsPersistence>(KEY_SETTINGS))
        m_settings.SetSettingsPersistence(std::move(stored));
    if (m_store->HoldsInt(KEY_GROWN_UP_CHECK))
        m_settings.SetGrownUpCheck(m_store->GetInt(KEY_GROWN_UP_CHECK) != 0);
    if (m_store->HoldsText(KEY_LEVEL))
        return m_store->GetText(KEY_LEVEL);
    return std::nullopt;
}

bool AppDataStore::CountGameStart()
{
    m_usage->OnGameSelected();
    if (!m_store)
        return false;
    // The run counter and the usage record reach the file together, so a
    // kill can't leave one counted and the other not.
    m_store->SetInt(KEY_RUNS, m_store->GetInt(KEY_RUNS) + 1);
    m_store->SetRecord(KEY_APP_USAGE_DATA, m_usage);
    return Flush();
}

bool AppDataStore::NoteRatingConfirmed()
{
    m_usage->SetRatingLeft();
    return SaveAppUsageData();
}

bool AppDataStore::SaveAppUsageData()
{
    if (!m_store)
        return false;
    m_store->SetRecord(KEY_APP_USAGE_DATA, m_usage);
    return Flush();
}

bool AppDataStore::SaveAppSettings()
{
    if (m_profiles)
        m_profiles->SetOptions(m_currentProfileId, {m_settings.GetNquestionsPerGame(), m_settings.GetAnswerTextCase(), {},
                                                    m_settings.GetPractice()});
    if (!m_store)
        return false;
    m_store->SetRecord(KEY_SETTINGS, m_settings.GetSettingsPersistence());
    m_store->SetInt(KEY_GROWN_UP_CHECK, m_settings.GetGrownUpCheck() ? 1 : 0);
    return Flush();
}

bool AppDataStore::SaveAppData(int skinIndex)
{
    if (!m_store)
        return false;
    m_store->SetInt(KEY_SKIN_INDEX, skinIndex);
    return Flush();
}

void AppDataStore::SetLevelKey(const QString& key)
{
    m_selectedLevelKey = key;
    if (m_profiles)
        m_profiles->SetOptions(m_currentProfileId, {{}, {}, key, {}});
    if (m_store)
        m_store->SetText(KEY_LEVEL, key);
}

QByteArray AppDataStore::WindowGeometry() const
{
    if (!m_store || !m_store->HoldsText(KEY_WINDOW_GEOMETRY))
        return {};
    return QByteArray::fromBase64(m_store->GetText(KEY_WINDOW_GEOMETRY).toLatin1());
}

bool AppDataStore::SaveWindowGeometry(const QByteArray& geometry)
{
    if (!m_store)
        return false;
    m_store->SetText(KEY_WINDOW_GEOMETRY, QString::fromLatin1(geometry.toBase64()));
    return Flush();
}

bool AppDataStore::AppUsedEnoughToRate() const
{
    if (m_appStore == AppStore::LAUNCHPAD)
        return false;
    if (m_usage->GetHoursSinceFirstRun() < CAN_SHOW_RATE_BUTTON_AFTER_N_HOURS)
        return false;
    return m_usage->GetTimesPlayed() >= CAN_SHOW_RATE_BUTTON_AFTER_N_TIMES;
}

bool AppDataStore::CanShowPleaseRateButton() const
{
    if (!m_settings.GetShowExternalLinks() || m_usage->GetRatingLeft())
        return false;
    return AppUsedEnoughToRate();
}

bool AppDataStore::Flush()
{
    if (!m_store || !m_store->Flush())
        return false;
    m_startUpAdditionsWaiting = false;
    return true;
}

void AppDataStore::UseProfiles(const ProfileStore& profiles)
{
    m_profiles = profiles;
    // A database from before profiles has its first profile's options unset:
    // it takes over the ones stored so far, so nothing changes for it.
    m_profiles->FillUnsetOptions({m_settings.GetNquestionsPerGame(), m_settings.GetAnswerTextCase(), m_selectedLevelKey,
                                  m_settings.GetPractice()});
    const int last = m_store && m_store->HoldsInt(KEY_PROFILE) ? m_store->GetInt(KEY_PROFILE) : m_currentProfileId;
    if (!SelectProfile(last))
        if (const QList<ProfileStore::Profile> all = m_profiles->List(); !all.isEmpty())
            SelectProfile(all.first().id);
}

bool AppDataStore::SelectProfile(int id)
{
    if (!m_profiles || !m_profiles->Find(id))
        return false;
    const ProfileStore::Options options = m_profiles->GetOptions(id);
    const SettingsPersistence defaults;
    m_currentProfileId = id;
    m_settings.SetNquestionsPerGame(options.nQuestionsPerGame.value_or(defaults.m_nQuestionsPerGame));
    m_settings.SetAnswerTextCase(options.answerTextCase.value_or(defaults.m_answerTextCase));
    m_settings.SetPractice(options.practice.value_or(defaults.m_practice));
    m_selectedLevelKey = options.levelKey.value_or(QStringLiteral("n/a"));
    if (m_store) {
        m_store->SetInt(KEY_PROFILE, id);
        m_store->SetText(KEY_LEVEL, m_selectedLevelKey);
    }
    return true;
}
