#pragma once

class QThreadPool;

// Hands memory the heap holds free back to the system, on a worker, so that
// what a finished game or the start-up's decoding freed stops counting as
// resident. Does nothing where the C library offers no way to.
namespace MemoryRelease {
void ReturnFreedMemorySoon();
// The program's own read-only pages (its code, and the fonts and art
// compiled into it) are clean copies of its file: what start-up or a game
// ran and read stops counting as resident, and whatever runs again is read
// back from the system's file cache on its next touch, without a disk read
// (a few milliseconds of page faults for the next game's code). For a rest:
// the home screen once it has painted. Pages the loader wrote to
// (relocations) are left alone. Returns the KiB handed back.
long ReturnProgramPages();
// The same on a worker.
void ReturnProgramPagesSoon();
// Lets threads share at most this many heaps. Each worker of the pool
// (one per core) would otherwise get a heap of its own, and a few pieces
// still in use on each keep their pages resident; for what the workers do
// (reading art, drawing pictures, decoding sounds) sharing costs little.
// Takes effect for threads that allocate first after the call.
inline constexpr int HEAPS = 2;
// Blocks at least this large (pictures, decoded sounds) get pages of their
// own, handed back to the system when freed. The C library would otherwise
// raise this bound to the size of the largest such block freed, and later
// pictures would come from the heap, where the small pieces allocated
// between them keep their pages resident long after they are gone.
inline constexpr int OWN_PAGES_FROM = 64 * 1024;
// Free memory at the heap's top beyond this is handed back at once.
inline constexpr int TRIM_FROM = 128 * 1024;
void ShareHeaps();
// A worker thread left idle this long ends, and its stack and its drawing
// caches go with it; a later job starts a thread anew, which costs far
// less than the job itself.
inline constexpr int IDLE_WORKER_MS = 1000;
void EndIdleWorkers(QThreadPool& pool);
}
