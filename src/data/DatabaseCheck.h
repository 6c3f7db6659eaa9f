#pragma once
#include <QString>

// Reads a database file whole (SQLite's quick_check: every page, not the
// index contents) on a connection of its own, so it may run on any thread.
namespace DatabaseCheck {
enum class Health {
    Healthy,  // every page read and the tree is sound
    Damaged,  // a page is malformed, or the file is not a database
    Unknown,  // the file could not be opened or read (missing, locked, no permission)
};
Health Run(const QString& filePath);
}  // namespace DatabaseCheck
