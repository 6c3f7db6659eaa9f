#pragma once
#include <QAtomicInt>
#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

class ScopedConnection;

// Copies the write-ahead log back into the database file on a thread of its
// own, so that a commit on the UI thread (a tap's) does not also pay for the
// checkpoint SQLite would otherwise run inside it, with its syncs, every
// thousand pages. Nudged after such commits; a nudge while one is pending
// adds nothing. The checkpoint is SQLite's passive one: it waits for no
// reader or writer and blocks none. SQLite's own checkpoint on the UI
// connection stays, at a longer log, as the safety net.
class WalCheckpointer
{
public:
    // The log's length (pages) at which SQLite checkpoints in a commit on
    // the connection itself, when this one has fallen behind.
    static constexpr int SAFETY_NET_PAGES = 10000;

    WalCheckpointer() = default;
    ~WalCheckpointer() { Stop(); }
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // For the database file at `path` (its connection opens at the first checkpoint).
    void Start(const QString& path);
    // Ends the thread and closes its connection; before the file is closed or moved.
    void Stop();
    // A checkpoint soon (from the thread that started it).
    void Nudge();

private:
    class Worker;
    QThread m_thread;
    Worker* m_worker = nullptr;
    std::shared_ptr<QAtomicInt> m_pending;
};
