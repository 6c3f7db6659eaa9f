#pragma once
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>

// The way back from a worker thread to the object that started it. The
// worker posts calls that run on the owner's thread; once the owner cuts the
// link (it cancelled or is going away) no posted call runs any more, and the
// worker sees IsCut() and stops. A call may carry a leftover: what must
// happen instead when the call never runs (a file to take away again). Cut
// hands the leftovers of calls still on their way to the thread pool.
// Shared (std::shared_ptr) by the owner and its worker.
class WorkerLink : public std::enable_shared_from_this<WorkerLink>
{
public:
    explicit WorkerLink(QObject* owner) : m_owner(owner) {}
    WorkerLink(const WorkerLink&) = delete;
    WorkerLink& operator=(const WorkerLink&) = delete;

    static std::shared_ptr<WorkerLink> Make(QObject* owner) { return std::make_shared<WorkerLink>(owner); }

    // Any thread: whether the owner cut the link.
    bool IsCut() const;
    // The worker: runs `call` on the owner's thread, unless the link is cut
    // before it arrives (then `leftover`, when given, runs on the thread
    // pool instead). False when the link was already cut: `leftover` is then
    // the caller's to run.
    bool Post(std::function<void()> call, std::function<void()> leftover = {});
    // The owner's thread: no posted call runs from now on.
    void Cut();

private:
    void Deliver(quint64 id, const std::function<void()>& call);

    mutable QMutex m_lock;
    QObject* m_owner;
    bool m_bCut = false;
    quint64 m_nextId = 0;
    std::map<quint64, std::function<void()>> m_leftovers; // of calls not yet delivered
};
