#pragma once
#include "game/ProgressMeterElementPosition.h"
#include "platform/BakedArtClip.h"
#include "platform/Node.h"
#include "ui/StatesList.h"

// One element of the progress meter: one instance of the element art that
// shows how its question went and moves about: it drops in from the tapped
// answer, hops when told, swells when tapped and jumps to a new place when the
// meter is shaken. The element's origin is the bottom centre of its art.
//
// The art is a BakedArtClip: its frame and drop shadow are drawn once into a
// picture at the element's normal size, so the moves and swells only move and
// scale that picture.
class ProgressMeterElement : public Node
{
    Q_OBJECT
public:
    static constexpr int m_n100PercentVariations = 4;

    // Takes the art instance as its child; placed at the position, at `visualScale`.
    ProgressMeterElement(BakedArtClip* visual, const ProgressMeterElementPosition& position,
                         qreal visualScale, QGraphicsItem* parent = nullptr);

    // -1 (dark, "off"), 0, 50 or 100 (one of the lively looks, picked at random).
    void SetScore(int score);
    int Score() const { return m_score; }

    // The element's new place; it jumps there (shake jump).
    void SetMainPosition(const ProgressMeterElementPosition& position);
    // Drops from its current y into its place (after a first-try right answer).
    void Jump_fromTheAnswer();
    // Hops up to `targetY` and back down with a squash.
    void Jump(qreal targetY);
    // A press on the element: a full-score element swells and shrinks back.
    void OnPress();

    void SetDropShadow(const BakedArtClip::Shadow& shadow) { m_visual->SetShadow(shadow); }
    bool HasDropShadow() const { return m_visual->HasShadow(); }

    QPointF MainPosition() const { return m_mainPosition; }
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    qreal VisualScale() const { return m_visualScale; }
    BakedArtClip* Visual() const { return m_visual; }
    QString StateName() const { return m_state.GetCurrentStateName(); }
    bool IsReady() const { return m_state.IsStateName(QStringLiteral("ready")); }

    // The art's area, a little larger: a child's finger is big.
    static constexpr qreal TOUCH_MARGIN = 4;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void Jump_shake();
    void BeginAnimation();  // "jumping", and the lower row on top
    void EndAnimation();    // "ready"
    void FollowDrop();      // motion blur from the speed of the drop

    BakedArtClip* m_visual;
    QPointF m_mainPosition;
    int m_row = 0;
    int m_col = 0;
    qreal m_visualScale = 1;
    int m_score = -1;
    StatesList m_state{QStringLiteral("ProgressMeterElement")};
    bool m_dropping = false;
    qreal m_lastDropY = 0;
    int m_dropId = 0;  // the drop that is running, so a stopped one does not end a newer one
};
