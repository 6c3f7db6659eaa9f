#pragma once
#include <QString>
#include <functional>

class QGraphicsItem;

// The one path from the app's screens to a page outside it: the more-apps
// page, the feedback form, the newsletter and the store's rating page. It runs
// the opener and, when no browser took the page, tells the parent in a message
// box on the dialog host of the item that asked (as the rating prompt tells a
// failed connection). Anything that must come before an outside page belongs here,
// but for the grown-up check, whose answer comes later: each caller asks it
// first (GrownUpCheck::Then), and the rating prompt is asked for before it opens.
namespace OutsideLinkOpener {
inline const QString NO_BROWSER_TEXT =
    QStringLiteral("No web browser could\nopen this page.");
// `open` is one of OutsideLinks's openers (or a call of OutsideLinks::Open);
// answers what it answered.
bool Open(const std::function<bool()>& open, const QGraphicsItem* from);
}  // namespace OutsideLinkOpener
