/*
 * Builds Qt animations from short calls and starts them through one function, Run, which adds the
 * delay, ties the animation to the life of its targets, connects the end callback and hands
 * ownership to the animation itself. Step, StepFromTo and Pause only build, so their results have
 * to be given to Sequence or another group to play. TweenTracker keeps guarded pointers to started
 * tweens, which turn null when a tween deletes itself, and can stop the remaining ones together.
 */
#include "platform/Tween.h"
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <utility>

namespace {
// A tween must not outlive the objects it writes to: stop the whole top-level
// animation when any of its targets is destroyed.
void StopWhenTargetsDie(QAbstractAnimation* top, QAbstractAnimation* node)
{
    // Walks groups recursively, so targets deep inside a sequence are found too. With top as the
    // context of each connection, the link goes away when the animation is deleted first.
    if (auto* property = qobject_cast<QPropertyAnimation*>(node)) {
        if (QObject* target = property->targetObject())
            QObject::connect(target, &QObject::destroyed, top, [top] { top->stop(); });
    } else if (auto* group = qobject_cast<QAnimationGroup*>(node)) {
        for (int i = 0; i < group->animationCount(); ++i)
            StopWhenTargetsDie(top, group->animationAt(i));
    }
}
}

QEasingCurve Tween::Curve(Ease ease)
{
    switch (ease) {
    case Ease::Linear: return QEasingCurve::Linear;
    case Ease::QuadIn: return QEasingCurve::InQuad;
    case Ease::QuadOut: return QEasingCurve::OutQuad;
    case Ease::QuadInOut: return QEasingCurve::InOutQuad;
    case Ease::CubicIn: return QEasingCurve::InCubic;
    case Ease::CubicOut: return QEasingCurve::OutCubic;
    case Ease::CubicInOut: return QEasingCurve::InOutCubic;
    case Ease::SineIn: return QEasingCurve::InSine;
    case Ease::SineOut: return QEasingCurve::OutSine;
    case Ease::SineInOut: return QEasingCurve::InOutSine;
    case Ease::ExpoIn: return QEasingCurve::InExpo;
    case Ease::ExpoOut: return QEasingCurve::OutExpo;
    case Ease::ExpoInOut: return QEasingCurve::InOutExpo;
    case Ease::CircIn: return QEasingCurve::InCirc;
    case Ease::CircOut: return QEasingCurve::OutCirc;
    case Ease::CircInOut: return QEasingCurve::InOutCirc;
    case Ease::BounceIn: return QEasingCurve::InBounce;
    case Ease::BounceOut: return QEasingCurve::OutBounce;
    case Ease::BounceInOut: return QEasingCurve::InOutBounce;
    }
    return QEasingCurve::Linear;
}

// Gives the curve 1 - f(1 - t). QuadIn at 0.25 is 0.0625, and QuadOut at 0.75 is 0.9375, which is
// 1 - 0.0625, so a return trip passes the same points in reverse.
Ease Tween::Mirror(Ease ease)
{
    switch (ease) {
    case Ease::QuadIn: return Ease::QuadOut;
    case Ease::QuadOut: return Ease::QuadIn;
    case Ease::CubicIn: return Ease::CubicOut;
    case Ease::CubicOut: return Ease::CubicIn;
    case Ease::SineIn: return Ease::SineOut;
    case Ease::SineOut: return Ease::SineIn;
    case Ease::ExpoIn: return Ease::ExpoOut;
    case Ease::ExpoOut: return Ease::ExpoIn;
    case Ease::CircIn: return Ease::CircOut;
    case Ease::CircOut: return Ease::CircIn;
    case Ease::BounceIn: return Ease::BounceOut;
    case Ease::BounceOut: return Ease::BounceIn;
    default: return ease; // linear and the in-out easings are symmetric
    }
}

int Tween::Milliseconds(double seconds)
{
    // Rounds to the nearest millisecond and raises negative times to 0: 0.25 gives 250, while
    // 0.0004 gives 0, which Run treats as no delay.
    return qMax(0, qRound(seconds * 1000.0));
}

QAbstractAnimation* Tween::Run(QAbstractAnimation* animation, double delaySeconds, Callback onFinished)
{
    QAbstractAnimation* top = animation;
    if (Milliseconds(delaySeconds) > 0) {
        auto* delayed = new QSequentialAnimationGroup;
        delayed->addPause(Milliseconds(delaySeconds));
        delayed->addAnimation(animation);
        top = delayed;
    }
    // Watching and connecting come before start, because an animation of zero length finishes
    // inside start and its callback would be missed. They use top, not the inner animation, so a
    // delayed tween is stopped as a whole, pause included.
    StopWhenTargetsDie(top, top);
    if (onFinished)
        QObject::connect(top, &QAbstractAnimation::finished, top, std::move(onFinished));
    // From here the animation owns itself and is deleted once it stops, so a caller that keeps the
    // returned pointer needs a QPointer or a TweenTracker.
    top->start(QAbstractAnimation::DeleteWhenStopped);
    return top;
}

QPropertyAnimation* Tween::Step(QObject* target, const char* property, const QVariant& end,
                                double seconds, Ease ease)
{
    // No start value is set, so the animation takes the property's value at the moment it starts.
    // In a sequence, that is where the earlier steps left it.
    auto* animation = new QPropertyAnimation(target, property);
    animation->setEndValue(end);
    animation->setDuration(Milliseconds(seconds));
    animation->setEasingCurve(Curve(ease));
    return animation;
}

