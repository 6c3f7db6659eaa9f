#include "data/StatementCache.h"

SqliteStatement& StatementCache::Native(const QSqlDatabase& db, const QByteArray& sql, const char* what)
{
    if (const auto found = m_native.constFind(sql); found != m_native.cend())
        return *found.value();
    auto statement = std::make_shared<SqliteStatement>(db, sql, what);
    if (!statement->IsReady()) {
        // Handed out once (its use fails, as the prepare did); tried again next time.
        m_failed = std::move(statement);
        return *m_failed;
    }
    return *m_native.insert(sql, std::move(statement)).value();
}
