#include "data/WalCheckpointer.h"
#include "data/ScopedConnection.h"
#include <QSqlQuery>

class WalCheckpointer::Worker : public QObject
{
public:
    Worker(QString path, std::shared_ptr<QAtomicInt> pending) : m_path(std::move(path)), m_pending(std::move(pending)) {}

    void Checkpoint()
    {
        m_pending->storeRelaxed(0);
        if (!m_connection)
            m_connection = std::make_unique<ScopedConnection>(m_path, false);
        if (m_connection->db().isOpen())
            QSqlQuery(m_connection->db()).exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    }
    void Close() { m_connection.reset(); }

private:
    QString m_path;
    std::shared_ptr<QAtomicInt> m_pending;
    std::unique_ptr<ScopedConnection> m_connection;
};

void WalCheckpointer::Start(const QString& path)
{
    Stop();
    m_pending = std::make_shared<QAtomicInt>(0);
    m_worker = new Worker(path, m_pending);
    m_worker->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("Checkpoints"));
    m_thread.start(QThread::LowPriority);
}

void WalCheckpointer::Stop()
{
    if (!m_worker)
        return;
    Worker* worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker] { worker->Close(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete worker;
    m_worker = nullptr;
}

void WalCheckpointer::Nudge()
{
    if (!m_worker || !m_pending->testAndSetRelaxed(0, 1))
        return;
    Worker* worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker] { worker->Checkpoint(); }, Qt::QueuedConnection);
}
