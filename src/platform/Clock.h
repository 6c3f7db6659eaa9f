#pragma once
#include <QDateTime>
#include <functional>

// One monotonic millisecond clock since start, plus wall time. Both can be
// replaced in tests so that time-dependent logic is exact and repeatable.
class Clock
{
public:
    // Milliseconds since the application started.
    static qint64 NowMs();
    // Wall-clock time, local.
    static QDateTime WallNow();
    // Wall-clock milliseconds since 1970-01-01 UTC.
    static qint64 WallNowMs() { return WallNow().toMSecsSinceEpoch(); }

    // Test hooks: an empty function restores the real source.
    static void SetMonotonicSource(std::function<qint64()> source);
    static void SetWallSource(std::function<QDateTime()> source);
};

// A hand-advanced clock for tests; installs itself as the monotonic and wall source.
class ManualClock
{
public:
    explicit ManualClock(qint64 startMs = 0,
                         QDateTime wallStart = QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
    ~ManualClock();
    void Advance(qint64 ms) { m_now += ms; }
    void Set(qint64 ms) { m_now = ms; }
    qint64 Now() const { return m_now; }

private:
    qint64 m_now;
    QDateTime m_wallStart;
    qint64 m_startMs;
};
