/*
 * Runs the opener once and answers its result; an empty opener, or an item with no dialog host,
 * fails without a message.
 */
#include "furniture/OutsideLinkOpener.h"
#include "furniture/AlertBox.h"
#include "ui/DialogHost.h"

bool OutsideLinkOpener::Open(const std::function<bool()>& open, const QGraphicsItem* from)
{
    if (!open)
        return false;
    if (open())
        return true;
    if (DialogHost* host = DialogHost::Of(from))
        AlertBox::ShowCentredOn(host, nullptr, AlertBox::OK, NO_BROWSER_TEXT);
    return false;
}
