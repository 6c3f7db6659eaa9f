#pragma once
#include <QString>

class WordDatabase;

// Opening the word database file at start-up.
namespace DatabaseFile {
// Why the file could not be used at all.
enum class Problem {
    None,
    FolderNotWritable,  // nothing can be made in the storage folder
    FileUnusable,       // the folder is writable, the file can't be opened (a folder in its place)
};

struct Opened
{
    bool ok = false;
    // Where an unreadable file was moved, or "" when none was; what it still
    // holds is salvaged after the first paint.
    QString setAsidePath;
    // The file was opened with its writes held: it is read whole after the
    // first paint, and written only once that check has passed.
    bool checkPending = false;
    // There was no file, or an empty one: a new database was made.
    bool madeNew = false;
    // The file could not be used: the connection is a database in memory,
    // filled for this run only, so the packaged levels still play.
    bool inMemory = false;
    Problem problem = Problem::None;
};

// Opens and sets up the file. An existing file is opened with its writes
// held (nothing is written before it has been checked); when setting it up
// needs a write (an older schema) it is checked at once instead. A file that
// isn't a database, or one whose pages are malformed, can never be read
// again: it is moved aside with its write-ahead log and a new database takes
// its place. A file that can't be opened at all (no permission, a folder in
// its place) is left as it is and a database in memory stands in for it;
// in a storage folder that can't be written the file is opened to be read
// only, when that works.
Opened OpenOrSetAside(WordDatabase& database, const QString& path);

// Closes the connection and moves the file and its log aside under a name
// that says what it is and when; the new path, or "" when it could not be moved.
QString SetAside(WordDatabase& database, const QString& path);

// Whether a file can be made in the folder: tried, not guessed from permissions.
bool FolderWritable(const QString& folder);
}  // namespace DatabaseFile
