#include "platform/FrameTicker.h"
#include <QAbstractAnimation>

// Endless animation that reports its running time to the ticker.
class FrameTickerAnimation : public QAbstractAnimation
{
public:
    explicit FrameTickerAnimation(FrameTicker* ticker) : m_ticker(ticker) {}
    int duration() const override { return -1; }
    // The owner may be destroyed from its own signal, while this animation is mid-step.
    void Detach() { m_ticker = nullptr; }

protected:
    void updateCurrentTime(int ms) override
    {
        if (m_ticker)
            m_ticker->OnAnimationTime(ms);
    }

private:
    FrameTicker* m_ticker;
};

FrameTicker::FrameTicker(QObject* parent)
    : QObject(parent), m_animation(new FrameTickerAnimation(this))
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
