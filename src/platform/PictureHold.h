#pragma once
#include <QtGlobal>

class QGraphicsItem;

// Keeps a node that only changes size (an endless scale pulse) from drawing
// itself anew every frame: while held, the node and every node below it draw
// a picture made once, at `peakFactor` times the size they show at now,
// scaled to whatever size they show at. Making the picture at the largest
// size keeps it sharp, since it is only ever drawn smaller.
//
// The size is taken from the first view of the node's scene (or from the
// scene itself when there is no view); hold again after the node joins a
// scene, changes its children or its view changes scale.
namespace PictureHold {
void Hold(QGraphicsItem* root, qreal peakFactor);
void Release(QGraphicsItem* root);
bool IsHeld(const QGraphicsItem* root);
}  // namespace PictureHold
