#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

// The rows of one custom word as the editor saves and deletes it: its
// Questions row and its MediaFiles (sound) rows. Each call is one statement;
// the caller holds the transaction around them. A failing call leaves the
// database's error text in LastError().
class CustomWordStore
{
public:
    explicit CustomWordStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // Adds the word to the list with no answers counted, typed "n/a" or, when
    // `rejected`, "bad_word"; its Questions pk_ID, -1 on failure.
    int InsertWord(const QString& listKey, const QString& word, bool rejected, const QDateTime& created) const;
    // Whether the word `wordPk` is stored in that list; false on failure.
    bool WordExistsInList(int wordPk, const QString& listKey) const;
    // The file IDs named by the word's sound rows (rejected rows name none);
    // nothing on failure.
    std::optional<QStringList> SoundFileIds(int wordPk) const;
    bool DeleteSoundRows(int wordPk) const;
    // Adds a sound row of the word: type "mp3" naming `soundFileId` or, when
    // `rejected`, type "bad_word" naming no file.
    bool InsertSoundRow(int wordPk, const QString& listKey, bool rejected, const QString& soundFileId,
                        const QDateTime& created) const;
    // A new spelling for the word `wordPk` of the list, its counts and creation
    // time kept; typed "bad_word" when `rejected`. False unless exactly that
    // word changed.
    bool RenameWord(int wordPk, const QString& listKey, const QString& word, bool rejected) const;
    // Points the word's sound rows at another file ID (none and type
    // "bad_word" when `rejected`).
    bool SetSoundFile(int wordPk, bool rejected, const QString& soundFileId) const;
    // Deletes the word's sound rows, then the word.
    bool DeleteWord(int wordPk) const;

    // The error of the last failing call ("" before any).
    QString LastError() const { return m_lastError; }

private:
    QSqlDatabase m_db;
    mutable QString m_lastError;
};
