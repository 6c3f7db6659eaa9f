#include "platform/SaveThread.h"

QThreadPool& SaveThread::Pool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        // Kept once started: a save should not wait for a thread to be made.
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}
