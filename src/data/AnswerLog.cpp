/*
 * Logs taps and answers questions about them. Log reads the word's standing from WordState, steps
 * it with WordStateRule and inserts facts and new standing as one AnswerLog row; the triggers on
 * that insert update WordState, so the next tap reads a standing that includes this one. These two
 * statements go through Native, which takes them from the statement cache if there is one, while
 * the history and counting reads use ordinary QSqlQuery objects. Reads of the log itself rely on
 * pk_ID for the order of the answers.
 */
#include "data/AnswerLog.h"
#include "data/DataEvents.h"
#include "data/SqliteStatement.h"
#include "data/StatementCache.h"
#include "data/WordStateStore.h"
#include "platform/Tracer.h"
#include <QSqlError>
#include <QSqlQuery>

namespace {
const QDate EPOCH_DAY(1970, 1, 1);
}

// The table comes first because the indexes need it. IF NOT EXISTS makes a repeated run harmless,
// but it also means that a column added here does not reach a table that already exists.
QStringList AnswerLog::SchemaStatements()
{
    return {
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS AnswerLog (pk_ID INTEGER PRIMARY KEY, profileId INTEGER NOT NULL, "
            "wordId INTEGER NOT NULL, answeredAt INTEGER NOT NULL, localDay INTEGER NOT NULL, "
            "gameId INTEGER NOT NULL, isRight INTEGER NOT NULL, firstTap INTEGER NOT NULL, "
            "responseMs INTEGER NOT NULL, asked INTEGER NOT NULL, known INTEGER NOT NULL, "
            "daysCounted INTEGER NOT NULL, lastDay INTEGER NOT NULL, reviewStep INTEGER NOT NULL, "
            "dueDay INTEGER NOT NULL)"),
        // A word's latest row (its standing) and its recent answers.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_AnswerLog_word ON AnswerLog(profileId, wordId)"),
        // The progress chart's days: the games of each day and the words'
        // known flags, read from the index alone.
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS idx_AnswerLog_day ON AnswerLog(profileId, localDay, gameId, wordId, known)"),
    };
}

// The date is taken after the change to local time, so a tap just after local midnight counts for
// the new day even if it is still the day before in UTC. 1970-01-02 gives 1.
int AnswerLog::LocalDay(const QDateTime& time) { return int(EPOCH_DAY.daysTo(time.toLocalTime().date())); }

// Without a cache the returned reference points into `own`, so the caller's optional must outlive
// its use of the statement.
SqliteStatement& AnswerLog::Native(const char* sql, const char* what, std::optional<SqliteStatement>& own) const
{
    if (m_statements)
        return m_statements->Native(m_db, QByteArray(sql), what);
    return own.emplace(m_db, QByteArray(sql), what);
}

std::optional<WordStanding> AnswerLog::ReadStanding(int profileId, int wordId) const
{
    std::optional<SqliteStatement> own;
    SqliteStatement& query = Native("SELECT asked, known, daysCounted, lastDay, reviewStep, dueDay FROM WordState "
                                    "WHERE profileId = ? AND wordId = ?",
                                    "Reading a word's standing", own);
    query.Bind(1, profileId);
    query.Bind(2, wordId);
    WordStanding s;
    // No row and a failed read are kept apart: a word never asked gives a blank standing, a
    // failure gives none.
    const SqliteStatement::Stepped stepped = query.Step();
    if (stepped == SqliteStatement::Stepped::Row)
        s = {query.Int(0) != 0, query.Int(1) != 0, query.Int(2), query.Int(3), query.Int(4), query.Int(5)};
    // The values are copied out by now. The statement may be a cached one, so it is reset on every
    // path, ready for its next use and no longer holding a read open.
    query.Reset();
    if (stepped == SqliteStatement::Stepped::Failed)
        return std::nullopt;
    return s;
}

WordStanding AnswerLog::StandingOf(int profileId, int wordId) const
{
    if (!m_db.isOpen())
        return {};
    return ReadStanding(profileId, wordId).value_or(WordStanding());
}

std::optional<AnswerLog::Logged> AnswerLog::Log(int profileId, const Tap& tap) const
{
    if (!m_db.isOpen())
        return std::nullopt;
    // Through SQLite's C interface: this runs on the UI thread at every tap.
    const std::optional<WordStanding> before = ReadStanding(profileId, tap.wordId);
    // Going on with a blank standing after a failed read would store the word as if it had never
    // been asked, and later taps would build on that.
    if (!before)
        return std::nullopt;
    Logged logged;
    logged.before = *before;
    const int day = LocalDay(tap.time);
    logged.after = WordStateRule::Step(logged.before, {day, tap.right, tap.firstTap, tap.responseMs});

    std::optional<SqliteStatement> own;
    SqliteStatement& insert = Native(
        "INSERT INTO AnswerLog (profileId, wordId, answeredAt, localDay, gameId, isRight, firstTap, responseMs, "
        "asked, known, daysCounted, lastDay, reviewStep, dueDay) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        "Logging an answer", own);
    const WordStanding& s = logged.after;
    int position = 0;
    // The values stand in the order of the column list above, and positions count from 1. A new
    // column has to be added at the same place in the list, the question marks and here.
    for (const qint64 value :
         {qint64(profileId), qint64(tap.wordId), tap.time.toMSecsSinceEpoch(), qint64(day), tap.gameId,
          qint64(tap.right), qint64(tap.firstTap), qint64(std::max(0, tap.responseMs)), qint64(s.asked),
          qint64(s.known), qint64(s.daysCounted), qint64(s.lastDay), qint64(s.reviewStep), qint64(s.dueDay)})
        insert.Bind(++position, value);
    if (!insert.Run())
        return std::nullopt;
    // Sent only once the row is stored, so a listener that reads the log finds the tap in it.
    if (m_events)
        emit m_events->AnswerLogged(profileId, tap.wordId);
    return logged;
}

QList<AnswerFact> AnswerLog::HistoryOf(int profileId, int wordId) const
{
    QList<AnswerFact> history;
    if (!m_db.isOpen())
        return history;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // pk_ID order is time order as long as taps are logged as they happen; AnswerHistoryWrite
    // rewrites a word's rows when imported answers fall between them, which keeps this true.
    query.prepare(QStringLiteral("SELECT localDay, isRight, firstTap, responseMs FROM AnswerLog "
                                 "WHERE profileId = :profileId AND wordId = :wordId ORDER BY pk_ID"));
    query.bindValue(QStringLiteral(":profileId"), profileId);
    query.bindValue(QStringLiteral(":wordId"), wordId);
    if (query.exec())
        while (query.next())
            history.append({query.value(0).toInt(), query.value(1).toInt() != 0, query.value(2).toInt() != 0,
                            query.value(3).toInt()});
    return history;
}

// A closed database or a failed query gives 0, the same as a child without taps.
int AnswerLog::Count(int profileId) const
{
    if (!m_db.isOpen())
        return 0;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM AnswerLog WHERE profileId = :profileId"));
    query.bindValue(QStringLiteral(":profileId"), profileId);
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

bool AnswerLog::AnyAnswers(int profileId) const
{
    if (!m_db.isOpen())
        return false;
    QSqlQuery query(m_db);
    // LIMIT 1 ends the search at the first row found, so this stays cheap where Count would go
    // through all the child's rows.
    query.prepare(QStringLiteral("SELECT 1 FROM AnswerLog WHERE profileId = :profileId LIMIT 1"));
    query.bindValue(QStringLiteral(":profileId"), profileId);
    return query.exec() && query.next();
}
