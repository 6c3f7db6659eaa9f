#pragma once
#include <QObject>
#include <functional>

class AnimationClock;

// A one-shot or repeating timer on animation time, so that ManualAnimationDriver::Advance
// fires it exactly in tests; in the app it follows real time to within a frame.
// Like QTimer, a late firing is not repeated to catch up.
class Timer : public QObject
{
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);
    ~Timer() override;

    void SetInterval(int ms);
    int Interval() const { return m_interval; }
    void SetSingleShot(bool singleShot) { m_bSingleShot = singleShot; }
    bool IsSingleShot() const { return m_bSingleShot; }

    void Start();
    void Start(int ms);
    void Stop();
    bool IsActive() const;

    // Calls `action` once after `ms`, unless `context` is destroyed first.
    static void SingleShot(int ms, QObject* context, std::function<void()> action);

signals:
    void Timeout();

private:
    friend class AnimationClock;
    void OnAnimationTime(int ms);

    AnimationClock* m_animation;
    int m_interval = 0;
    bool m_bSingleShot = false;
    qint64 m_nextFire = 0;
};
