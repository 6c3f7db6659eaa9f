/*
 * Answers time queries from a replaceable source, or from the real clock while that source is
 * empty. The timer and sources are function-local statics, so they exist whenever they are first
 * asked for.
 */
#include "platform/Clock.h"
#include <QElapsedTimer>

namespace {
QElapsedTimer& StartTimer()
{
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer;
}
std::function<qint64()>& MonotonicSource()
{
    static std::function<qint64()> source;
    return source;
}
std::function<QDateTime()>& WallSource()
{
    static std::function<QDateTime()> source;
    return source;
}
// Start the monotonic clock when the library loads, not at its first use.
const bool s_started = (StartTimer(), true);
}

qint64 Clock::NowMs()
{
    auto& source = MonotonicSource();
    return source ? source() : StartTimer().elapsed();
}

QDateTime Clock::WallNow()
{
    auto& source = WallSource();
    return source ? source() : QDateTime::currentDateTime();
}

void Clock::SetMonotonicSource(std::function<qint64()> source) { MonotonicSource() = std::move(source); }
void Clock::SetWallSource(std::function<QDateTime()> source) { WallSource() = std::move(source); }

ManualClock::ManualClock(qint64 startMs, QDateTime wallStart)
    : m_now(startMs), m_wallStart(std::move(wallStart)), m_startMs(startMs)
{
    Clock::SetMonotonicSource([this] { return m_now; });
    // Wall time moves with the monotonic value: started at 100 and advanced to 1100, it reads one
    // second past m_wallStart.
    Clock::SetWallSource([this] { return m_wallStart.addMSecs(m_now - m_startMs); });
}

ManualClock::~ManualClock()
{
    // Restores the real clocks, not a source that was set before this one.
    Clock::SetMonotonicSource({});
    Clock::SetWallSource({});
}
