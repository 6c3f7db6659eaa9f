#pragma once
#include <QSqlDatabase>
#include <QString>

// A connection of its own to a database file, for work on any thread (a
// connection is used only on the thread that made it): opened when made,
// closed and removed when it goes. `options` are QSQLITE connect options.
class ScopedConnection
{
public:
    static inline const QString READ_ONLY = QStringLiteral("QSQLITE_OPEN_READONLY");

    explicit ScopedConnection(const QString& path, const QString& options = QString());
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    bool IsOpen() const { return m_db.isOpen(); }
    QSqlDatabase& Db() { return m_db; }
    QString OpenError() const { return m_openError; }

private:
    QString m_name;
    QSqlDatabase m_db;
    QString m_openError;
};
