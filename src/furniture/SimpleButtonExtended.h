#pragma once
#include "platform/ArtButton.h"
#include <QPointer>

class QAbstractAnimation;

// The app's one button widget: a four-state button (up, over, down, hit)
// whose look is an art class named at run time, with a text label and a
// message name that tells a shared handler which button was pressed.
//
//   auto* ok = new SimpleButtonExtended("AlertBoxGeneric1_button_art", "OK", "ok");
//   connect(ok, &SimpleButtonExtended::ButtonClicked, this, [](SimpleButtonExtended* b) { b->Name(); });
//
// The message name defaults to the label. The down state is the art at the
// press scale (1.05: a pressed button grows by 5 %). The label is centred
// vertically in the art's m_text field when it fits there (else it starts at
// the field's top), so a one-line and a two-line label both sit in the middle.
//
// A second art (SetVisual2) gives the button another look on demand
// (ShowVisualState). SetScale with a pulse time makes the button breathe, for
// ever or a given number of breaths; while it pulses it draws the picture it
// made once, scaled, instead of drawing itself anew every frame, and it takes
// a new size only when that moves its edges by a whole pixel (Pulse).
class SimpleButtonExtended : public ArtButton
{
    Q_OBJECT

public:
    static constexpr qreal PULSE_GROWTH = 1.1;

    SimpleButtonExtended(const QString& artName, const QString& label, const QString& messageName = QString(),
                         qreal pressScale = DEFAULT_PRESS_SCALE, QGraphicsItem* parent = nullptr);

    // The message name (m_name).
    const QString& Name() const { return m_name; }
    const QString& Visual1() const { return m_visual1; }
    const QString& Visual2() const { return m_visual2; }
    qreal DownScale() const { return PressScale(); }

    // Writes the label into m_text of the up, over and down states.
    void SetText(const QString& label);
    // Shows `shown` (the label cut short to fit) while Text() keeps the whole label.
    void ShowLabelAs(const QString& shown);
    // Sets the label's font size (px in the art's units) in those states,
    // for the present and later labels, in place of the art's size.
    void SetLabelSize(qreal size);

    // Records a second art class; shown by ShowVisualState(2).
    void SetVisual2(const QString& artName);
    // Without a second art does nothing; n = 2 rebuilds the four states from
    // the second art, any other n from the main art. The label is kept.
    void ShowVisualState(int n);
    int VisualState() const { return m_visualState; }

    static constexpr int PULSE_FOREVER = -1;
    // Both axes get `scale` (-1 keeps the present scale). A pulse time above 0
    // starts a pulse: the scale grows to 1.1 x scale over that many seconds,
    // shrinks back over the same time, and so on (quadratic in-out), `breaths`
    // times (then it rests at `scale`) or for ever. Without a pulse time a
    // running pulse stops at the given scale.
    void SetScale(qreal scale, double pulseSeconds = -1, int breaths = PULSE_FOREVER);
    // After a pulse of a number of breaths has come to rest: breathes again
    // as it did, `breaths` times, from its base scale. Does nothing while it
    // pulses or when it never pulsed.
    void ResumePulse(int breaths);
    void StopPulse();
    bool IsPulsing() const;
    // The scale the pulse breathes from.
    qreal PulseBaseScale() const { return m_pulseBase; }

signals:
    // The same moments as Released and Clicked, with the button itself, so
    // that one handler serves several buttons by their Name().
    void ButtonReleased(SimpleButtonExtended* button);
    void ButtonClicked(SimpleButtonExtended* button);

private:
    void CentreLabels();
    void ApplyLabelSize();
    void HoldPictureForPulse();
    void StartPulse(int breaths);

    QString m_name;
    QString m_visual1;
    QString m_visual2;
    int m_visualState = 1;
    qreal m_labelSize = 0;  // 0: the art's size
    QPointer<QAbstractAnimation> m_pulse;
    qreal m_pulseBase = 1;
    double m_pulseSeconds = 0;  // 0: never pulsed
};
