#include "platform/WorkerLink.h"
#include <QThreadPool>

bool WorkerLink::IsCut() const
{
    QMutexLocker locker(&m_lock);
    return m_bCut;
}

bool WorkerLink::Post(std::function<void()> call, std::function<void()> leftover)
{
    QMutexLocker locker(&m_lock);
    if (m_bCut)
        return false;
    const quint64 id = m_nextId++;
    if (leftover)
        m_leftovers.emplace(id, std::move(leftover));
    // Posted under the lock: the owner, which cuts the link before it is
    // destroyed, is still alive here. A destroyed owner drops the event.
    QMetaObject::invokeMethod(
        m_owner, [self = shared_from_this(), id, call = std::move(call)] { self->Deliver(id, call); },
        Qt::QueuedConnection);
    return true;
}

void WorkerLink::Deliver(quint64 id, const std::function<void()>& call)
{
    {
        QMutexLocker locker(&m_lock);
        if (m_bCut)
            return; // Cut already handed this call's leftover on
        m_leftovers.erase(id);
    }
    call();
}

void WorkerLink::Cut()
{
    std::map<quint64, std::function<void()>> leftovers;
    {
        QMutexLocker locker(&m_lock);
        if (m_bCut)
            return;
        m_bCut = true;
        leftovers.swap(m_leftovers);
    }
    for (auto& [id, leftover] : leftovers)
        QThreadPool::globalInstance()->start(std::move(leftover));
}
