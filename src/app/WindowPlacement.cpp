/*
 * Moves a window's geometry, as the bytes Qt makes of it, to and from the options store; empty
 * bytes restore nothing.
 */
#include "app/WindowPlacement.h"
#include "ui/AppDataStore.h"
#include <QWidget>

bool WindowPlacement::Restore(QWidget& window, const AppDataStore& store)
{
    const QByteArray geometry = store.WindowGeometry();
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

bool WindowPlacement::Keep(const QWidget& window, AppDataStore& store)
{
    return store.SaveWindowGeometry(window.saveGeometry());
}
