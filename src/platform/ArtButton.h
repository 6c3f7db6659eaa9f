#pragma once
#include "platform/Node.h"

class TextNode;

// A four-state button built from an art name: one instance of the art for
// each of up, over, down and hit. The down state is the art at the press
// scale (it grows around the art's origin); a down or over state shows the
// art's "down" (else "pressed") or "over" frame when the art has one. The
// label goes into the m_text field of the up, over and down states.
//
// Touch is forgiving: the hit area is the hit state's bounds enlarged by a
// touch margin, and a press counts as a click when it is released inside that
// area. The over state shows while a mouse hovers over the button.
// The button's measured size is the up state's.
class ArtButton : public Node
{
    Q_OBJECT

public:
    enum class State { Up, Over, Down };
    static constexpr qreal DEFAULT_PRESS_SCALE = 1.05;
    static constexpr qreal DEFAULT_TOUCH_MARGIN = 6;

    explicit ArtButton(const QString& artName, const QString& label = QString(),
                       qreal pressScale = DEFAULT_PRESS_SCALE, QGraphicsItem* parent = nullptr);

    // Rebuilds the four states from another art; the label is kept.
    void SetArt(const QString& artName);
    QString ArtName() const { return m_artName; }
    void SetText(const QString& label);
    QString Text() const { return m_label; }
    qreal PressScale() const { return m_pressScale; }

    void SetButtonEnabled(bool enabled);
    // A tap from the keyboard: Pressed, Released and Clicked, as a finger
    // would give them. False, and nothing sent, while the button is disabled
    // or not shown.
    bool Activate();
    bool IsButtonEnabled() const { return isEnabled(); }

    State CurrentState() const { return m_state; }
    bool IsPressed() const { return m_pressed; }
    Node* UpState() const { return m_up; }
    Node* OverState() const { return m_over; }
    Node* DownState() const { return m_down; }
    Node* HitState() const { return m_hit; }
    // The label field of a state (nullptr for art without m_text).
    TextNode* LabelField(State state) const;

    void SetTouchMargin(qreal margin);
    // A touch margin that makes the target at least `side` across in the
    // parent's units at the button's present scale; the drawing stays as it is.
    void SetMinimumTouchSize(qreal side);
    qreal TouchMargin() const { return m_touchMargin; }
    // The area that takes presses and counts releases, in button units.
    QRectF HitRect() const;

    QRectF UnscaledBounds() const override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;

signals:
    void Pressed();
    void Released();         // released inside after a press on the button
    void ReleasedOutside();  // released outside after a press on the button
    void Clicked();          // follows Released

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    bool sceneEvent(QEvent* event) override;

private:
    void Build();
    void Show(State state);
    Node* MakeState(const QStringList& frames);

    QString m_artName;
    QString m_label;
    qreal m_pressScale;
    qreal m_touchMargin = DEFAULT_TOUCH_MARGIN;
    Node* m_up = nullptr;
    Node* m_over = nullptr;
    Node* m_down = nullptr;
    Node* m_hit = nullptr;
    State m_state = State::Up;
    bool m_pressed = false;
    bool m_hovered = false;
};
