#pragma once

// Hands memory the heap holds free back to the system, on a worker, so that
// what a finished game or the start-up's decoding freed stops counting as
// resident. Does nothing where the C library offers no way to.
namespace MemoryRelease {
void ReturnFreedMemorySoon();
}
