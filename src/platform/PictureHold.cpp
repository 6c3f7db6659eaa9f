/*
 * Gives the items of a subtree that draw something a cached pixmap, sized from how large they show
 * in the first view. Hold and Release both walk the whole tree. The items' own cache modes are the
 * only record of a hold, so IsHeld reads them back.
 */
#include "platform/PictureHold.h"
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QtMath>

namespace {
void Apply(QGraphicsItem* item, const QTransform& viewTransform, qreal peakFactor)
{
    if (!(item->flags() & QGraphicsItem::ItemHasNoContents)) {
        const QRectF shown = item->deviceTransform(viewTransform).mapRect(item->boundingRect());
        // An item showing at 100 x 40 with a peakFactor of 1.25 gets a 125 x 50 picture, and never
        // less than one pixel a side.
        const QSize size(qMax(1, qCeil(shown.width() * peakFactor)), qMax(1, qCeil(shown.height() * peakFactor)));
        item->setCacheMode(QGraphicsItem::ItemCoordinateCache, size);
    }
    for (QGraphicsItem* child : item->childItems())
        Apply(child, viewTransform, peakFactor);
}

void Clear(QGraphicsItem* item)
{
    item->setCacheMode(QGraphicsItem::NoCache);
    for (QGraphicsItem* child : item->childItems())
        Clear(child);
}
}  // namespace

namespace PictureHold {

void Hold(QGraphicsItem* root, qreal peakFactor)
{
    if (!root)
        return;
    QTransform viewTransform;
    if (root->scene() && !root->scene()->views().isEmpty())
        viewTransform = root->scene()->views().constFirst()->viewportTransform();
    Apply(root, viewTransform, peakFactor);
}

void Release(QGraphicsItem* root)
{
    if (root)
        Clear(root);
}

bool IsHeld(const QGraphicsItem* root)
{
    if (!root)
        return false;
    if (root->cacheMode() == QGraphicsItem::ItemCoordinateCache)
        return true;
    // Hold sets no cache on a root without contents, so a held tree may show it only further down.
    for (const QGraphicsItem* child : root->childItems())
        if (IsHeld(child))
            return true;
    return false;
}

}  // namespace PictureHold
