#pragma once
#include "data/wordsfile/WordsFileSection.h"
#include <QList>
#include <QString>

// Opens a words file read-only and has each section this app knows load what
// the file holds of it. Anything wrong refuses the whole file, with the reason:
// too large, not SQLite, not a words file, newer than this app, tables
// missing, a checksum or a recording that is wrong, words the app can't hold.
// Nothing on the device is touched.
class WordsFileReader
{
public:
    struct Result
    {
        WordsFileFormat::Refusal refusal = WordsFileFormat::Refusal::Unreadable;
        QString detail;                  // for the log
        QList<ImportSection*> loaded;    // the sections the file holds, loaded
        QString appVersion;              // of the app that wrote it
    };

    static Result Read(const QString& path, const QList<ImportSection*>& known, TransferProgress* progress);
};
