#pragma once

class AppDataStore;
class QWidget;

// The window opens where it was left: its size and place (and full screen)
// are kept in the options store when the app ends and put back before the
// window first shows. Qt's restore keeps a window from a screen that is gone
// on one that is there.
namespace WindowPlacement {
// False, and the window left at its default, when nothing usable is kept.
bool Restore(QWidget& window, const AppDataStore& store);
// False when the store couldn't be written.
bool Keep(const QWidget& window, AppDataStore& store);
}  // namespace WindowPlacement
