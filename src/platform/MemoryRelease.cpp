#include "platform/MemoryRelease.h"
#include <QFile>
#include <QThreadPool>
#include <vector>
#include <QtConcurrent/QtConcurrentRun>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

void MemoryRelease::ReturnFreedMemorySoon()
{
#if defined(__GLIBC__)
    // Trimming walks every arena under its lock; a worker keeps that off the UI thread.
    (void)QtConcurrent::run([] { malloc_trim(0); });
#endif
}

void MemoryRelease::ReturnProgramPagesSoon()
{
    // The program's mappings are read from /proc, on a worker.
    (void)QtConcurrent::run([] { ReturnProgramPages(); });
}

long MemoryRelease::ReturnProgramPages()
{
    long kib = 0;
#if defined(__linux__)
    const QByteArray program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toLocal8Bit();
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (program.isEmpty() || !smaps.open(QIODevice::ReadOnly))
        return 0;
    // One mapping: its range, whether it is the program's read-only private
    // pages, and whether any of them is a private copy (written to).
    struct Mapping
    {
        quintptr start = 0;
        quintptr end = 0;
        bool candidate = false;
        bool written = false;
        long rss = 0;
    };
    std::vector<Mapping> chosen;
    Mapping current;
    auto close = [&] {
        if (current.candidate && !current.written && current.rss > 0)
            chosen.push_back(current);
        current = Mapping();
    };
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 5 && words[0].contains('-') && !words[0].endsWith(':')) {
            close();
            const QList<QByteArray> range = words[0].split('-');
            current.start = range.value(0).toULongLong(nullptr, 16);
            current.end = range.value(1).toULongLong(nullptr, 16);
            const QByteArray perms = words[1];
            current.candidate = words.size() >= 6 && words[5] == program && perms.size() == 4 && perms[1] == '-' &&
                                perms[3] == 'p';
        } else if (words.size() >= 2 && words[0] == "Rss:") {
            current.rss = words[1].toLong();
        } else if (words.size() >= 2 && words[0] == "Anonymous:" && words[1].toLong() > 0) {
            current.written = true;
        }
    }
    close();
    for (const Mapping& m : chosen)
        if (madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED) == 0)
            kib += m.rss;
#endif
    return kib;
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
