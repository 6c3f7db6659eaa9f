#include "platform/AnimationDriver.h"
#include "platform/Clock.h"
#include <QAbstractAnimation>
#include <QCoreApplication>

namespace {
ManualAnimationDriver* s_installed = nullptr;

class IdleAnimation : public QAbstractAnimation
{
public:
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override {}
};
}

ManualAnimationDriver::ManualAnimationDriver(ManualClock* clock, QObject* parent)
    : QAnimationDriver(parent), m_clock(clock)
{
}

ManualAnimationDriver::~ManualAnimationDriver()
{
    Uninstall();
}

void ManualAnimationDriver::Install()
{
    if (m_installed)
        return;
    install();
    m_installed = true;
    s_installed = this;
    m_keepAlive = new IdleAnimation;
    m_keepAlive->start(QAbstractAnimation::DeleteWhenStopped);
    StartPendingAnimations();
    // Qt's animation clock took its start from real time; one step without manual time
    // absorbs that offset, so from here on only Advance moves animations.
    if (isRunning())
        advance();
}

void ManualAnimationDriver::Uninstall()
{
    if (!m_installed)
        return;
    m_installed = false;
    if (s_installed == this)
        s_installed = nullptr;
    if (m_keepAlive)
        m_keepAlive->stop();
    m_keepAlive = nullptr;
    uninstall();
}

ManualAnimationDriver* ManualAnimationDriver::Installed() { return s_installed; }

void ManualAnimationDriver::StartPendingAnimations()
{
    // Qt registers newly started animations (and then its timer) through queued calls;
    // deliver them so the animations take part in the next step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void ManualAnimationDriver::Advance(qint64 ms)
{
    while (ms > 0) {
        const qint64 step = qMin(ms, STEP_MS);
        Step(step);
        ms -= step;
    }
    StartPendingAnimations();
}

void ManualAnimationDriver::Step(qint64 ms)
{
    StartPendingAnimations();
    m_now += ms;
    if (m_clock)
        m_clock->Advance(ms);
    if (m_installed && isRunning())
        advance();
}

void ManualAnimationDriver::start()
{
    m_startedAt = m_now;
    QAnimationDriver::start();
}

qint64 ManualAnimationDriver::elapsed() const
{
    return isRunning() ? m_now - m_startedAt : 0;
}
