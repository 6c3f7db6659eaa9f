#pragma once
#include <QString>

class WordDatabase;

// Opening the word database file at start-up.
namespace DatabaseFile {
struct Opened
{
    bool ok = false;
    // Where an unreadable file was moved, or "" when none was.
    QString setAsidePath;
};

// Opens and sets up the file. A file that isn't a database, or one whose
// pages are malformed, can never be read again: it is moved aside with its
// write-ahead log (kept for whoever wants to look at it) and a new database
// takes its place. Anything else (no space, no permission, a lock) is left as
// it is and reported, so that a passing fault can't cost the statistics.
Opened OpenOrSetAside(WordDatabase& database, const QString& path);
}  // namespace DatabaseFile
