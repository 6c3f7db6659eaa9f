#pragma once
#include <QPointF>
#include <QSizeF>

// The band of one element per question along the bottom of the game screen.
class IProgressMeter
{
public:
    virtual ~IProgressMeter() = default;
    // size: full screen width x one seventh of its height; margin (20, 7);
    // rows -1: worked out from the count and the art.
    virtual void Init(QSizeF size, int nElements, QPointF margin, int nRows = -1) = 0;
    // After every tap of the current question; offset = the tapped answer's y
    // minus the meter's y (negative: answers are above the meter).
    virtual void Update(qreal offset) = 0;
    virtual void UpdateQuestionCounter() = 0;
    virtual void ShakeIt(int n = -1) = 0;
    virtual void ResetLEDs() = 0;
    virtual void RunRandomEffect() = 0;
};
