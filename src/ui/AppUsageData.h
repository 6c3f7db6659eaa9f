#pragma once
#include "platform/KeyValueStore.h"

// The usage record stored under "AppUsageData" (schema version 4): first run,
// games started and the rating prompt's history. It only grows.
class AppUsageData : public StoredRecord
{
public:
    static constexpr int VERSION = 4;
    static inline const QString TYPE_NAME = QStringLiteral("AppUsageData");

    // Registers the type with the key-value store (idempotent).
    static void RegisterRecordType();

    QString RecordTypeName() const override { return TYPE_NAME; }
    // Fields in order: version, times played, prompt count, last prompt result,
    // first run, last game, last prompt, reserved flag, reserved integer, rating left.
    void WriteExternal(QDataStream& out) const override;
    // Versions 1 to 4 (fewer fields in older ones); any other version keeps the
    // initial values, and a record cut short keeps what it holds.
    void ReadExternal(QDataStream& in) override;

    void InitOnFirstRun();
    void OnGameSelected();
    void OnAppRatingDialogShown();
    void LogAppRatingDialogResult(int result, const QString& howOpened);

    int GetTimesPlayed() const { return m_nTimesGameSelected; }
    int GetTimesRateAppDialogShown() const { return m_nTimesRateAppDialogShown; }
    int GetRecentRateAppDialogResult() const { return m_recentRateAppDialogResult; }
    // 0 when no first-run time is known.
    double GetHoursSinceFirstRun() const;
    double GetDaysSinceFirstRun() const;
    bool GetRatingLeft() const { return m_bRatingLeft; }
    void SetRatingLeft() { m_bRatingLeft = true; }

    std::optional<qint64> FirstRunTimestamp() const { return m_firstRunTimestamp; }
    std::optional<qint64> RecentGameSelectedTimestamp() const { return m_recentGameSelectedTimestamp; }
    std::optional<qint64> RecentRateAppDialogShownTimestamp() const { return m_recentRateAppDialogShownTimestamp; }

private:
    int m_nTimesGameSelected = 0;
    int m_nTimesRateAppDialogShown = 0;
    int m_recentRateAppDialogResult = 0;
    std::optional<qint64> m_firstRunTimestamp;
    std::optional<qint64> m_recentGameSelectedTimestamp;
    std::optional<qint64> m_recentRateAppDialogShownTimestamp;
    bool m_bRatingLeft = false;
};
