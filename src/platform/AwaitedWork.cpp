/*
 * Shares one two-thread pool, created on first use.
 */
#include "platform/AwaitedWork.h"
#include <QThreadPool>

QThreadPool& AwaitedWork::Pool()
{
    // A plain pointer, so exit runs no pool destructor.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(2);
        return p;
    }();
    return *pool;
}
