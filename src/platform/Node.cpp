/*
 * Builds a display tree on graphics items, where ShapeNode does the drawing from a list of fills
 * kept in order. Scale factors are stored beside the item transform and reach it through
 * SetScaleXY(); the displayed sizes are measured through that transform and set by correcting one
 * factor. The child methods move items between parents and scenes without deleting them, so a
 * detached item belongs to the caller.
 */
#include "platform/Node.h"
#include <cmath>
#include <QGraphicsBlurEffect>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsScene>
#include <QPainter>

Node::Node(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    setFlag(ItemHasNoContents, true);
    setAcceptedMouseButtons(Qt::NoButton);
}

QRectF Node::boundingRect() const { return ContentRect(); }

void Node::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void Node::SetScaleXY(qreal sx, qreal sy)
{
    // This replaces the whole item transform, so anything else put there is lost.
    m_scaleX = sx;
    m_scaleY = sy;
    setTransform(QTransform::fromScale(sx, sy));
}

QRectF Node::UnscaledBounds() const { return ContentRect() | childrenBoundingRect(); }

qreal Node::DisplayedWidth() const
{
    // The width is that of the upright box around the turned bounds: 100 x 50 at scale 1, rotated
    // by 90 degrees, gives 50.
    return (transform() * QTransform().rotate(rotation())).mapRect(UnscaledBounds()).width();
}

qreal Node::DisplayedHeight() const
{
    return (transform() * QTransform().rotate(rotation())).mapRect(UnscaledBounds()).height();
}

void Node::SetDisplayedWidth(qreal w)
{
    // Unrotated content 100 wide at scaleX 0.5 shows 50, so asking for 200 gives 0.5 * 200 / 50 =
    // 2. An empty node has no width to divide by and keeps its scale.
    const qreal current = DisplayedWidth();
    if (current > 0)
        SetScaleX(m_scaleX * w / current);
}

void Node::SetDisplayedHeight(qreal h)
{
    const qreal current = DisplayedHeight();
    if (current > 0)
        SetScaleY(m_scaleY * h / current);
}

void Node::AddChild(QGraphicsItem* child)
{
    if (!child)
        return;
    // Qt ignores setting the parent an item already has, so the child is detached first.
    if (child->parentItem() == this)
        child->setParentItem(nullptr);  // re-adding moves it to the top
    else if (child->scene() && !child->parentItem())
        child->scene()->removeItem(child);
    child->setParentItem(this);
}

void Node::RemoveChild(QGraphicsItem* child)
{
    if (child && child->parentItem() == this) {
        // Without a parent the child would stay in the scene as a top-level item, so it is taken
        // out of there as well.
        child->setParentItem(nullptr);
        if (child->scene())
            child->scene()->removeItem(child);
    }
}

void Node::RemoveAllChildren()
{
    for (QGraphicsItem* child : childItems())
        RemoveChild(child);
}

void Node::RemoveFromParent()
{
    if (parentItem())
        setParentItem(nullptr);
    if (scene())
        scene()->removeItem(this);
}

void Node::BringToFront(QGraphicsItem* item)
{
    if (!item)
        return;
    if (QGraphicsItem* parent = item->parentItem()) {
        item->setParentItem(nullptr);
        item->setParentItem(parent);
    } else if (QGraphicsScene* scene = item->scene()) {
        scene->removeItem(item);
        scene->addItem(item);
    }
}

void Node::SetDropShadow(const QColor& color, qreal blur, QPointF offset)
{
    // An item holds one effect and owns it: setting this one deletes the one before, a blur
    // included.
    auto* shadow = new QGraphicsDropShadowEffect;
    shadow->setColor(color);
    shadow->setBlurRadius(blur);
    shadow->setOffset(offset);
    setGraphicsEffect(shadow);
}

void Node::SetBlur(qreal radius)
{
    auto* blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(radius);
    setGraphicsEffect(blur);
}

void Node::ClearEffect() { setGraphicsEffect(nullptr); }

void Node::SetCached(bool cached) { setCacheMode(cached ? DeviceCoordinateCache : NoCache); }

// Node's constructor sets this flag, under which Qt never calls paint(), so it is cleared again
// here.
ShapeNode::ShapeNode(QGraphicsItem* parent) : Node(parent) { setFlag(ItemHasNoContents, false); }

void ShapeNode::Clear()
{
    // Must come before m_bounds changes, since the scene still has the item filed under its old
    // bounding rectangle.
    prepareGeometryChange();
    m_fills.clear();
    m_bounds = QRectF();
    update();
}

void ShapeNode::FillRect(const QRectF& rect, const QColor& color, qreal alpha, qreal cornerRadius)
{
    prepareGeometryChange();
    QColor c = color;
    // The two opacities multiply: a colour at 0.5 with alpha 0.5 is drawn at 0.25.
    c.setAlphaF(float(c.alphaF() * alpha));
    m_fills.append({rect, c, cornerRadius});
    m_bounds = m_bounds.isNull() ? rect : (m_bounds | rect);
    update();
}

namespace {
// Whether the rectangle falls on whole device pixels: antialiasing then
// changes no pixel, and without it the paint engine fills the rows straight.
bool OnWholePixels(const QTransform& world, const QRectF& rect)
{
    // Rotation, shear and perspective rank above TxScale. At scale 1.5 a rectangle from 10 to 15
    // lands on 15 to 22.5, so its right edge is not whole.
    if (world.type() > QTransform::TxScale)
        return false;
    const QRectF device = world.mapRect(rect);
    auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-6; };
    return whole(device.left()) && whole(device.top()) && whole(device.right()) && whole(device.bottom());
}
}  // namespace

void ShapeNode::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(Qt::NoPen);
    for (const Fill& f : m_fills) {
        painter->setBrush(f.color);
        if (f.radius > 0) {
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->drawRoundedRect(f.rect, f.radius, f.radius);
        } else {
            // Decided for each fill, as the one before may have left the hint either way.
            painter->setRenderHint(QPainter::Antialiasing, !OnWholePixels(painter->worldTransform(), f.rect));
            painter->drawRect(f.rect);
        }
    }
}
