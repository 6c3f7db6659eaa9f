#include "data/StatementCache.h"

QSqlQuery StatementCache::Get(const QSqlDatabase& db, const QString& sql)
{
    if (const auto found = m_queries.constFind(sql); found != m_queries.cend())
        return found.value();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (query.prepare(sql))
        m_queries.insert(sql, query);
    return query;
}
