/*
 * Picks the topmost box, or the screen when none is up, and activates the button it names through
 * IEscapeButton.
 */
#include "ui/EscapeKey.h"
#include "platform/ArtButton.h"
#include "ui/DialogHost.h"

namespace {
bool PressButtonOf(QGraphicsItem* item)
{
    QGraphicsObject* object = item ? item->toGraphicsObject() : nullptr;
    // IEscapeButton is not a graphics item, so this casts across the object's bases; null stays
    // null.
    const auto* owner = dynamic_cast<const IEscapeButton*>(object);
    ArtButton* button = owner ? owner->EscapeButton() : nullptr;
    return button && button->Activate();
}
}  // namespace

bool EscapeKey::Press(const DialogHost& host, QGraphicsItem* screen)
{
    if (QGraphicsItem* box = host.TopDialog())
        return PressButtonOf(box);
    return PressButtonOf(screen);
}
