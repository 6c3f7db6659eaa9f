/*
 * Keeps the press position and measures later positions against it; with no press in progress the
 * direction is 0.
 */
#include "platform/SwipeRecognizer.h"
#include <cmath>

void SwipeRecognizer::Press(QPointF pos)
{
    m_start = pos;
    m_bTracking = true;
}

int SwipeRecognizer::DirectionAt(QPointF pos) const
{
    if (!m_bTracking)
        return 0;
    const qreal dx = pos.x() - m_start.x();
    const qreal dy = pos.y() - m_start.y();
    // With a dy of 30, a dx of 40 is no swipe: it would need 45.
    if (std::abs(dx) < m_minDistance || std::abs(dx) < HORIZONTAL_DOMINANCE * std::abs(dy))
        return 0;
    return dx > 0 ? 1 : -1;
}

int SwipeRecognizer::Release(QPointF pos)
{
    const int direction = DirectionAt(pos);
    m_bTracking = false;
    return direction;
}
