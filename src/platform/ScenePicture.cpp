/*
 * Renders items by walking their trees and calling paint directly, with no view involved. Render
 * sets up one painter and one scene-to-picture transform. PaintTree then paints the children
 * stacked behind an item, the item itself and the remaining children, handing the opacity down.
 * Items later in the list are painted over earlier ones.
 */
#include "platform/ScenePicture.h"
#include <QGraphicsItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace {
void PaintTree(QPainter& painter, QGraphicsItem* item, const QTransform& toPicture, qreal parentOpacity)
{
    if (!item->isVisible())
        return;
    // Nested opacities multiply: 0.5 inside 0.5 paints at 0.25.
    const qreal opacity =
        (item->flags() & QGraphicsItem::ItemIgnoresParentOpacity) ? item->opacity() : item->opacity() * parentOpacity;
    if (opacity <= 0)
        return;
    // Children come in stacking order: those stacked behind their parent first.
    const QList<QGraphicsItem*> children = item->childItems();
    int next = 0;
    for (; next < children.size() && (children[next]->flags() & QGraphicsItem::ItemStacksBehindParent); ++next)
        PaintTree(painter, children[next], toPicture, opacity);
    if (!(item->flags() & QGraphicsItem::ItemHasNoContents)) {
        // Saved and restored so that a pen, brush or clip set by one item does not reach the next.
        painter.save();
        painter.setTransform(item->sceneTransform() * toPicture);
        painter.setOpacity(opacity);
        QStyleOptionGraphicsItem option;
        option.exposedRect = item->boundingRect();
        option.rect = option.exposedRect.toAlignedRect();
        item->paint(&painter, &option, nullptr);
        painter.restore();
    }
    for (; next < children.size(); ++next)
        PaintTree(painter, children[next], toPicture, opacity);
}
}  // namespace

QImage ScenePicture::Render(const QList<QGraphicsItem*>& items, const QRectF& sceneRect, qreal pixelsPerUnit)
{
    const QSize pixels(int(std::ceil(sceneRect.width() * pixelsPerUnit)), int(std::ceil(sceneRect.height() * pixelsPerUnit)));
    if (pixels.isEmpty())
        return {};
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The shift applies first, then the scale: with a left edge of 50 and 2 pixels per unit, scene
    // x 60 lands on pixel 20.
    const QTransform toPicture =
        QTransform::fromTranslate(-sceneRect.left(), -sceneRect.top()) * QTransform::fromScale(pixelsPerUnit, pixelsPerUnit);
    // A parent outside the list is not painted, but its opacity still counts.
    for (QGraphicsItem* item : items)
        if (item)
            PaintTree(painter, item, toPicture, item->parentItem() ? item->parentItem()->effectiveOpacity() : 1.0);
    return picture;
}
