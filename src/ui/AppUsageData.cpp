/*
 * Turns the usage counters and times into a flat sequence of stream fields and back, and updates
 * them as games start and the rating prompt appears. Reading accepts older layouts, while writing
 * produces only the newest, so an old record is upgraded the next time it is saved. The updates
 * change memory only; the caller has to save the record.
 */
#include "ui/AppUsageData.h"
#include "platform/Clock.h"
#include "ui/TimeSpan.h"

void AppUsageData::RegisterRecordType()
{
    KeyValueStore::RegisterRecordType(TYPE_NAME, [] { return std::make_shared<AppUsageData>(); });
}

void AppUsageData::WriteExternal(QDataStream& out) const
{
    // The fields carry no names, so their order and widths here must match what ReadExternal
    // expects.
    out << qint32(VERSION) << qint32(m_nTimesGameSelected) << qint32(m_nTimesRateAppDialogShown)
        << qint32(m_recentRateAppDialogResult);
    WriteTimestamp(out, m_firstRunTimestamp);
    WriteTimestamp(out, m_recentGameSelectedTimestamp);
    WriteTimestamp(out, m_recentRateAppDialogShownTimestamp);
    out << false << qint32(0) << m_bRatingLeft;  // two reserved fields, then the flag
}

void AppUsageData::ReadExternal(QDataStream& in)
{
    RecordFieldReader reader(in);
    int version = 0;
    // A version of 0 or 5 stops here, before any member is touched.
    if (!reader.Read(version) || version < 1 || version > VERSION)
        return;
    reader.Read(m_nTimesGameSelected);
    reader.Read(m_nTimesRateAppDialogShown);
    reader.Read(m_recentRateAppDialogResult);
    reader.ReadTimestamp(m_firstRunTimestamp);
    reader.ReadTimestamp(m_recentGameSelectedTimestamp);
    reader.ReadTimestamp(m_recentRateAppDialogShownTimestamp);
    if (version == 1) {
        m_bRatingLeft = false;
        return;
    }
    // Versions 2 and 3 kept the rating-left flag in field 8; version 4 reserves
    // field 8 and keeps the flag in field 10.
    bool field8 = false;
    int field9 = 0;
    // Field 8 is read for version 4 too, though its value is dropped, because the stream must move
    // past it to reach field 10.
    if (reader.Read(field8) && version < 4)
        m_bRatingLeft = field8;
    if (version >= 3)
        reader.Read(field9);
    if (version == 4)
        reader.Read(m_bRatingLeft);
}

void AppUsageData::InitOnFirstRun()
{
    m_firstRunTimestamp = Clock::WallNowMs();
}

void AppUsageData::OnGameSelected()
{
    ++m_nTimesGameSelected;
    m_recentGameSelectedTimestamp = Clock::WallNowMs();
}

void AppUsageData::OnAppRatingDialogShown()
{
    m_recentRateAppDialogShownTimestamp = Clock::WallNowMs();
    ++m_nTimesRateAppDialogShown;
}

void AppUsageData::LogAppRatingDialogResult(int, const QString&)
{
    // This build records nothing about the prompt's outcome.
}

double AppUsageData::GetHoursSinceFirstRun() const
{
    // Without a first-run time the answer is 0.0, which still passes a minimum of 0 hours.
    return m_firstRunTimestamp ? TimeSpan::GetHoursDifference(*m_firstRunTimestamp, Clock::WallNowMs()) : 0.0;
}

double AppUsageData::GetDaysSinceFirstRun() const
{
    return m_firstRunTimestamp ? TimeSpan::GetDaysDifference(*m_firstRunTimestamp, Clock::WallNowMs()) : 0.0;
}
