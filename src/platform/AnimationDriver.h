#pragma once
#include <QAnimationDriver>

class ManualClock;
class QAbstractAnimation;

// Drives every Qt animation (tweens, FrameTicker, Timer) by hand, for tests.
//
// Install() replaces the real-time driver; Advance(ms) then moves every running
// animation forward by exactly `ms` of animation time, in steps of at most one frame
// (16 ms) so that per-frame ticks, tween steps and end callbacks interleave as they
// would on a display. Animations started before a step (also by a callback of an
// earlier step) join that step. When a ManualClock is given it is advanced together,
// so Clock::NowMs() agrees with animation time.
class ManualAnimationDriver : public QAnimationDriver
{
    Q_OBJECT
public:
    static constexpr qint64 STEP_MS = 16;

    explicit ManualAnimationDriver(ManualClock* clock = nullptr, QObject* parent = nullptr);
    ~ManualAnimationDriver() override;

    void Install();
    void Uninstall();
    bool IsInstalled() const { return m_installed; }
    // The driver now installed, if any (screenshot scenarios step time with it).
    static ManualAnimationDriver* Installed();
    // The clock advanced together with animation time; none leaves Clock alone.
    void SetClock(ManualClock* clock) { m_clock = clock; }

    void Advance(qint64 ms);
    // Total animation time advanced since construction.
    qint64 Now() const { return m_now; }

    qint64 elapsed() const override;

protected:
    void start() override;

private:
    void Step(qint64 ms);
    static void StartPendingAnimations();

    ManualClock* m_clock;
    qint64 m_now = 0;
    qint64 m_startedAt = 0;
    bool m_installed = false;
    // While only pauses run, Qt stops the driver and waits on a real-time timer;
    // an endless idle animation keeps the driver, and so every pause, on manual time.
    QAbstractAnimation* m_keepAlive = nullptr;
};
