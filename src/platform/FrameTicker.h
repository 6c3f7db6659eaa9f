#pragma once
#include <QObject>

class AnimationClock;

// A 60 Hz per-frame tick on animation time: Tick() is emitted once for every frame
// boundary (each 1000/60 ms) that animation time passes, at most once per animation
// step. It therefore follows the display's animation clock in the app and
// ManualAnimationDriver::Advance in tests.
class FrameTicker : public QObject
{
    Q_OBJECT
public:
    static constexpr int FRAMES_PER_SECOND = 60;

    explicit FrameTicker(QObject* parent = nullptr);
    ~FrameTicker() override;

    void Start();
    void Stop();
    bool IsRunning() const;

signals:
    void Tick();

private:
    friend class AnimationClock;
    void OnAnimationTime(int ms);

    AnimationClock* m_animation;
    qint64 m_lastFrame = 0;
};
