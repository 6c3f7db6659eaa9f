/*
 * Keeps the current panel index in range and lets one slide run at a time, from RequestSlide until
 * the view calls FinishSlide.
 */
#include "furniture/CarouselModel.h"
#include <algorithm>

CarouselModel::CarouselModel(int currentIndex, QObject* parent, int panels)
    : QObject(parent), m_panels(std::max(1, panels)),
      m_currentIndex(currentIndex >= 0 && currentIndex < m_panels ? currentIndex : 0)
{
}

void CarouselModel::SetCurrentIndex(int index)
{
    if (index < 0 || index >= m_panels)
        return;
    m_currentIndex = index;
    emit CurrentIndexChanged(index);
}

bool CarouselModel::RequestSlide(int direction)
{
    if (m_bMoving || direction == 0 || m_panels < 2)
        return false;
    const int from = m_currentIndex;
    // Going back adds m_panels - 1 so the remainder stays non-negative: with 3 panels, back from 0
    // gives (0 + 2) % 3 = 2.
    const int to = (from + (direction > 0 ? 1 : m_panels - 1)) % m_panels;
    // Set before the signals, so a listener that asks for another slide is refused.
    m_bMoving = true;
    SetCurrentIndex(to);
    emit SlideStarted(from, to, direction > 0 ? FORWARD : BACK);
    return true;
}

bool CarouselModel::Swipe(int direction)
{
    if (direction == 0)
        return false;
    return RequestSlide(direction > 0 ? BACK : FORWARD);
}

void CarouselModel::FinishSlide()
{
    if (!m_bMoving)
        return;
    m_bMoving = false;
    emit SlideFinished(m_currentIndex);
}
