#pragma once
#include <QAbstractAnimation>
#include <QPointer>

class Node;

// A node's scale breathing: from `base` up to `base * growth` over `seconds`,
// back over the same time (quadratic in-out both ways), `breaths` times or,
// with -1, for ever. Runs on the animation clock like every tween, stops when
// the node dies and deletes itself once stopped (Start returns it running).
//
// A slow breath moves the node's edges less than a pixel at most ticks, so the
// node takes a new scale only once its larger side has changed by at least
// MIN_STEP_PX device pixels since the last one (and always at the turns and
// at the end): each repaint then shows a visible step, and ticks in between
// cost no repaint. The edges still move one pixel at a time, as smooth as the
// screen can show; on a small screen that is a fraction of the ticks.
class Pulse : public QAbstractAnimation
{
    Q_OBJECT
public:
    static constexpr qreal MIN_STEP_PX = 2;  // one pixel at each edge

    static Pulse* Start(Node* target, qreal base, qreal growth, double seconds, int breaths);

    int duration() const override { return 2 * m_halfMs; }
    qreal Base() const { return m_base; }
    // Scales taken by the node so far (for tests and benchmarks).
    int Steps() const { return m_steps; }

protected:
    void updateCurrentTime(int currentTime) override;
    void updateState(State newState, State oldState) override;

private:
    Pulse(Node* target, qreal base, qreal growth, int halfMs, int breaths);
    // Device pixels of the node's larger side per unit of scale; 0 off screen.
    qreal PixelsPerScale() const;

    QPointer<Node> m_target;
    qreal m_base;
    qreal m_peak;
    int m_halfMs;
    qreal m_pixelsPerScale = 0;
    qreal m_applied;
    int m_appliedPhase = 0;  // loop * 2 + (0 growing, 1 shrinking)
    int m_steps = 0;
};
