/*
 * Gives benchmark processes a storage environment and CPU affinity of their own, either as a value
 * for a child to start with or by changing the calling process, and reads resident memory from
 * Linux's /proc.
 */
#include "BenchProcess.h"
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <sched.h>

QProcessEnvironment BenchProcess::FreshEnvironment(const QString& home, const QString& platform)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    return env;
}

void BenchProcess::UseHome(const QString& home)
{
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + "/share").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void BenchProcess::PinToTwoCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    CPU_SET(1, &set);
    sched_setaffinity(0, sizeof set, &set);
}

void BenchProcess::PinChild(QProcess& child, bool twoCores)
{
    // The modifier runs in the child between fork and exec, and the affinity mask survives exec,
    // so the parent keeps its own cores.
    if (twoCores)
        child.setChildProcessModifier([] { PinToTwoCores(); });
}

long BenchProcess::ResidentKiB(qint64 pid)
{
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The line reads like "VmRSS:   5120 kB": cutting six characters and trimming leaves "5120
    // kB", whose first part gives 5120.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}
