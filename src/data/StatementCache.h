#pragma once
#include "data/SqliteStatement.h"
#include <QByteArray>
#include <QHash>
#include <QSqlDatabase>
#include <memory>

// Statements prepared once on a connection and kept for its next uses, for
// the few that run on every tap (preparing one whose table has triggers
// compiles the triggers too). Owned beside the connection and cleared before
// it closes. A kept statement is bound, stepped and reset by its user (so
// that a read does not hold the file).
class StatementCache
{
public:
    // The statement prepared on `db` through SQLite's C interface; one that
    // failed to prepare is not kept.
    SqliteStatement& Native(const QSqlDatabase& db, const QByteArray& sql, const char* what);
    void Clear()
    {
        m_native.clear();
        m_failed.reset();
    }

private:
    QHash<QByteArray, std::shared_ptr<SqliteStatement>> m_native;
    std::shared_ptr<SqliteStatement> m_failed;
};
