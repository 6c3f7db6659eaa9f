#pragma once
#include <QAtomicInt>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

class ScopedConnection;

// Copies the write-ahead log back into the database file on a thread of its
// own, so that a commit on the UI thread (a tap's) does not also pay for the
// checkpoint SQLite would otherwise run inside it, with its syncs, every
// thousand pages. Nudged after such commits, it waits for a quiet moment:
// QUIET_MS without a nudge (a child's taps are further apart), so that its
// copying and syncing do not run beside the next taps' commits. The
// checkpoint is SQLite's passive one: it waits for no reader or writer and
// blocks none. SQLite's own checkpoint on the UI connection stays, at a
// longer log, as the safety net for writes that never pause.
class WalCheckpointer
{
public:
    // The log's length (pages) at which SQLite checkpoints in a commit on
    // the connection itself, when this one has fallen behind.
    static constexpr int SAFETY_NET_PAGES = 10000;
    // How long the commits pause before the checkpoint runs.
    static constexpr int QUIET_MS = 400;

    WalCheckpointer() = default;
    ~WalCheckpointer() { Stop(); }
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // For the database file at `path` (its connection opens at the first checkpoint).
    void Start(const QString& path);
    // Ends the thread and closes its connection; before the file is closed or moved.
    void Stop();
    // A commit was made: a checkpoint once they pause (from the thread that
    // started it). A nudge while one is waiting only moves the wait on.
    void Nudge();

private:
    class Worker;
    // What the nudging thread and the worker share.
    struct Shared
    {
        QElapsedTimer clock;
        QAtomicInteger<qint64> lastNudgeMs = 0;
        QAtomicInt waiting = 0;  // a checkpoint is waiting for the quiet
    };
    QThread m_thread;
    Worker* m_worker = nullptr;
    std::shared_ptr<Shared> m_shared;
};
