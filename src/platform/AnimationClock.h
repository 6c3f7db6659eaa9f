#pragma once
#include <QAbstractAnimation>
#include <functional>

// An endless animation that reports its running time in ms: the clock that
// timers and the frame ticker run on, so they follow the display's animation
// clock in the app and ManualAnimationDriver::Advance in tests.
class AnimationClock : public QAbstractAnimation
{
public:
    explicit AnimationClock(std::function<void(int)> onTime) : m_onTime(std::move(onTime)) {}
    int duration() const override { return -1; }
    // The owner may be destroyed from its own signal, while this animation is mid-step.
    void Detach() { m_onTime = nullptr; }

protected:
    void updateCurrentTime(int ms) override
    {
        if (m_onTime)
            m_onTime(ms);
    }

private:
    std::function<void(int)> m_onTime;
};
