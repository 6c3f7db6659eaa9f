/*
 * Opens an SQLite file under a connection name numbered from a process-wide atomic counter, so
 * that connections made on different threads never share one.
 */
#include "data/ScopedConnection.h"
#include <QAtomicInt>
#include <QSqlError>

ScopedConnection::ScopedConnection(const QString& path, const QString& options)
{
    static QAtomicInt serial;
    m_name = QStringLiteral("pellorin-scoped-%1").arg(serial.fetchAndAddRelaxed(1));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    m_db.setConnectOptions(options);
    if (!m_db.open())
        m_openError = m_db.lastError().text();
}

ScopedConnection::~ScopedConnection()
{
    m_db.close();
    // Lets go of this handle first, as Qt warns when a removed connection is still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}
