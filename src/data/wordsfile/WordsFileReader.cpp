/*
 * Takes a words file through checks that each rely on the ones before: size and header, SQLite's
 * own consistency, the format in Metadata, the versions in Sections, and last each section's Load.
 * The first failure ends the read with a Refusal for the parent and a detail text. The loaded data
 * stays in the section objects; the result only lists which of them were loaded, in a form
 * WordsFileImporter::Apply accepts.
 */
#include "data/wordsfile/WordsFileReader.h"
#include "data/wordsfile/TransferProgress.h"
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

using WordsFileFormat::Refusal;

namespace {
WordsFileReader::Result Refuse(Refusal refusal, const QString& detail)
{
    WordsFileReader::Result result;
    result.refusal = refusal;
    result.detail = detail;
    return result;
}

// The file's own consistency, before any of its rows is believed.
bool PassesQuickCheck(const QSqlDatabase& db, QString* detail)
{
    // SQLite answers with a single row "ok" when it finds nothing wrong, otherwise with rows
    // describing problems, of which the first is kept as the detail.
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next()) {
        *detail = check.lastError().text();
        return false;
    }
    *detail = check.value(0).toString();
    return *detail == QStringLiteral("ok");
}
}  // namespace

WordsFileReader::Result WordsFileReader::Read(const QString& path, const QList<ImportSection*>& known,
                                              TransferProgress* progress)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return Refuse(Refusal::Unreadable, QStringLiteral("no readable file"));
    // A file of exactly 209715200 bytes still passes; one byte more is refused before its content
    // is opened.
    if (info.size() > WordsFileFormat::MAX_FILE_BYTES)
        return Refuse(Refusal::TooLarge, QString::number(info.size()) + QStringLiteral(" bytes"));
    if (!WordsFileFormat::HasSqliteHeader(path))
        return Refuse(Refusal::NotSqlite, QStringLiteral("no SQLite header"));

    // Read-only, and the file's own schema may call nothing.
    ScopedConnection file(path, ScopedConnection::READ_ONLY);
    if (!file.IsOpen())
        return Refuse(Refusal::NotSqlite, file.OpenError());
    QSqlDatabase& db = file.Db();
    QSqlQuery pragma(db);
    // Both settings affect only later statements on this connection, so they come before the first
    // query. The sections load through the same connection and are therefore bound by them too.
    pragma.exec(QStringLiteral("PRAGMA trusted_schema = OFF"));
    pragma.exec(QStringLiteral("PRAGMA query_only = ON"));
    QString detail;
    if (!PassesQuickCheck(db, &detail))
        return Refuse(Refusal::NotSqlite, detail);

    if (!WordsFileFormat::HasTable(db, WordsFileFormat::METADATA_TABLE, {QStringLiteral("key"), QStringLiteral("value")}))
        return Refuse(Refusal::NotWordsFile, QStringLiteral("no metadata"));
    QHash<QString, QString> meta;
    QSqlQuery metaRows(db);
    if (!metaRows.exec(QStringLiteral("SELECT key, value FROM Metadata")))
        return Refuse(Refusal::Unreadable, metaRows.lastError().text());
    while (metaRows.next())
        meta.insert(metaRows.value(0).toString(), metaRows.value(1).toString());
    // A missing key also ends here. The format is compared before the version because a version
    // number means nothing in another format.
    if (meta.value(QStringLiteral("format")) != WordsFileFormat::FORMAT_ID)
        return Refuse(Refusal::NotWordsFile, QStringLiteral("another format"));
    bool numeric = false;
    // A missing or non-numeric value leaves numeric false. With FORMAT_VERSION 1, "0" and "abc"
    // are bad content, "1" goes on and "2" is reported as newer.
    const int version = meta.value(QStringLiteral("formatVersion")).toInt(&numeric);
    if (!numeric || version < 1)
        return Refuse(Refusal::BadContent, QStringLiteral("no format version"));
    if (version > WordsFileFormat::FORMAT_VERSION)
        return Refuse(Refusal::NewerVersion, QStringLiteral("format version ") + QString::number(version));

    if (!WordsFileFormat::HasTable(db, WordsFileFormat::SECTIONS_TABLE,
                                   {QStringLiteral("name"), QStringLiteral("version"), QStringLiteral("items")}))
        return Refuse(Refusal::MissingTables, QStringLiteral("no section table"));
    QHash<QString, int> sections;
    QSqlQuery sectionRows(db);
    if (!sectionRows.exec(QStringLiteral("SELECT name, version FROM Sections")))
        return Refuse(Refusal::Unreadable, sectionRows.lastError().text());
    while (sectionRows.next())
        sections.insert(sectionRows.value(0).toString(), sectionRows.value(1).toInt());

    Result result;
    result.appVersion = meta.value(QStringLiteral("appVersion"));
    QList<ImportSection*> present;
    // Walking the known list rather than the file's table fixes the load order: the profiles need
    // the lists' section loaded first, whatever order the file names them in.
    for (ImportSection* section : known) {
        if (!sections.contains(section->Name()))
            continue;  // an optional part the file doesn't hold
        if (sections.value(section->Name()) > section->Version())
            return Refuse(Refusal::NewerVersion, section->Name() + QStringLiteral(" is newer"));
        present.append(section);
        // Totals are added for all sections before any loads, so the percentage covers the whole
        // read: with 30 and 70 steps, finishing the first shows 30. LoadSteps runs before Load and
        // can't count on what Load checks.
        if (progress)
            progress->AddTotal(section->LoadSteps(db));
    }
    if (present.isEmpty())
        return Refuse(Refusal::NothingToImport, QStringLiteral("no section this app reads"));
    for (ImportSection* section : present) {
        const Refusal refusal = section->Load(db, progress, &result.detail);
        // Nothing here undoes the sections already loaded, so after a refusal they may still hold
        // rows and must not be applied.
        if (refusal != Refusal::None)
            return Refuse(refusal, result.detail);
    }
    result.refusal = Refusal::None;
    result.loaded = present;
    return result;
}
