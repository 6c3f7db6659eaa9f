/*
 * Holds the checks that need only a path or an open database, and the wording a parent sees for
 * each refusal. The two checks return a plain bool, so a read or SQL error looks the same as a
 * missing header, table or column; the reader turns that false into a Refusal, which RefusalText
 * then words.
 */
#include "data/wordsfile/WordsFileFormat.h"
#include <QAtomicInt>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#ifndef PELLORIN_APP_VERSION
// Used when the build defines no version. The macro must expand to a quoted string, because
// QStringLiteral works on a literal only.
#define PELLORIN_APP_VERSION "1.0"
#endif

namespace WordsFileFormat {

QString AppVersion() { return QStringLiteral(PELLORIN_APP_VERSION); }

QString RefusalText(Refusal refusal)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a Refusal is added. The return after the switch covers a value outside the list.
    switch (refusal) {
    case Refusal::None:
        return QString();
    case Refusal::TooLarge:
        // The size is plain text, not derived from MAX_FILE_BYTES, so the two have to be changed
        // together. The no-break space keeps number and unit on one line.
        return QStringLiteral("This file is larger than 200\u00A0MB, more than a file of words can be.\n"
                              "Nothing was imported.");
    case Refusal::NotSqlite:
        return QStringLiteral("This is not a file of words from Pellorin.\nNothing was imported.");
    case Refusal::NotWordsFile:
        return QStringLiteral("This file was not made with Export words.\nNothing was imported.");
    case Refusal::NewerVersion:
        return QStringLiteral("This file was made by a newer version of Pellorin.\n"
                              "Update the app on this device, then import it again.");
    case Refusal::MissingTables:
        return QStringLiteral("This file is incomplete: parts of it are missing.\nNothing was imported.");
    case Refusal::BadChecksum:
        return QStringLiteral("This file is damaged: a recording in it has changed since it was exported.\n"
                              "Nothing was imported.");
    case Refusal::NotMp3:
        return QStringLiteral("This file is damaged: a recording in it is not a sound the app can play.\n"
                              "Nothing was imported.");
    case Refusal::BadContent:
        return QStringLiteral("This file is damaged: its words are not as the app writes them.\n"
                              "Nothing was imported.");
    case Refusal::BadProfiles:
        return QStringLiteral("This file is damaged: the children's progress in it is not as the app writes it.\n"
                              "Nothing was imported.");
    case Refusal::NothingToImport:
        return QStringLiteral("This file holds no words to import.");
    case Refusal::Unreadable:
        return QStringLiteral("This file could not be read.\nNothing was imported.");
    }
    return QString();
}

bool HasSqliteHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The length is given because the sixteenth byte is a NUL that belongs to the header; measured
    // as a C string, the text would end at 15.
    static const QByteArray header("SQLite format 3\0", 16);
    // A file shorter than 16 bytes yields a shorter array and so compares unequal.
    return file.read(16) == header;
}

bool HasTable(const QSqlDatabase& db, const QString& table, const QStringList& columns)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = :name"));
    query.bindValue(QStringLiteral(":name"), table);
    if (!query.exec() || !query.next() || query.value(0).toInt() != 1)
        return false;
    // pragma_table_info takes the table name as a bound value.
    QSqlQuery info(db);
    info.prepare(QStringLiteral("SELECT name FROM pragma_table_info(:name)"));
    info.bindValue(QStringLiteral(":name"), table);
    if (!info.exec())
        return false;
    QStringList present;
    while (info.next())
        present.append(info.value(0).toString());
    // Names must match in letter case too. Extra columns are accepted, and an empty list asks only
    // that the table exists.
    for (const QString& column : columns)
        if (!present.contains(column))
            return false;
    return true;
}

}  // namespace WordsFileFormat

