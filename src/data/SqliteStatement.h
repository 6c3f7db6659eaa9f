#pragma once
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One statement prepared once on a Qt SQL connection's own SQLite handle and
// run many times through the C interface: values bound by position (from 1),
// rows stepped through, columns read typed (no QVariant per value), reset
// for the next run. For the few statements whose rows are many or whose
// runs are many: a tap's insert, the answer history's streaming read. Used
// on the connection's thread only, and gone before the connection closes.
// A failure is traced with what was being done, as ExecOrTrace does.
class SqliteStatement
{
public:
    // `what` names the work in a traced failure ("Logging an answer").
    SqliteStatement(const QSqlDatabase& db, const QByteArray& sql, const char* what);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // The SQLite handle of a QSQLITE connection; null when the connection is
    // not open or its handle is not one (another driver).
    static sqlite3* HandleOf(const QSqlDatabase& db);

    // Prepared; false when the handle or the statement was refused.
    bool IsReady() const { return m_statement != nullptr; }
    QString Error() const { return m_error; }

    // Binds a value at `position` (1 = the first "?"); kept until rebound.
    void Bind(int position, qint64 value);
    void Bind(int position, int value) { Bind(position, qint64(value)); }

    enum class Stepped { Row, Done, Failed };
    // The next row of the run (the run starts at the first step).
    Stepped Step();
    // Steps the whole run of a statement without rows (an insert) and resets
    // it; false (traced) when it failed.
    bool Run();
    // Ends the run, so that the statement holds no read of the file; the
    // bound values stay.
    void Reset();

    // Columns of the current row, from 0.
    qint64 Int64(int column) const;
    int Int(int column) const;

private:
    bool Fail(const char* doing);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    const char* m_what;
    QString m_error;
};
