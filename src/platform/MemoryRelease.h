#pragma once

// Hands memory the heap holds free back to the system, on a worker, so that
// what a finished game or the start-up's decoding freed stops counting as
// resident. Does nothing where the C library offers no way to.
namespace MemoryRelease {
void ReturnFreedMemorySoon();
// Lets threads share at most this many heaps. Each worker of the pool
// (one per core) would otherwise get a heap of its own, and a few pieces
// still in use on each keep their pages resident; for what the workers do
// (reading art, drawing pictures, decoding sounds) sharing costs little.
// Takes effect for threads that allocate first after the call.
inline constexpr int HEAPS = 2;
void ShareHeaps();
}
