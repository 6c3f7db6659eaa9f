#pragma once
#include <QProcessEnvironment>
#include <QString>

class QProcess;

// What the benchmarks that start or measure whole processes share: a fresh
// storage environment, the two-core pinning of the held-out runs, and the
// resident memory read from /proc.
namespace BenchProcess {

// This environment with the Qt platform set and every storage folder (home,
// data, config, cache, runtime) inside `home`, so each run starts fresh.
QProcessEnvironment FreshEnvironment(const QString& home, const QString& platform);

// Points this process's home and data folders at `home` and draws offscreen
// unless a platform was asked for; call before the application is made.
void UseHome(const QString& home);

// Keeps the calling process on cores 0 and 1.
void PinToTwoCores();
// Starts the child on cores 0 and 1 when `twoCores`.
void PinChild(QProcess& child, bool twoCores);

// VmRSS of the process in KiB (the calling one for pid <= 0); -1 when unreadable.
long ResidentKiB(qint64 pid);

}  // namespace BenchProcess
