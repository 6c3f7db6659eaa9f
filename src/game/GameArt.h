#pragma once

// Registers the game's art with behaviour in the art library: the two
// backgrounds, the answer button and the glowing star. Safe to call again.
class GameArt
{
public:
    static void Register();
};
