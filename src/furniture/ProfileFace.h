#pragma once
#include <QString>
#include <QStringList>

class Node;

// The players' pictures: the animal faces of the art (ProfileFace_1 ..),
// 100 x 100 around their origin.
namespace ProfileFace {
inline constexpr int COUNT = 16;
// Every picture a player can choose, in order.
QStringList Names();
// The face of the picture, or the first face when the art has no such picture.
Node* Create(const QString& picture);
}  // namespace ProfileFace
