#include "platform/WorkerPriority.h"
#include <QtGlobal>
#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

void WorkerPriority::LowerThisThread()
{
#ifdef Q_OS_LINUX
    // On Linux the niceness is a thread's own, named by its thread id.
    const id_t thread = id_t(syscall(SYS_gettid));
    const int current = getpriority(PRIO_PROCESS, thread);
    if (current < LOWERED_NICENESS)
        setpriority(PRIO_PROCESS, thread, LOWERED_NICENESS);
#endif
}
