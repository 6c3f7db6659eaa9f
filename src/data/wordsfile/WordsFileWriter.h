#pragma once
#include "data/wordsfile/WordsFileSection.h"
#include <QList>
#include <QString>

// Writes a words file atomically: everything goes into a temporary file in the
// target's folder, which is synced and renamed over the target only when it is
// whole. A failure (a full disk, a folder that can't be written) removes the
// temporary file and leaves the target as it was.
class WordsFileWriter
{
public:
    struct Result
    {
        bool ok = false;
        QString message;  // for the parent, when not ok
        QString detail;   // for the log
    };
    // Test hook: the file may grow to at most this many pages, so that a full
    // disk is met for real (SQLite's own "database or disk is full"). 0: no limit.
    int maxPageCount = 0;

    Result Write(const QString& targetPath, const QList<ExportSection*>& sections, const DeviceContext& context) const;

    static inline const QString DISK_FULL_TEXT =
        QStringLiteral("There is not enough room on the disk for the file.\nNothing was saved.");
    static inline const QString WRITE_FAILED_TEXT = QStringLiteral("The file could not be saved there.\nNothing was saved.");
    static inline const QString READ_FAILED_TEXT = QStringLiteral("The words could not be read.\nNothing was saved.");
};
