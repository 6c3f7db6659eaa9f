#include "platform/MemoryRelease.h"
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void MemoryRelease::ReturnFreedMemorySoon()
{
#if defined(__GLIBC__)
    // Trimming walks every arena under its lock; a worker keeps that off the UI thread.
    (void)QtConcurrent::run([] { malloc_trim(0); });
#endif
}

void MemoryRelease::ShareHeaps()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, HEAPS);
    // Set explicitly, both bounds stay where they are set.
    mallopt(M_MMAP_THRESHOLD, OWN_PAGES_FROM);
    mallopt(M_TRIM_THRESHOLD, TRIM_FROM);
#endif
}

void MemoryRelease::EndIdleWorkers(QThreadPool& pool) { pool.setExpiryTimeout(IDLE_WORKER_MS); }
