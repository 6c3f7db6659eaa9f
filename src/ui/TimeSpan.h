#pragma once
#include <QtGlobal>

// Conversions between millisecond timestamps (since 1970-01-01 UTC) and hours or days.
class TimeSpan
{
public:
    static constexpr qint64 MILLISECONDS_IN_DAY = 86400000;
    static constexpr qint64 MILLISECONDS_IN_HOUR = 3600000;
    static constexpr qint64 MILLISECONDS_IN_MINUTE = 60000;
    static constexpr qint64 MILLISECONDS_IN_SECOND = 1000;

    // Fractions kept; negative when `to` is earlier than `from`.
    static double GetHoursDifference(qint64 from, qint64 to)
    {
        return double(to - from) / double(MILLISECONDS_IN_HOUR);
    }
    static double GetDaysDifference(qint64 from, qint64 to)
    {
        return double(to - from) / double(MILLISECONDS_IN_DAY);
    }
};
