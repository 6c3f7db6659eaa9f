#include "game/GamePieces.h"

GamePieces GamePieces::Default()
{
    return GamePieces();
}
