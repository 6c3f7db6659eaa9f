/*
 * Builds the words file as a SQLite database under a hidden temporary name and renames it into
 * place at the end. Write first has the sections gather their content from the device, so a failed
 * read ends before a file exists. It then fills the new database in one transaction: the format's
 * own rows, then each section's tables followed by its row in Sections. The local ok, full and
 * error carry a failed step past the remaining ones to the cleanup. The connection must be closed
 * before the sync and the rename.
 */
#include "data/wordsfile/WordsFileWriter.h"
#include "data/WordDatabase.h"
#include "data/wordsfile/TransferProgress.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

namespace {
constexpr int SQLITE_FULL_CODE = 13;

// The driver gives SQLite's result code as text. A missing or non-numeric one becomes 0, so it
// doesn't count as a full disk.
bool IsDiskFull(const QSqlError& error)
{
    return error.nativeErrorCode().toInt() == SQLITE_FULL_CODE;
}

// Makes the file's bytes durable before it takes the target's name.
bool SyncFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // fsync works on the file, not on one descriptor, so it also flushes the pages that SQLite
    // wrote through its own, now closed, connection.
    return ::fsync(file.handle()) == 0;
}
}  // namespace

WordsFileWriter::Result WordsFileWriter::Write(const QString& targetPath, const QList<ExportSection*>& sections,
                                               const DeviceContext& context) const
{
    Result result;
    for (ExportSection* section : sections) {
        if (!section->Gather(context, &result.detail)) {
            result.message = READ_FAILED_TEXT;
            return result;
        }
        // Steps is valid only after Gather, so the total is summed here, before the first Write.
        if (context.progress)
            context.progress->AddTotal(section->Steps());
    }

    const QFileInfo target(targetPath);
    QString tempPath;
    {
        // The temporary file sits beside the target because a rename can't cross file systems. For
        // "/home/a/words.db" the template is "/home/a/.words.db.XXXXXX", with the X's replaced by
        // a unique ending.
        QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
        // Without this the file would be deleted at the end of the block, while its name is still
        // needed.
        temp.setAutoRemove(false);
        if (!temp.open()) {
            result.message = WRITE_FAILED_TEXT;
            result.detail = temp.errorString();
            return result;
        }
        tempPath = temp.fileName();
    }
    // Also called while the connection is open: Unix lets an open file be unlinked, and the
    // connection closes on the way out.
    auto fail = [&](const QString& message, const QString& detail) {
        QFile::remove(tempPath);
        QFile::remove(tempPath + QStringLiteral("-journal"));
        result.ok = false;
        result.message = message;
        result.detail = detail;
        return result;
    };

    QString error;
    bool full = false;
    {
        ScopedConnection file(tempPath);
        if (!file.IsOpen())
            return fail(WRITE_FAILED_TEXT, file.OpenError());
        QSqlDatabase& db = file.Db();
        QSqlQuery query(db);
        // Keeps the error of the failed statement. The && chains below stop there, so no later
        // statement overwrites it.
        auto exec = [&](const QString& sql) {
            if (query.exec(sql))
                return true;
            error = query.lastError().text();
            full = full || IsDiskFull(query.lastError());
            return false;
        };
        // A crash while writing costs only the temporary file, so the journal stays in memory and
        // SQLite's syncing is off; SyncFile makes up for it. The page size must come before
        // application_id, which already writes the first page and fixes the size.
        bool ok = exec(QStringLiteral("PRAGMA journal_mode = MEMORY")) && exec(QStringLiteral("PRAGMA synchronous = OFF"))
            && exec(QStringLiteral("PRAGMA page_size = 8192"))
            && exec(QStringLiteral("PRAGMA application_id = %1").arg(WordsFileFormat::APPLICATION_ID))
            && exec(QStringLiteral("PRAGMA user_version = %1").arg(WordsFileFormat::FORMAT_VERSION));
        // With pages of 8192 bytes, a limit of 100 stops the file at 819,200 bytes.
        if (ok && maxPageCount > 0)
            ok = exec(QStringLiteral("PRAGMA max_page_count = %1").arg(maxPageCount));
        ok = ok && db.transaction();
        ok = ok && exec(QStringLiteral("CREATE TABLE Metadata (key TEXT PRIMARY KEY, value TEXT)"))
            && exec(QStringLiteral("CREATE TABLE Sections (name TEXT PRIMARY KEY, version INTEGER NOT NULL, "
                                   "items INTEGER NOT NULL)"));
        if (ok) {
            QSqlQuery meta(db);
            meta.prepare(QStringLiteral("INSERT INTO Metadata (key, value) VALUES (:key, :value)"));
            const QList<QPair<QString, QString>> rows{
                {QStringLiteral("format"), WordsFileFormat::FORMAT_ID},
                {QStringLiteral("formatVersion"), QString::number(WordsFileFormat::FORMAT_VERSION)},
                {QStringLiteral("appVersion"), WordsFileFormat::AppVersion()},
                {QStringLiteral("created"), WordDatabase::TimestampText(QDateTime::currentDateTime())}};
            for (const auto& [key, value] : rows) {
                meta.bindValue(QStringLiteral(":key"), key);
                meta.bindValue(QStringLiteral(":value"), value);
                if (!meta.exec()) {
                    error = meta.lastError().text();
                    full = IsDiskFull(meta.lastError());
                    ok = false;
                    break;
                }
            }
        }
        QSqlQuery listSection(db);
        listSection.prepare(QStringLiteral("INSERT INTO Sections (name, version, items) VALUES (:name, :version, :items)"));
        for (ExportSection* section : sections) {
            if (!ok)
                break;
            if (!section->Write(db, context, &error)) {
                // A section runs its own queries, whose errors the connection may not carry, so
                // SQLite's message is also looked for in the reported text.
                full = full || db.lastError().nativeErrorCode().toInt() == SQLITE_FULL_CODE
                    || error.contains(QStringLiteral("database or disk is full"));
                ok = false;
                break;
            }
            // Items is asked for after Write, which sets the count. The name is the table's
            // primary key, so two sections of one name would fail the export.
            listSection.bindValue(QStringLiteral(":name"), section->Name());
            listSection.bindValue(QStringLiteral(":version"), section->Version());
            listSection.bindValue(QStringLiteral(":items"), section->Items());
            if (!listSection.exec()) {
                error = listSection.lastError().text();
                full = IsDiskFull(listSection.lastError());
                ok = false;
            }
        }
        // A fault from the test hook skips the commit, which leaves the transaction to the
        // rollback below.
        if (ok && (context.Fault(QStringLiteral("commit")) || !db.commit())) {
            error = db.lastError().text();
            full = IsDiskFull(db.lastError());
            ok = false;
        }
        if (!ok) {
            db.rollback();
            query.clear();
            listSection.clear();
        }
        if (!ok)
            return fail(full ? DISK_FULL_TEXT : WRITE_FAILED_TEXT, error);
    }
    if (!SyncFile(tempPath))
        return fail(WRITE_FAILED_TEXT, QStringLiteral("The file could not be synced."));
    // rename(2) replaces an older file of that name in one step.
    if (std::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return fail(WRITE_FAILED_TEXT, QStringLiteral("The file could not take its name."));
    result.ok = true;
    return result;
}
