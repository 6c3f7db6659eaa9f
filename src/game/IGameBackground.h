#pragma once

class Layout;

// A full-screen game background, made by name from the art library. Init
// draws it at the screen's size: x from -(width / 2) to width / 2, y from 0
// to the height, so the page centres it horizontally.
class IGameBackground
{
public:
    virtual ~IGameBackground() = default;
    virtual void Init(const Layout& layout) = 0;
};
