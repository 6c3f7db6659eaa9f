#pragma once
#include <QPointF>

// Tells a horizontal swipe from a press-drag-release: the finger travelled
// at least `minDistance` sideways, and clearly more sideways than up or down.
// Fed with scene positions; the answer is +1 (towards the right), -1
// (towards the left) or 0 (a tap, a short drag or a vertical swipe).
class SwipeRecognizer
{
public:
    explicit SwipeRecognizer(qreal minDistance = 30) : m_minDistance(minDistance) {}

    void SetMinDistance(qreal distance) { m_minDistance = distance; }
    void Press(QPointF pos);
    // The direction a release here would report, without ending the gesture.
    int DirectionAt(QPointF pos) const;
    // Ends the gesture and answers its direction.
    int Release(QPointF pos);
    bool IsTracking() const { return m_bTracking; }
    void Cancel() { m_bTracking = false; }

    // Sideways travel must exceed vertical travel by this factor.
    static constexpr qreal HORIZONTAL_DOMINANCE = 1.5;

private:
    qreal m_minDistance;
    QPointF m_start;
    bool m_bTracking = false;
};
