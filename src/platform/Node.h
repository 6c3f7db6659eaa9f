#pragma once
#include <QColor>
#include <QGraphicsObject>

// A display-tree node: position, uniform and per-axis scale, rotation (degrees),
// opacity, visibility and child order. Per-axis scale lives in the item
// transform so that it composes as scale, then rotation, then position.
// A plain Node draws nothing; it groups its children.
class Node : public QGraphicsObject
{
    Q_OBJECT
    // Shadows QGraphicsObject::scale so that tweens of "scale" set both axes.
    Q_PROPERTY(qreal scale READ GetScale WRITE SetScale)
    Q_PROPERTY(qreal scaleX READ GetScaleX WRITE SetScaleX)
    Q_PROPERTY(qreal scaleY READ GetScaleY WRITE SetScaleY)
    Q_PROPERTY(qreal displayedWidth READ DisplayedWidth WRITE SetDisplayedWidth)
    Q_PROPERTY(qreal displayedHeight READ DisplayedHeight WRITE SetDisplayedHeight)

public:
    explicit Node(QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Scale.
    qreal GetScale() const { return m_scaleX; }
    void SetScale(qreal s) { SetScaleXY(s, s); }
    qreal GetScaleX() const { return m_scaleX; }
    qreal GetScaleY() const { return m_scaleY; }
    void SetScaleX(qreal sx) { SetScaleXY(sx, m_scaleY); }
    void SetScaleY(qreal sy) { SetScaleXY(m_scaleX, sy); }
    void SetScaleXY(qreal sx, qreal sy);

    // Size of the node and its children as its parent sees it (scale and
    // rotation included). Setting one changes the scale of that axis only.
    // Virtual so that a node with hidden alternatives (a button's states) can
    // report the part that shows.
    virtual QRectF UnscaledBounds() const;
    qreal DisplayedWidth() const;
    qreal DisplayedHeight() const;
    void SetDisplayedWidth(qreal w);
    void SetDisplayedHeight(qreal h);

    // Children, in stacking order (last on top).
    void AddChild(QGraphicsItem* child);
    void RemoveChild(QGraphicsItem* child);
    void RemoveAllChildren();
    QList<QGraphicsItem*> Children() const { return childItems(); }
    int NumChildren() const { return int(childItems().size()); }
    // Detaches this node from its parent (or scene) without deleting it.
    void RemoveFromParent();
    // Re-attaches the item on top of its siblings; no effect without a parent.
    static void BringToFront(QGraphicsItem* item);

    // Effects.
    void SetDropShadow(const QColor& color = QColor(0, 0, 0, 90), qreal blur = 8, QPointF offset = {0, 3});
    void SetBlur(qreal radius);
    void ClearEffect();
    // Bitmap caching of the node's drawing at device resolution.
    void SetCached(bool cached);

    // The item's own content bounds (for drawing subclasses); default empty.
    virtual QRectF ContentRect() const { return {}; }

private:
    qreal m_scaleX = 1.0;
    qreal m_scaleY = 1.0;
};

// A node that draws filled rectangles, cleared and refilled as a whole.
class ShapeNode : public Node
{
    Q_OBJECT
public:
    explicit ShapeNode(QGraphicsItem* parent = nullptr);
    void Clear();
    void FillRect(const QRectF& rect, const QColor& color, qreal alpha = 1.0, qreal cornerRadius = 0);
    QRectF ContentRect() const override { return m_bounds; }
    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    struct Fill { QRectF rect; QColor color; qreal radius; };
    QList<Fill> m_fills;
    QRectF m_bounds;
};
