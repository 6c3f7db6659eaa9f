#include "records/WordWallReading.h"
#include "data/ScopedConnection.h"
#include "platform/PictureCache.h"
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

// The drawing pool, apart from the global one (which the paint engine
// splits the UI thread's large fills over), drained before the application
// goes.
QThreadPool* WordWallReading::Pool() { return &PictureCache::DrawingPool(); }

WordWallReading::WordWallReading(const DataStores& data, int profileId, const QString& levelKey, int today)
{
    const QString path = data.GetDB().databaseName();
    if (!data.database || data.database->IsReadOnly() || path.isEmpty() || path == QStringLiteral(":memory:"))
        return;
    m_path = path;
    m_profileId = profileId;
    m_levelKey = levelKey;
    m_today = today;
    m_tiles = QtConcurrent::run(Pool(), [path, profileId, levelKey, today] {
        ScopedConnection connection(path, true);
        return PracticeQueries(connection.db()).LevelWords(profileId, levelKey, today);
    });
}

void WordWallReading::StartDays()
{
    if (m_path.isEmpty() || m_days.isValid())
        return;
    m_days = QtConcurrent::run(Pool(), [path = m_path, profileId = m_profileId, levelKey = m_levelKey, today = m_today] {
        ScopedConnection connection(path, true);
        return PracticeQueries(connection.db()).ProgressDays(profileId, levelKey, today);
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
