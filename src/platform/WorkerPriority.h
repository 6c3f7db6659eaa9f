#pragma once

// Scheduling of work that nothing on screen waits for.
namespace WorkerPriority
{
// The niceness a lowered thread runs at: on a busy machine it gets about a
// tenth of a core's time beside a thread of normal priority, so it still ends
// soon; with a core free it runs at full speed.
constexpr int LOWERED_NICENESS = 10;

// Lowers the calling thread's priority for the rest of its life (it cannot be
// raised again without privileges): for a thread of its own, never one of the
// shared pool's.
void LowerThisThread();
}
