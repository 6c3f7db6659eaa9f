#pragma once
#include <QThreadPool>

// The thread that saves run on: one thread of its own (not the shared pool,
// which drawing pictures keeps busy), so jobs started on it run one after
// another, in the order they were started. Work handed on from one job to a
// later one (a sound encoded ahead, then saved) relies on that order.
namespace SaveThread
{
QThreadPool& Pool();
}
