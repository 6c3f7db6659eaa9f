#include "records/WordWallReading.h"
#include "data/ScopedConnection.h"
#include "platform/AwaitedWork.h"
#include <QThreadPool>
#include <QPromise>
#include <memory>

// Threads at normal priority: the screen waits for what they read and draw.
QThreadPool* WordWallReading::Pool() { return &AwaitedWork::Pool(); }

namespace {
// The work's result on a worker of `pool`, through a future that waiting on
// takes no work from: one of QtConcurrent's would have the waiting (UI)
// thread run the work itself while no worker has started it.
template <typename Work>
auto OnWorker(QThreadPool* pool, Work work) -> QFuture<decltype(work())>
{
    using T = decltype(work());
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    pool->start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}
}  // namespace

WordWallReading::WordWallReading(const DataStores& data, int profileId, const QString& levelKey, int today)
{
    const QString path = data.GetDB().databaseName();
    if (!data.database || data.database->IsReadOnly() || data.database->IsInMemory() || path.isEmpty()
        || data.database->IsReadOnlyConnection())
        return;
    m_path = path;
    m_profileId = profileId;
    m_levelKey = levelKey;
    m_today = today;
    m_tiles = OnWorker(Pool(), [path, profileId, levelKey, today] {
        ScopedConnection connection(path, ScopedConnection::READ_ONLY);
        return PracticeQueries(connection.Db()).LevelWords(profileId, levelKey, today);
    });
}

void WordWallReading::StartDays()
{
    if (m_path.isEmpty() || m_days.isValid())
        return;
    m_days = OnWorker(Pool(), [path = m_path, profileId = m_profileId, levelKey = m_levelKey, today = m_today] {
        ScopedConnection connection(path, ScopedConnection::READ_ONLY);
        return PracticeQueries(connection.Db()).ProgressDays(profileId, levelKey, today);
    });
}

namespace {
template <typename T>
std::optional<T> Take(QFuture<T>& read)
{
    if (!read.isValid())
        return std::nullopt;
    T result = read.result();
    read = {};
    return result;
}
}  // namespace

std::optional<QList<PracticeQueries::WordTile>> WordWallReading::TakeTiles() { return Take(m_tiles); }

std::optional<QList<PracticeQueries::ProgressDay>> WordWallReading::TakeDays() { return Take(m_days); }

void WordWallReading::Drop()
{
    m_tiles = {};
    m_days = {};
    m_path.clear();
}
