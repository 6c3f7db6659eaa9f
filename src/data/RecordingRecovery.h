#pragma once
#include <QSqlDatabase>
#include <QString>

// Brings back recordings that lie in the storage folder with no word naming
// them (their rows were lost with a damaged database): each becomes a word of
// one list, the first custom list without words, named "Recovered words".
// The word is read from the file's name ("<word>_<yyyyMMddkkmmss>.mp3", the
// word as typed in older names, percent-encoded in newer ones).
class RecordingRecovery
{
public:
    static inline const QString LIST_NAME = QStringLiteral("Recovered words");

    struct Result
    {
        int recovered = 0;
        QString listKey;   // the list they went to, "" when none
        int unplaced = 0;  // found no empty list: left in the folder as they are
    };
    // The word a recording's file ID names, or "" when it is not one of ours.
    static QString WordOfFileId(const QString& fileId);
    static Result Run(QSqlDatabase db, const QString& storageDir);
};
