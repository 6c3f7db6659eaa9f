#include "platform/MemoryRelease.h"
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
#endif
}
