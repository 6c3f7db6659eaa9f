#pragma once
// Running an app on manual time in frame steps, letting the event loop (and
// loads finishing on worker threads) in between.
#include "platform/AnimationDriver.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace ManualTime {

inline void Run(ManualAnimationDriver& driver, qint64 ms)
{
    for (qint64 t = 0; t < ms; t += ManualAnimationDriver::STEP_MS) {
        driver.Advance(ManualAnimationDriver::STEP_MS);
        QCoreApplication::processEvents();
    }
}

// Sounds load on worker threads, so the wait is bounded in real time.
inline bool RunUntil(ManualAnimationDriver& driver, const std::function<bool()>& condition, qint64 realMs = 10000)
{
    QElapsedTimer real;
    real.start();
    while (!condition()) {
        if (real.elapsed() > realMs)
            return false;
        driver.Advance(ManualAnimationDriver::STEP_MS);
        QCoreApplication::processEvents();
        QThread::usleep(200);
    }
    return true;
}

}  // namespace ManualTime
