#pragma once
#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <initializer_list>

class QPropertyAnimation;

// Penner's easings, as the screens name them.
enum class Ease {
    Linear,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    SineIn, SineOut, SineInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut,
    BounceIn, BounceOut, BounceInOut,
};

// One property and the value it is tweened to.
struct TweenProperty
{
    const char* name;
    QVariant end;
};

// One-line tweens of Qt properties over seconds.
//
// Every started tween is a top-level QAbstractAnimation that deletes itself when it
// stops and stops as soon as one of its targets is destroyed. `onFinished` runs only
// when a tween reaches its end, never when it is stopped early. As with any
// QPropertyAnimation, starting a tween of a property stops the tween (or whole chain)
// that was animating that same property of that same object.
class Tween
{
public:
    using Callback = std::function<void()>;

    static QEasingCurve Curve(Ease ease);
    // The easing that retraces `ease` backwards in time (In <-> Out).
    static Ease Mirror(Ease ease);

    // From the property's current value (read when the motion begins, after any delay).
    static QAbstractAnimation* To(QObject* target, const char* property, const QVariant& end,
                                  double seconds, Ease ease, double delaySeconds = 0,
                                  Callback onFinished = {});
    // Several properties of one target together, e.g. {{"x", x}, {"y", y}}.
    static QAbstractAnimation* To(QObject* target, const QList<TweenProperty>& properties,
                                  double seconds, Ease ease, double delaySeconds = 0,
                                  Callback onFinished = {});
    // The start value is applied at once, even when the motion is delayed.
    static QAbstractAnimation* FromTo(QObject* target, const char* property, const QVariant& start,
                                      const QVariant& end, double seconds, Ease ease,
                                      double delaySeconds = 0, Callback onFinished = {});
    // A value that is not a property: `onUpdate` receives every step. Stops when `context` dies.
    static QAbstractAnimation* Value(QObject* context, const QVariant& start, const QVariant& end,
                                     double seconds, Ease ease,
                                     std::function<void(const QVariant&)> onUpdate,
                                     Callback onFinished = {});

    // Steps for Sequence (not started; the sequence takes ownership).
    static QPropertyAnimation* Step(QObject* target, const char* property, const QVariant& end,
                                    double seconds, Ease ease);
    static QPropertyAnimation* StepFromTo(QObject* target, const char* property, const QVariant& start,
                                          const QVariant& end, double seconds, Ease ease);
    static QAbstractAnimation* Pause(double seconds);
    // Runs the steps one after the other.
    static QAbstractAnimation* Sequence(std::initializer_list<QAbstractAnimation*> steps,
                                        Callback onFinished = {});

    // Endless back-and-forth: from -> to in `seconds`, then back along the same path, forever.
    static QAbstractAnimation* Yoyo(QObject* target, const char* property, const QVariant& from,
                                    const QVariant& to, double seconds, Ease ease);

    static int Milliseconds(double seconds);

private:
    static QAbstractAnimation* Run(QAbstractAnimation* animation, double delaySeconds, Callback onFinished);
};

// The tweens one owner (typically a screen) has started, so that its CleanUp can stop
// them all with one call:  m_tweens.Track(Tween::To(...));  ...  m_tweens.StopAll();
// Stopping drops them without running their end callbacks. Destroying the tracker stops them too.
class TweenTracker
{
public:
    TweenTracker() = default;
    TweenTracker(const TweenTracker&) = delete;
    TweenTracker& operator=(const TweenTracker&) = delete;
    ~TweenTracker() { StopAll(); }

    QAbstractAnimation* Track(QAbstractAnimation* tween);
    void StopAll();
    int RunningCount() const;

private:
    QList<QPointer<QAbstractAnimation>> m_tweens;
};
