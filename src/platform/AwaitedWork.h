#pragma once

class QThreadPool;

// Threads at normal priority for work that a frame soon waits for (a
// screen's first rows and its first page drawn ahead), apart from the drawing
// pool (lowered, for work nothing waits for) and the global pool (whose
// threads the paint engine splits the UI thread's large fills over).
// WorkerDrain waits for them at exit.
namespace AwaitedWork {
QThreadPool& Pool();
}
