#pragma once

class ArtButton;
class DialogHost;
class QGraphicsItem;

// A box or screen names the button that Escape stands for: a box its close
// or cancel button, a screen its Home or back button. Escape presses that
// button, so the key does exactly what the button does.
class IEscapeButton
{
public:
    virtual ~IEscapeButton() = default;
    // The button Escape presses now; none when Escape does nothing here.
    virtual ArtButton* EscapeButton() const = 0;
};

namespace EscapeKey {
// Escape pressed: the topmost box that is up takes it; with none up, the
// screen does. A box or screen that names no button takes the key and does
// nothing, so Escape never reaches what lies under a box. True when a button
// was pressed.
bool Press(const DialogHost& host, QGraphicsItem* screen);
}  // namespace EscapeKey
