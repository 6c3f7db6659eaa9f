#pragma once
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The queries of the custom words editor over the word database: a list's
// words (counted and paged through the join of a word and its sound row),
// the word lookups of the recorder, and the purge of rejected words.
// Every value is a named parameter. Failures give the documented defaults.
class CustomWordQueries
{
public:
    static inline const QString WORD_TYPE = QStringLiteral("n/a");
    static inline const QString BAD_WORD_TYPE = QStringLiteral("bad_word");
    static inline const QString SORT_TIME = QStringLiteral("time");
    static inline const QString SORT_ALPHA = QStringLiteral("alpha");
    static constexpr int COUNT_FAILED = -2;

    struct Entry
    {
        int pk = -1;              // Questions.pk_ID
        QString word;             // question
        QString soundFileId;      // MediaFiles.fileName; empty for a rejected word
        QDateTime created;        // Questions.created_ts
        bool rejected = false;    // type "bad_word"
    };

    explicit CustomWordQueries(QSqlDatabase db) : m_db(std::move(db)) {}

    // Words of the list that have a sound row (rejected ones included, as the
    // list shows them until they are purged); COUNT_FAILED on a database error.
    int CountWords(const QString& listKey) const;
    // `howMany` words from offset `start`: SORT_TIME newest first, SORT_ALPHA
    // A to Z ignoring letter case for every letter. Empty on failure.
    QList<Entry> PageOfWords(const QString& listKey, const QString& sortMode, int start, int howMany) const;
    // Words of the list with type "n/a" that are the word's twins: the same
    // letters whatever their case ("Moon" and "moon", "Zoë" and "ZOË"), the
    // word `exceptPk` left out; COUNT_FAILED on a database error.
    int CountSameWord(const QString& listKey, const QString& word, int exceptPk = -1) const;
    // A to Z ignoring letter case (and, before the tie-break, accents).
    static void SortAlphabetically(QList<Entry>& entries);
    // The first word of the list typed exactly so, with its sound; pk -1 when none.
    Entry FindWord(const QString& listKey, const QString& word) const;
    // The sound file IDs of a word's sound rows (rejected rows have none).
    QStringList SoundFileIds(int wordPk) const;

    // Deletes the rejected words of one list (or all lists) with their sound
    // rows in one transaction; the number of words removed, -1 on failure
    // (then nothing is removed).
    int PurgeRejected(const QString& listKey) const;
    int PurgeAllRejected() const;

private:
    int Purge(const QString& listKey, bool allLists) const;
    QSqlDatabase m_db;
};
