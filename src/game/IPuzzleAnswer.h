#pragma once
#include <QPointF>
#include <QString>

// One answer button of a puzzle.
class IPuzzleAnswer
{
public:
    virtual ~IPuzzleAnswer() = default;

    // The art class, the slot number and two numbers this product does not use.
    virtual void Init(const QString& artClass, int id, double unused1 = 0, double unused2 = 0) = 0;
    // The point the button rests at.
    virtual void SetMainPosition(QPointF point) = 0;
    virtual QPointF GetMainPosition() const = 0;
    virtual void SetScale(double scale) = 0;
    virtual void SetText(const QString& text) = 0;
    virtual int GetID() const = 0;
    virtual double GetCenterOffset() const = 0;
    virtual QString GetText() const = 0;
    // "right", "wrong" or "pressed": shows the art's frame of that label.
    virtual void SetState(const QString& state) = 0;
    // False once the button was judged wrong.
    virtual bool IsAnswerActive() const = 0;
};
