/*
 * Runs a prepared statement through SQLite's C interface on a handle borrowed from a Qt
 * connection, which stays the owner. A constructor that gets no handle or cannot prepare leaves
 * the statement null; Bind() and Reset() then do nothing and Step() reports Failed, so a caller
 * may check IsReady() or just the result of the run.
 */
#include "data/SqliteStatement.h"
#include "platform/Tracer.h"
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

sqlite3* SqliteStatement::HandleOf(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    // The QSQLITE driver hands out its sqlite3* (the system library's, the
    // same one linked here); anything else is not used.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so its data is the address of an sqlite3*.
    return *static_cast<sqlite3* const*>(handle.constData());
}

SqliteStatement::SqliteStatement(const QSqlDatabase& db, const QByteArray& sql, const char* what)
    : m_db(HandleOf(db)), m_what(what)
{
    if (!m_db) {
        m_error = QStringLiteral("the connection has no SQLite handle");
        SuperTracer::Log(QString::fromLatin1(m_what) + QStringLiteral(" failed: ") + m_error, 100);
        return;
    }
    if (sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        Fail("preparing");
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_statement); }

// Reads the connection's latest error, so it must come before any other SQLite call on that
// connection.
bool SqliteStatement::Fail(const char* doing)
{
    m_error = QString::fromLatin1(doing) + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_db));
    SuperTracer::Log(QString::fromLatin1(m_what) + QStringLiteral(" failed: ") + m_error, 100);
    return false;
}

// SQLite refuses a new value once the statement has been stepped, until it is reset: bind before
// the first Step() or after Reset().
void SqliteStatement::Bind(int position, qint64 value)
{
    if (m_statement)
        sqlite3_bind_int64(m_statement, position, value);
}

SqliteStatement::Stepped SqliteStatement::Step()
{
    if (!m_statement)
        return Stepped::Failed;
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return Stepped::Row;
    case SQLITE_DONE:
        return Stepped::Done;
    default:
        Fail("running");
        sqlite3_reset(m_statement);
        return Stepped::Failed;
    }
}

bool SqliteStatement::Run()
{
    Stepped stepped = Step();
    while (stepped == Stepped::Row)
        stepped = Step();
    Reset();
    return stepped == Stepped::Done;
}

void SqliteStatement::Reset()
{
    if (m_statement)
        sqlite3_reset(m_statement);
}

// Meaningful only while the last Step() returned Row; SQLite gives 0 for a NULL column.
qint64 SqliteStatement::Int64(int column) const { return sqlite3_column_int64(m_statement, column); }

int SqliteStatement::Int(int column) const { return sqlite3_column_int(m_statement, column); }
