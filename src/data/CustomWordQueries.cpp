/*
 * Reads, searches and cleans up the words of a custom list, which are Questions rows whose topic
 * is the list's key, joined to their MediaFiles rows. Date order is left to the database, while
 * alphabetical order and the search for twins are worked out in memory, because they need case
 * folding for every letter. Reads report failure through their result, an empty one or
 * COUNT_FAILED, and log the reason. Purging is the only thing here that writes, and it runs in a
 * transaction of its own.
 */
#include "data/CustomWordQueries.h"
#include "data/CustomWordStore.h"
#include "data/CustomWordText.h"
#include "data/WordDatabase.h"
#include "platform/Tracer.h"
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {
// An inner join: a question without a MediaFiles row is left out. Counting and paging share this
// text, so that they go by the same rows.
const QString JOIN = QStringLiteral(
    " FROM Questions q JOIN MediaFiles m ON m.fk_questionTable = q.pk_ID WHERE q.topic = :topic");

void LogError(const QString& what, const QSqlQuery& query)
{
    SuperTracer::Log(what + QStringLiteral(" failed: ") + query.lastError().text(), 100);
}

// Reads by position, so each query handed in must select pk_ID, question, fileName, created_ts and
// type in this order.
CustomWordQueries::Entry ReadEntry(const QSqlQuery& query)
{
    CustomWordQueries::Entry e;
    e.pk = query.value(0).toInt();
    e.word = query.value(1).toString();
    e.soundFileId = query.value(2).toString();
    e.created = WordDatabase::ParseTimestamp(query.value(3));
    e.rejected = query.value(4).toString() == CustomWordQueries::BAD_WORD_TYPE;
    return e;
}
}

// A list without words gives 0; a closed database or a failed query gives COUNT_FAILED.
int CustomWordQueries::CountWords(const QString& listKey) const
{
    if (!m_db.isOpen())
        return COUNT_FAILED;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*)") + JOIN);
    query.bindValue(QStringLiteral(":topic"), listKey);
    if (!query.exec() || !query.next()) {
        LogError(QStringLiteral("Counting the list's words"), query);
        return COUNT_FAILED;
    }
    return query.value(0).toInt();
}

QList<CustomWordQueries::Entry> CustomWordQueries::PageOfWords(const QString& listKey, const QString& sortMode,
                                                               int start, int howMany) const
{
    QList<Entry> page;
    if (!m_db.isOpen())
        return page;
    const QString select = QStringLiteral("SELECT q.pk_ID, q.question, m.fileName, q.created_ts, q.type") + JOIN;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // Any sort mode other than SORT_ALPHA ends up here, an unknown one included.
    if (sortMode != SORT_ALPHA) {
        // Newest first; the key breaks ties so pages never overlap.
        query.prepare(select + QStringLiteral(" ORDER BY q.created_ts DESC, q.pk_ID DESC LIMIT :howMany OFFSET :start"));
        query.bindValue(QStringLiteral(":topic"), listKey);
        // SQLite takes a negative LIMIT as no limit at all, so a negative howMany is raised to 0
        // and gives an empty page.
        query.bindValue(QStringLiteral(":howMany"), qMax(0, howMany));
        query.bindValue(QStringLiteral(":start"), qMax(0, start));
        if (!query.exec()) {
            LogError(QStringLiteral("Loading a page of the list"), query);
            return page;
        }
        while (query.next())
            page.append(ReadEntry(query));
        return page;
    }
    // A to Z ignoring letter case for every letter, which the database's own
    // comparisons do for A-Z only: the list is sorted here by its keys and
    // words, and only the page's rows are read in full.
    query.prepare(QStringLiteral("SELECT q.pk_ID, q.question") + JOIN);
    query.bindValue(QStringLiteral(":topic"), listKey);
    if (!query.exec()) {
        LogError(QStringLiteral("Loading a page of the list"), query);
        return page;
    }
    QList<Entry> all;
    while (query.next()) {
        Entry e;
        e.pk = query.value(0).toInt();
        e.word = query.value(1).toString();
        all.append(std::move(e));
    }
    SortAlphabetically(all);
    // Start 20 and howMany 10 take the sorted words 20 to 29, counted from 0; a start past the end
    // gives an empty page. The lower bound matters here too, as mid reads a length of -1 as
    // everything to the end.
    const QList<Entry> wanted = all.mid(qMax(0, start), qMax(0, howMany));
    QSqlQuery row(m_db);
    row.prepare(select + QStringLiteral(" AND q.pk_ID = :pk_ID"));
    for (const Entry& e : wanted) {
        row.bindValue(QStringLiteral(":topic"), listKey);
        row.bindValue(QStringLiteral(":pk_ID"), e.pk);
        // A failure drops the rows read so far, so the caller gets no page with gaps. A word that
        // is gone by now is merely skipped.
        if (!row.exec()) {
            LogError(QStringLiteral("Loading a page of the list"), row);
            return {};
        }
        if (row.next())
            page.append(ReadEntry(row));
    }
    return page;
}

