/*
 * Checkpoints a WAL database on a low-priority thread once nudges have paused. Nudge() stamps the
 * time and, if no wait is pending, queues Wait(), which starts a single-shot timer; Tick() then
 * either waits on or runs the checkpoint over a connection of its own. The clock, the stamp and
 * the waiting flag in Shared are what the two threads exchange.
 */
#include "data/WalCheckpointer.h"
#include "data/ScopedConnection.h"
#include <QSqlQuery>
#include <QTimer>

class WalCheckpointer::Worker : public QObject
{
public:
    Worker(QString path, std::shared_ptr<Shared> shared) : m_path(std::move(path)), m_shared(std::move(shared)) {}

    // Waits for QUIET_MS without a nudge, then checkpoints.
    void Wait()
    {
        // Made here and not in the constructor, because a QTimer must be started on the thread it
        // belongs to.
        if (!m_timer) {
            m_timer = std::make_unique<QTimer>();
            m_timer->setSingleShot(true);
            QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { Tick(); });
        }
        m_timer->start(QUIET_MS);
    }
    void Close()
    {
        m_timer.reset();
        m_connection.reset();
    }

private:
    void Tick()
    {
        // A nudge during the wait moves only the stamp: if the last one was 300 ms ago, the timer
        // runs again for QUIET_MS - 300.
        const qint64 quiet = m_shared->clock.elapsed() - m_shared->lastNudgeMs.loadRelaxed();
        if (quiet < QUIET_MS) {
            m_timer->start(int(QUIET_MS - quiet));
            return;
        }
        // Cleared first: a commit from here on waits for a checkpoint of its own.
        m_shared->waiting.storeRelease(0);
        if (!m_connection)
            m_connection = std::make_unique<ScopedConnection>(m_path);
        if (m_connection->Db().isOpen())
            QSqlQuery(m_connection->Db()).exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    }

    QString m_path;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<QTimer> m_timer;
    std::unique_ptr<ScopedConnection> m_connection;
};

void WalCheckpointer::Start(const QString& path)
{
    Stop();
    m_shared = std::make_shared<Shared>();
    m_shared->clock.start();
    m_worker = new Worker(path, m_shared);
    m_worker->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("Checkpoints"));
    m_thread.start(QThread::LowPriority);
}

void WalCheckpointer::Stop()
{
    if (!m_worker)
        return;
    Worker* worker = m_worker;
    // Blocks until the timer and the connection are gone on the thread that used them; this needs
    // its event loop, so it comes before quit().
    QMetaObject::invokeMethod(worker, [worker] { worker->Close(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete worker;
    m_worker = nullptr;
}

void WalCheckpointer::Nudge()
{
    if (!m_worker)
        return;
    m_shared->lastNudgeMs.storeRelaxed(m_shared->clock.elapsed());
    if (!m_shared->waiting.testAndSetAcquire(0, 1))
        return;
    Worker* worker = m_worker;
    QMetaObject::invokeMethod(worker, [worker] { worker->Wait(); }, Qt::QueuedConnection);
}
