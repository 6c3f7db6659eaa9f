#pragma once
#include <QAtomicInt>
#include <QSqlDatabase>
#include <QString>

// A connection of its own to a database file, for work on any thread (a
// connection is used only on the thread that made it): opened when made,
// closed and removed when it goes.
class ScopedConnection
{
public:
    ScopedConnection(const QString& path, bool readOnly)
    {
        static QAtomicInt serial;
        m_name = QStringLiteral("pellorin-scoped-%1").arg(serial.fetchAndAddRelaxed(1));
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        if (readOnly)
            m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_db.open();
    }
    ~ScopedConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};
