/*
 * Matches the .mp3 files in the storage folder against the file IDs in MediaFiles and turns those
 * without a row back into words. Run() gathers the orphans first, then looks for one custom list
 * without words, and only then opens a transaction in which it tries to give each orphan a word
 * and a sound row. Without orphans or without an empty list it returns before writing anything.
 */
#include "data/RecordingRecovery.h"
#include "data/CustomWordStore.h"
#include "data/CustomWordText.h"
#include "data/DataConfig.h"
#include "platform/Clock.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

// The older form is tried first and its word returned as it stands: "cat_" and 14 digits give
// "cat". A name with a percent sign, or with more than 12 characters before the underscore, can
// only match the newer form.
QString RecordingRecovery::WordOfFileId(const QString& fileId)
{
    // Named by the editor: an older name holds the word itself (up to 12
    // letters, digits or apostrophes), a newer one the word percent-encoded.
    static const QRegularExpression older(QStringLiteral("^([A-Za-z0-9']{1,12})_\\d{14}$"));
    static const QRegularExpression newer(QStringLiteral("^([A-Za-z0-9%._~-]+)_\\d{14}$"));
    if (const QRegularExpressionMatch match = older.match(fileId); match.hasMatch())
        return match.captured(1);
    const QRegularExpressionMatch match = newer.match(fileId);
    if (!match.hasMatch())
        return QString();
    const QString word = CustomWordText::WordOfFileNamePart(match.captured(1));
    // The decoded word must encode back to exactly the same text, so a name spelled another way is
    // refused, as is a word that WordProblem() objects to.
    if (CustomWordText::FileNamePart(word) != match.captured(1) || !CustomWordText::WordProblem(word).isEmpty())
        return QString();
    return word;
}

namespace {
QSet<QString> ReferencedFileIds(const QSqlDatabase& db)
{
    QSet<QString> ids;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT fileName FROM MediaFiles")))
        while (query.next())
            ids.insert(query.value(0).toString());
    return ids;
}

QString FirstEmptyList(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Questions WHERE topic = :topic"));
    // A count that fails is passed over like a list with words, so a key is returned only when its
    // list was read as empty.
    for (int i = 1; i <= DataConfig::CUSTOM_WORD_LISTS; ++i) {
        const QString key = QStringLiteral("custom%1").arg(i);
        query.bindValue(QStringLiteral(":topic"), key);
        if (query.exec() && query.next() && query.value(0).toInt() == 0)
            return key;
    }
    return QString();
}

// Names the list "Recovered words", or "Recovered words 2" and on when another list has that name.
void NameList(const QSqlDatabase& db, const QString& listKey)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE CustomWordListsNames SET name = :name WHERE listKey = :listKey"));
    // A refused update is taken as a name in use and the next number is tried, up to 99; after
    // that the list keeps the name it had.
    for (int n = 1; n < 100; ++n) {
        query.bindValue(QStringLiteral(":name"),
                        n == 1 ? RecordingRecovery::LIST_NAME : RecordingRecovery::LIST_NAME + QStringLiteral(" %1").arg(n));
        query.bindValue(QStringLiteral(":listKey"), listKey);
        if (query.exec())
            return;
    }
}
}  // namespace

RecordingRecovery::Result RecordingRecovery::Run(QSqlDatabase db, const QString& storageDir)
{
    Result result;
    const QSet<QString> referenced = ReferencedFileIds(db);
    QStringList orphans;
    const QFileInfoList files = QDir(storageDir).entryInfoList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
    // completeBaseName() cuts only the last suffix, which matters because an encoded word may
    // itself hold dots.
    for (const QFileInfo& file : files)
        if (!referenced.contains(file.completeBaseName()) && !WordOfFileId(file.completeBaseName()).isEmpty())
            orphans.append(file.completeBaseName());
    if (orphans.isEmpty())
        return result;
    const QString listKey = FirstEmptyList(db);
    if (listKey.isEmpty()) {
        result.unplaced = int(orphans.size());
        return result;
    }
    db.transaction();
    const CustomWordStore store(db);
    const QDateTime now = Clock::WallNow();
    for (const QString& fileId : orphans) {
        // A second recording of the same word stays in the folder: a list holds a word once.
        const int wordPk = store.InsertWord(listKey, WordOfFileId(fileId), false, now);
        // A negative key means no word was stored, and then no sound row is tried.
        if (wordPk >= 0 && store.InsertSoundRow(wordPk, listKey, false, fileId, now))
            ++result.recovered;
        else
            ++result.unplaced;
    }
    if (result.recovered > 0) {
        NameList(db, listKey);
        result.listKey = listKey;
    }
    db.commit();
    return result;
}
