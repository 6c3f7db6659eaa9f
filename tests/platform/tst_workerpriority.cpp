/*
 * Lowers a worker thread from inside itself, reads its niceness before and after, and then checks
 * that the calling thread's niceness has not moved.
 */
#include "support/TestMain.h"
#include "platform/WorkerPriority.h"
#include <thread>
#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// A lowered worker runs at the lowered niceness, never higher than it was,
// and the thread that started it keeps its own.
class TestWorkerPriority : public QObject
{
    Q_OBJECT

#ifdef Q_OS_LINUX
    static int OwnNiceness() { return getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid))); }
#endif

private slots:
    void lowersOnlyTheCallingThread_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("normal thread") << 0 << WorkerPriority::LOWERED_NICENESS;
        // A larger niceness means a lower priority, so a thread already beyond the target must be
        // left alone, not raised to it.
        QTest::newRow("already lower") << WorkerPriority::LOWERED_NICENESS + 5 << WorkerPriority::LOWERED_NICENESS + 5;
    }

    void lowersOnlyTheCallingThread()
    {
#ifndef Q_OS_LINUX
        QSKIP("thread niceness is Linux's");
#else
        QFETCH(int, before);
        QFETCH(int, after);
        const int callerBefore = OwnNiceness();
        // Without privileges a thread can normally raise its niceness but not reduce it, so a
        // caller above 0 could not set up the first row.
        if (callerBefore != 0)
            QSKIP("the rows start from a thread of normal priority");
        // Outside the range of niceness, so a reading that was never taken cannot pass.
        int seen = -100;
        int start = -100;
        std::thread worker([&] {
            // On Linux a thread id here affects that thread alone.
            setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), before);
            start = OwnNiceness();
            WorkerPriority::LowerThisThread();
            seen = OwnNiceness();
        });
        worker.join();
        QCOMPARE(start, before);
        QCOMPARE(seen, after);
        QCOMPARE(OwnNiceness(), callerBefore);
#endif
    }
};

PELLORIN_TEST_MAIN(TestWorkerPriority)
#include "tst_workerpriority.moc"
