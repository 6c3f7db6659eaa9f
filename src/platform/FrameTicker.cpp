#include "platform/FrameTicker.h"
#include "platform/AnimationClock.h"

FrameTicker::FrameTicker(QObject* parent)
    : QObject(parent), m_animation(new AnimationClock([this](int ms) { OnAnimationTime(ms); }))
{
}

FrameTicker::~FrameTicker()
{
    m_animation->Detach();
    m_animation->stop();
    m_animation->deleteLater();
}

void FrameTicker::Start()
{
    if (IsRunning())
        return;
    m_lastFrame = 0;
    m_animation->start();
}

void FrameTicker::Stop()
{
    m_animation->stop();
}

bool FrameTicker::IsRunning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void FrameTicker::OnAnimationTime(int ms)
{
    const qint64 frame = qint64(ms) * FRAMES_PER_SECOND / 1000;
    if (frame <= m_lastFrame)
        return;
    // A late step gives one tick, not a burst: a frame that was not shown is skipped.
    m_lastFrame = frame;
    emit Tick();
}