void CustomWordQueries::SortAlphabetically(QList<Entry>& entries)
{
    // Letters first without case or accents ("Émile" among the e's), then
    // with accents, then the older word first.
    struct Keyed
    {
        QString plain;
        QString folded;
        qsizetype index;
    };
    // The keys are made once per word, not again in each comparison. They carry an index, so the
    // sort moves these small records and leaves the entries in place.
    QList<Keyed> keyed;
    keyed.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QString folded = entries[i].word.toCaseFolded();
        // Braces evaluate from left to right, so PlainLetters has read `folded` before it is moved
        // away. Swapping the two members would break this.
        keyed.append({CustomWordText::PlainLetters(folded), std::move(folded), i});
    }
    std::sort(keyed.begin(), keyed.end(), [&entries](const Keyed& a, const Keyed& b) {
        // "Émile" and "emile" have the same plain letters, so the folded forms decide and put
        // "emile" first, as e has a lower code than é. Two spellings that differ in case alone
        // fall through to the key.
        if (const int c = a.plain.compare(b.plain))
            return c < 0;
        if (const int c = a.folded.compare(b.folded))
            return c < 0;
        return entries[a.index].pk < entries[b.index].pk;
    });
    QList<Entry> sorted;
    sorted.reserve(entries.size());
    // The entries may be moved out only after the sort, whose comparison still reads their keys.
    for (const Keyed& k : keyed)
        sorted.append(std::move(entries[k.index]));
    entries = std::move(sorted);
}

int CustomWordQueries::CountSameWord(const QString& listKey, const QString& word, int exceptPk) const
{
    if (!m_db.isOpen())
        return COUNT_FAILED;
    // Twins ignore letter case for every letter ("Zoë" and "ZOË"), compared
    // here since the database folds A-Z only.
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // Only rows of WORD_TYPE count as twins, so a rejected word does not stand in the way of the
    // same word. MediaFiles is not joined, so a word without a sound row counts as well.
    query.prepare(QStringLiteral("SELECT pk_ID, question FROM Questions WHERE topic = :topic AND type = :type"));
    query.bindValue(QStringLiteral(":topic"), listKey);
    query.bindValue(QStringLiteral(":type"), WORD_TYPE);
    if (!query.exec()) {
        LogError(QStringLiteral("Looking for the same word"), query);
        return COUNT_FAILED;
    }
    const QString key = CustomWordText::CompareKey(word);
    int same = 0;
    // exceptPk leaves out one row, so that a word already in the list is not found as its own
    // twin.
    while (query.next())
        if (query.value(0).toInt() != exceptPk && CustomWordText::CompareKey(query.value(1).toString()) == key)
            ++same;
    return same;
}

// The match is the database's own comparison of the text, not CompareKey as in CountSameWord. Of
// several matches the lowest key wins. A blank Entry means either no match or a failed query.
CustomWordQueries::Entry CustomWordQueries::FindWord(const QString& listKey, const QString& word) const
{
    if (!m_db.isOpen())
        return {};
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT q.pk_ID, q.question, m.fileName, q.created_ts, q.type") + JOIN
                  + QStringLiteral(" AND q.question = :question ORDER BY q.pk_ID LIMIT 1"));
    query.bindValue(QStringLiteral(":topic"), listKey);
    query.bindValue(QStringLiteral(":question"), word);
    if (!query.exec()) {
        LogError(QStringLiteral("Looking up a word"), query);
        return {};
    }
    return query.next() ? ReadEntry(query) : Entry{};
}

QStringList CustomWordQueries::SoundFileIds(int wordPk) const
{
    if (!m_db.isOpen())
        return {};
    // The store tells a failed lookup from a word without sounds; here both become an empty list,
    // and only the log shows the difference.
    const CustomWordStore store(m_db);
    if (const std::optional<QStringList> ids = store.SoundFileIds(wordPk))
        return *ids;
    SuperTracer::Log(QStringLiteral("Looking up a word's sounds failed: ") + store.LastError(), 100);
    return {};
}

int CustomWordQueries::PurgeRejected(const QString& listKey) const
{
    return Purge(listKey, false);
}

int CustomWordQueries::PurgeAllRejected() const
{
    return Purge(QString(), true);
}

// The flag, not an empty key, selects all lists, so PurgeRejected with an empty listKey does not
// widen to every list. The result is the number of Questions rows removed, or -1 on failure, when
// nothing is removed.
int CustomWordQueries::Purge(const QString& listKey, bool allLists) const
{
    // transaction() is not const, so a copy is used; it stands for the same connection. SQLite
    // does not nest transactions, so the caller must not have one open.
    QSqlDatabase db = m_db;
    if (!db.isOpen() || !db.transaction())
        return -1;
    // The same condition serves both tables, so a word's MediaFiles row must carry the same type
    // and topic as its Questions row to go with it.
    const QString where = allLists ? QStringLiteral(" WHERE type = :type") : QStringLiteral(" WHERE type = :type AND topic = :topic");
    auto run = [&](const QString& table, int* removed) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("DELETE FROM ") + table + where);
        query.bindValue(QStringLiteral(":type"), BAD_WORD_TYPE);
        if (!allLists)
            query.bindValue(QStringLiteral(":topic"), listKey);
        if (!query.exec()) {
            LogError(QStringLiteral("Purging rejected words"), query);
            return false;
        }
        if (removed)
            *removed = query.numRowsAffected();
        return true;
    };
    int removed = 0;
    // The media rows, which refer to the questions, go first. If either delete or the commit
    // fails, both deletes are rolled back, so neither table is purged without the other.
    if (!run(QStringLiteral("MediaFiles"), nullptr) || !run(QStringLiteral("Questions"), &removed) || !db.commit()) {
        db.rollback();
        return -1;
    }
    return removed;
}
