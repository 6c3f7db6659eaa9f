/*
 * Drives a node's scale from the animation clock. Start builds the animation with the node at its
 * base scale and runs it; the change to running measures how many device pixels a unit of scale
 * covers. Each tick then works out the eased scale and uses that measure to decide whether the
 * node takes it, comparing with the scale and phase taken last.
 */
#include "platform/Pulse.h"
#include "platform/Node.h"
#include <QEasingCurve>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QtMath>

Pulse* Pulse::Start(Node* target, qreal base, qreal growth, double seconds, int breaths)
{
    // At least 1 ms, because updateCurrentTime divides by the half time.
    auto* pulse = new Pulse(target, base, growth, qMax(1, qRound(seconds * 1000)), breaths);
    if (target)
        QObject::connect(target, &QObject::destroyed, pulse, &QAbstractAnimation::stop);
    pulse->start(QAbstractAnimation::DeleteWhenStopped);
    return pulse;
}

Pulse::Pulse(Node* target, qreal base, qreal growth, int halfMs, int breaths)
    : m_target(target), m_base(base), m_peak(base * growth), m_halfMs(halfMs), m_applied(base)
{
    setLoopCount(breaths == 0 ? 1 : breaths);
    if (target)
        target->SetScale(base);
}

qreal Pulse::PixelsPerScale() const
{
    if (!m_target || !m_target->scene() || m_target->scene()->views().isEmpty() || m_target->GetScale() <= 0)
        return 0;
    const QGraphicsView* view = m_target->scene()->views().constFirst();
    const QRectF device = (m_target->sceneTransform() * view->viewportTransform()).mapRect(m_target->boundingRect());
    // Dividing by the current scale makes the measure independent of it: 200 px at scale 0.5 on a
    // pixel ratio of 2 gives 800.
    return qMax(device.width(), device.height()) * view->devicePixelRatioF() / m_target->GetScale();
}

void Pulse::updateState(State newState, State oldState)
{
    if (newState == Running && oldState == Stopped)
        m_pixelsPerScale = PixelsPerScale();
}

void Pulse::updateCurrentTime(int currentTime)
{
    if (!m_target)
        return;
    if (m_pixelsPerScale <= 0)  // started before the node was on screen
        m_pixelsPerScale = PixelsPerScale();
    static const QEasingCurve curve(QEasingCurve::InOutQuad);
    const bool shrinking = currentTime > m_halfMs;
    const qreal progress = shrinking ? qreal(currentTime - m_halfMs) / m_halfMs : qreal(currentTime) / m_halfMs;
    const qreal eased = curve.valueForProgress(qBound<qreal>(0, progress, 1));
    const qreal scale = shrinking ? m_base + (m_peak - m_base) * (1 - eased) : m_base + (m_peak - m_base) * eased;
    const int phase = currentLoop() * 2 + (shrinking ? 1 : 0);
    // The turns (full size, rest size) are always shown exactly.
    const bool turn = currentTime == 0 || currentTime == m_halfMs || currentTime >= duration();
    // At 200 pixels per unit the scale must move by 0.01; without a measure every tick counts.
    const bool visible = m_pixelsPerScale <= 0 || qAbs(scale - m_applied) * m_pixelsPerScale >= MIN_STEP_PX;
    // Ticks seldom land exactly on a turn, so the first one in a new phase is applied too, however
    // small its step.
    if (!visible && !turn && phase == m_appliedPhase)
        return;
    m_applied = scale;
    m_appliedPhase = phase;
    ++m_steps;
    m_target->SetScale(scale);
}
