#pragma once
#include "data/SqliteStatement.h"
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>

// Statements prepared once on a connection and kept for its next uses, for
// the few that run on every tap (preparing one whose table has triggers
// compiles the triggers too). Owned beside the connection and cleared before
// it closes. A kept query is a handle on the same prepared statement: bind,
// run, and finish it (so that a read does not hold the file).
class StatementCache
{
public:
    // The statement prepared on `db`; a query that failed to prepare is not kept.
    QSqlQuery Get(const QSqlDatabase& db, const QString& sql);
    // The same through SQLite's C interface (SqliteStatement): bind, step,
    // and reset it. One that failed to prepare is not kept either.
    SqliteStatement& Native(const QSqlDatabase& db, const QByteArray& sql, const char* what);
    void Clear()
    {
        m_queries.clear();
        m_native.clear();
        m_failed.reset();
    }

private:
    QHash<QString, QSqlQuery> m_queries;
    QHash<QByteArray, std::shared_ptr<SqliteStatement>> m_native;
    std::shared_ptr<SqliteStatement> m_failed;
};