QPropertyAnimation* Tween::StepFromTo(QObject* target, const char* property, const QVariant& start,
                                      const QVariant& end, double seconds, Ease ease)
{
    QPropertyAnimation* animation = Step(target, property, end, seconds, ease);
    animation->setStartValue(start);
    return animation;
}

QAbstractAnimation* Tween::Pause(double seconds)
{
    return new QPauseAnimation(Milliseconds(seconds));
}

QAbstractAnimation* Tween::To(QObject* target, const char* property, const QVariant& end,
                              double seconds, Ease ease, double delaySeconds, Callback onFinished)
{
    return Run(Step(target, property, end, seconds, ease), delaySeconds, std::move(onFinished));
}

QAbstractAnimation* Tween::To(QObject* target, const QList<TweenProperty>& properties,
                              double seconds, Ease ease, double delaySeconds, Callback onFinished)
{
    // The steps share duration and easing, so they end together and onFinished runs once for the
    // whole group.
    auto* together = new QParallelAnimationGroup;
    for (const TweenProperty& property : properties)
        together->addAnimation(Step(target, property.name, property.end, seconds, ease));
    return Run(together, delaySeconds, std::move(onFinished));
}

QAbstractAnimation* Tween::FromTo(QObject* target, const char* property, const QVariant& start,
                                  const QVariant& end, double seconds, Ease ease,
                                  double delaySeconds, Callback onFinished)
{
    // During a delay only the pause runs and nothing writes the property, so without this the old
    // value would stay visible until the motion begins.
    if (target)
        target->setProperty(property, start);
    return Run(StepFromTo(target, property, start, end, seconds, ease), delaySeconds,
               std::move(onFinished));
}

QAbstractAnimation* Tween::Value(QObject* context, const QVariant& start, const QVariant& end,
                                 double seconds, Ease ease,
                                 std::function<void(const QVariant&)> onUpdate, Callback onFinished)
{
    auto* animation = new QVariantAnimation;
    animation->setStartValue(start);
    animation->setEndValue(end);
    animation->setDuration(Milliseconds(seconds));
    animation->setEasingCurve(Curve(ease));
    // A plain QVariantAnimation has no target object for StopWhenTargetsDie to find, so the
    // context is watched here. Without a context the animation runs on to its end.
    if (context)
        QObject::connect(context, &QObject::destroyed, animation, [animation] { animation->stop(); });
    if (onUpdate)
        QObject::connect(animation, &QVariantAnimation::valueChanged, context ? context : animation,
                         std::move(onUpdate));
    return Run(animation, 0, std::move(onFinished));
}

QAbstractAnimation* Tween::Sequence(std::initializer_list<QAbstractAnimation*> steps, Callback onFinished)
{
    auto* sequence = new QSequentialAnimationGroup;
    for (QAbstractAnimation* step : steps) {
        // Null steps are skipped, so a caller can pass nullptr for a step that does not apply.
        if (step)
            sequence->addAnimation(step);
    }
    return Run(sequence, 0, std::move(onFinished));
}

QAbstractAnimation* Tween::Yoyo(QObject* target, const char* property, const QVariant& from,
                                const QVariant& to, double seconds, Ease ease)
{
    auto* forthAndBack = new QSequentialAnimationGroup;
    forthAndBack->addAnimation(StepFromTo(target, property, from, to, seconds, ease));
    // The way back swaps the end points and mirrors the easing: a QuadIn leg that starts slowly at
    // from returns with QuadOut, slowing down as it nears from again.
    forthAndBack->addAnimation(StepFromTo(target, property, to, from, seconds, Mirror(ease)));
    // -1 loops without end, so the animation runs until it is stopped or the target is destroyed,
    // and there is no end callback to pass to Run.
    forthAndBack->setLoopCount(-1);
    if (target)
        target->setProperty(property, from);
    return Run(forthAndBack, 0, {});
}

QAbstractAnimation* TweenTracker::Track(QAbstractAnimation* tween)
{
    // Dropping finished entries on each call keeps the list from growing over the owner's life.
    // The new tween is returned unchanged, so the call can wrap the one that starts it.
    m_tweens.removeIf([](const QPointer<QAbstractAnimation>& t) {
        return !t || t->state() == QAbstractAnimation::Stopped;
    });
    if (tween)
        m_tweens.append(tween);
    return tween;
}

void TweenTracker::StopAll()
{
    // The list is emptied before anything is stopped, so code that reacts to a stop and calls
    // Track or StopAll does not alter the list being walked.
    const QList<QPointer<QAbstractAnimation>> tweens = std::exchange(m_tweens, {});
    for (const QPointer<QAbstractAnimation>& tween : tweens) {
        if (!tween || tween->state() == QAbstractAnimation::Stopped)
            continue;
        // Clean-up must not run end callbacks (an endless tween reports "finished" when stopped).
        QObject::disconnect(tween, &QAbstractAnimation::finished, nullptr, nullptr);
        tween->stop();
    }
}

int TweenTracker::RunningCount() const
{
    int count = 0;
    for (const QPointer<QAbstractAnimation>& tween : m_tweens) {
        // Paused tweens count as well, since only the Stopped state is left out.
        if (tween && tween->state() != QAbstractAnimation::Stopped)
            ++count;
    }
    return count;
}
