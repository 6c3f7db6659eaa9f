/*
 * Reads and writes the two kinds of row behind a custom word: its Questions row and the MediaFiles
 * rows that point to it through fk_questionTable. InsertWord returns the key that InsertSoundRow
 * needs, so the word goes in first; DeleteWord works the other way round. Each call prepares a
 * query of its own on the one connection. A failure is copied into m_lastError, which a later
 * success does not clear, so LastError() tells something only straight after a call that failed.
 */
#include "data/CustomWordStore.h"
#include "data/CustomWordQueries.h"
#include "data/WordDatabase.h"
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Matches by the word's key alone, so all its sound rows go, whatever their type.
const QString DELETE_SOUND_ROWS =
    QStringLiteral("DELETE FROM MediaFiles WHERE fk_questionTable = :fk_questionTable");
}

int CustomWordStore::InsertWord(const QString& listKey, const QString& word, bool rejected,
                                const QDateTime& created) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers) "
        "VALUES (:created_ts, :question, :answer, :type, :topic, :nRightAnswers, :nWrongAnswers)"));
    query.bindValue(QStringLiteral(":created_ts"), WordDatabase::TimestampText(created));
    query.bindValue(QStringLiteral(":question"), word);
    // A custom word is its own answer. RenameWord writes both columns too, which keeps them equal.
    query.bindValue(QStringLiteral(":answer"), word);
    query.bindValue(QStringLiteral(":type"), rejected ? CustomWordQueries::BAD_WORD_TYPE : CustomWordQueries::WORD_TYPE);
    query.bindValue(QStringLiteral(":topic"), listKey);
    query.bindValue(QStringLiteral(":nRightAnswers"), 0);
    query.bindValue(QStringLiteral(":nWrongAnswers"), 0);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return -1;
    }
    // The key of the row just added; the word's sound rows must carry it in fk_questionTable.
    return query.lastInsertId().toInt();
}

bool CustomWordStore::WordExistsInList(int wordPk, const QString& listKey) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Questions WHERE pk_ID = :pk_ID AND topic = :topic"));
    query.bindValue(QStringLiteral(":pk_ID"), wordPk);
    query.bindValue(QStringLiteral(":topic"), listKey);
    // A failed query gives the same false as a word that is missing or belongs to another list.
    if (!query.exec() || !query.next()) {
        m_lastError = query.lastError().text();
        return false;
    }
    return query.value(0).toInt() == 1;
}

// An empty list means that the query ran and no file is named; nullopt means that the answer is
// unknown. A caller about to remove files must keep the two apart.
std::optional<QStringList> CustomWordStore::SoundFileIds(int wordPk) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT fileName FROM MediaFiles WHERE fk_questionTable = :fk_questionTable"));
    query.bindValue(QStringLiteral(":fk_questionTable"), wordPk);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return std::nullopt;
    }
    QStringList ids;
    while (query.next()) {
        const QString id = query.value(0).toString();
        // A rejected word's row holds NULL here, which reads as empty text and names no file.
        if (!id.isEmpty())
            ids.append(id);
    }
    return ids;
}

bool CustomWordStore::DeleteSoundRows(int wordPk) const
{
    QSqlQuery query(m_db);
    query.prepare(DELETE_SOUND_ROWS);
    query.bindValue(QStringLiteral(":fk_questionTable"), wordPk);
    // Also true when the word had no sound rows: a DELETE that matches nothing still succeeds.
    if (query.exec())
        return true;
    m_lastError = query.lastError().text();
    return false;
}

bool CustomWordStore::InsertSoundRow(int wordPk, const QString& listKey, bool rejected, const QString& soundFileId,
                                     const QDateTime& created) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "INSERT INTO MediaFiles (created_ts, topic, type, fileName, fk_questionTable) "
        "VALUES (:created_ts, :topic, :type, :fileName, :fk_questionTable)"));
    query.bindValue(QStringLiteral(":created_ts"), WordDatabase::TimestampText(created));
    query.bindValue(QStringLiteral(":topic"), listKey);
    query.bindValue(QStringLiteral(":type"), rejected ? CustomWordQueries::BAD_WORD_TYPE : WordDatabase::SOUND_TYPE);
    // A null QVariant of string type is stored as SQL NULL, so a rejected row names no file even
    // if the caller passes an ID.
    query.bindValue(QStringLiteral(":fileName"),
                    rejected ? QVariant(QMetaType::fromType<QString>()) : QVariant(soundFileId));
    query.bindValue(QStringLiteral(":fk_questionTable"), wordPk);
    if (query.exec())
        return true;
    m_lastError = query.lastError().text();
    return false;
}

bool CustomWordStore::RenameWord(int wordPk, const QString& listKey, const QString& word, bool rejected) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE Questions SET question = :question, answer = :answer, type = :type "
                                 "WHERE pk_ID = :pk_ID AND topic = :topic"));
    query.bindValue(QStringLiteral(":question"), word);
    query.bindValue(QStringLiteral(":answer"), word);
    query.bindValue(QStringLiteral(":type"), rejected ? CustomWordQueries::BAD_WORD_TYPE : CustomWordQueries::WORD_TYPE);
    query.bindValue(QStringLiteral(":pk_ID"), wordPk);
    query.bindValue(QStringLiteral(":topic"), listKey);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return false;
    }
    // An UPDATE that matches no row is no error to the database, so only the row count shows a
    // wrong key or list. SQLite counts matched rows, so saving the same spelling again still gives
    // 1.
    if (query.numRowsAffected() != 1) {
        m_lastError = QStringLiteral("the word is not in the list");
        return false;
    }
    return true;
}

// Changes the MediaFiles rows only; the word's own type is set by RenameWord, so both need the
// same `rejected` to agree. True means that the statement ran, even if the word has no sound row
// to change.
bool CustomWordStore::SetSoundFile(int wordPk, bool rejected, const QString& soundFileId) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "UPDATE MediaFiles SET fileName = :fileName, type = :type WHERE fk_questionTable = :fk_questionTable"));
    query.bindValue(QStringLiteral(":fileName"),
                    rejected ? QVariant(QMetaType::fromType<QString>()) : QVariant(soundFileId));
    query.bindValue(QStringLiteral(":type"), rejected ? CustomWordQueries::BAD_WORD_TYPE : WordDatabase::SOUND_TYPE);
    query.bindValue(QStringLiteral(":fk_questionTable"), wordPk);
    if (query.exec())
        return true;
    m_lastError = query.lastError().text();
    return false;
}

bool CustomWordStore::DeleteWord(int wordPk) const
{
    // Stopping here keeps the word while its sound rows remain. If the second DELETE fails, the
    // sound rows are already gone, and only the caller's rollback brings them back.
    if (!DeleteSoundRows(wordPk))
        return false;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM Questions WHERE pk_ID = :pk_ID"));
    query.bindValue(QStringLiteral(":pk_ID"), wordPk);
    if (query.exec())
        return true;
    m_lastError = query.lastError().text();
    return false;
}
