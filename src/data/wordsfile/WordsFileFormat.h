#pragma once
#include "data/ScopedConnection.h"
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The words file: one SQLite database that carries a family's words from one
// device to another, readable by any SQLite tool.
//
//   Metadata(key TEXT PRIMARY KEY, value TEXT)
//       "format" = FORMAT_ID, "formatVersion" = FORMAT_VERSION,
//       "appVersion" = the writing app's version, "created" = when written
//   Sections(name TEXT PRIMARY KEY, version INTEGER, items INTEGER)
//       one row per part the file holds ("customLists" ...). A reader takes
//       the sections it knows and passes over the others, so a new section is
//       added without changing the format version; a known section written
//       at a higher version than the reader knows refuses the file.
//
// The format version changes only when the two tables above change.
namespace WordsFileFormat {
inline const QString FORMAT_ID = QStringLiteral("pellorin-words");
inline constexpr int FORMAT_VERSION = 1;
// SQLite's application_id header field, so that file(1) style tools tell it apart ("PelW").
inline constexpr qint32 APPLICATION_ID = 0x50656C57;
inline const QString FILE_SUFFIX = QStringLiteral("pellorin-words");
// The largest file an import reads.
inline constexpr qint64 MAX_FILE_BYTES = 200LL * 1024 * 1024;

inline const QString METADATA_TABLE = QStringLiteral("Metadata");
inline const QString SECTIONS_TABLE = QStringLiteral("Sections");

// The version of the app that writes the file.
QString AppVersion();

// Why a file is not imported. Each has its message for the parent.
enum class Refusal {
    None,
    TooLarge,
    NotSqlite,
    NotWordsFile,
    NewerVersion,
    MissingTables,
    BadChecksum,
    NotMp3,
    BadContent,
    BadProfiles,
    NothingToImport,
    Unreadable,
};
QString RefusalText(Refusal refusal);

// Whether the file starts with SQLite's header; false when it can't be read.
bool HasSqliteHeader(const QString& path);

// Whether the database has a real table (not a view) of that name with every
// one of the columns.
bool HasTable(const QSqlDatabase& db, const QString& table, const QStringList& columns);
}  // namespace WordsFileFormat

