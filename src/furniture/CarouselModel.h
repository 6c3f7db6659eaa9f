#pragma once
#include <QObject>

// The carousel's state apart from its nodes: which of its panels (two on
// home, one page each on the player picker) is in view and whether a slide is
// running. A slide is asked for with a direction (+1 forward, -1 back) and
// goes round from the last panel to the first; with two panels both lead to
// the other panel and the direction only tells the side it slides in from. While a slide runs, slide
// requests, swipes and level presses are ignored.
class CarouselModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int N_PANELS = 2;
    static constexpr int FORWARD = 1;
    static constexpr int BACK = -1;

    explicit CarouselModel(int currentIndex = 0, QObject* parent = nullptr, int panels = N_PANELS);

    int CurrentIndex() const { return m_currentIndex; }
    int PanelCount() const { return m_panels; }
    bool IsMoving() const { return m_bMoving; }
    // Makes the index current (reported even when it is the same one).
    void SetCurrentIndex(int index);

    // Starts a slide to the other panel; false (nothing changes) during a slide.
    bool RequestSlide(int direction);
    // A horizontal swipe as the platform reports it: +1 towards the right goes
    // back, -1 towards the left goes forward.
    bool Swipe(int direction);
    // The view's slide has arrived.
    void FinishSlide();

signals:
    // Every change of the current index, at once.
    void CurrentIndexChanged(int index);
    void SlideStarted(int fromIndex, int toIndex, int direction);
    void SlideFinished(int index);

private:
    int m_panels = N_PANELS;
    int m_currentIndex = 0;
    bool m_bMoving = false;
};
