/*
 * Turns the running time reported by an AnimationClock into Timeout signals. Start sets the first
 * due time and starts the clock, whose callback, OnAnimationTime, compares each reported time with
 * m_nextFire. A single shot then stops the clock, while a repeating timer moves the due time on.
 */
#include "platform/Timer.h"
#include "platform/AnimationClock.h"

Timer::Timer(QObject* parent) : QObject(parent), m_animation(new AnimationClock([this](int ms) { OnAnimationTime(ms); })) {}

Timer::~Timer()
{
    m_animation->Detach();
    m_animation->stop();
    m_animation->deleteLater();
}

void Timer::SetInterval(int ms)
{
    m_interval = qMax(0, ms);
}

void Timer::Start()
{
    m_animation->stop();
    m_nextFire = qMax(1, m_interval);
    m_animation->start();
}

void Timer::Start(int ms)
{
    SetInterval(ms);
    Start();
}

void Timer::Stop()
{
    m_animation->stop();
}

bool Timer::IsActive() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void Timer::OnAnimationTime(int ms)
{
    if (ms < m_nextFire)
        return;
    if (m_bSingleShot) {
        m_animation->stop();
    } else {
        m_nextFire += qMax(1, m_interval);
        // With interval 100 and due time 100, a report at 130 makes 200 next and keeps the rhythm;
        // one at 350 skips the missed 200 and 300 and makes 450 next.
        if (m_nextFire <= ms)
            m_nextFire = ms + qMax(1, m_interval);
    }
    emit Timeout();
}

void Timer::SingleShot(int ms, QObject* context, std::function<void()> action)
{
    auto* timer = new Timer(context);
    timer->SetSingleShot(true);
    QObject::connect(timer, &Timer::Timeout, timer, [timer, action = std::move(action)] {
        // Queued before the action runs, because the action may destroy the context and this timer
        // with it.
        timer->deleteLater();
        action();
    });
    timer->Start(ms);
}
