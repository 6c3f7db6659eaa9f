#pragma once
#include <QImage>
#include <QList>
#include <QRectF>

class QGraphicsItem;

// A picture of chosen items of a scene (each with its visible children), drawn
// as the scene draws them, without the items around them; effects such as
// shadows are left out. Used for the scenery the window carries on beside a
// fitted screen.
namespace ScenePicture {
// `sceneRect` in scene units, drawn at `pixelsPerUnit`; transparent where no item paints.
QImage Render(const QList<QGraphicsItem*>& items, const QRectF& sceneRect, qreal pixelsPerUnit);
}
