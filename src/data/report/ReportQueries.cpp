/*
 * Runs the reads behind a progress report, either one after another on the connection the object
 * holds (Gather) or spread over a thread pool (GatherFrom). GatherFrom calls Gather with no levels
 * for the shared part, reads each level in a task of its own, and joins the results in the order
 * asked for. The answer history is read separately: LastRow gives an upper row ID, and
 * ForEachAnswer hands the rows of an ID range to a callback one at a time.
 */
#include "data/report/ReportQueries.h"
#include "data/QueryExec.h"
#include "data/LevelData.h"
#include "data/ScopedConnection.h"
#include "data/SqliteStatement.h"
#include "platform/Tracer.h"
#include <QtConcurrent>
#include <QSqlError>
#include <QSqlQuery>

ReportData ReportQueries::Gather(int profileId, const QList<LevelName>& levels, int today) const
{
    ReportData data;
    data.today = today;
    data.firstDay = FirstDay(profileId);
    const PracticeQueries practice(m_db);
    for (const LevelName& level : levels) {
        ReportData::Level l{level.key, level.name, practice.LevelWords(profileId, level.key, today)};
        // Dropped levels make data.levels shorter than `levels`, so match the two by key and not
        // by index.
        if (!l.words.isEmpty())
            data.levels.append(std::move(l));
    }
    data.chart = practice.ProgressDays(profileId, LevelData::ALL_LEVELS_KEY, today);
    const RecordsQueries records(m_db);
    data.problemWords = records.SelectProblemWords(profileId, PROBLEM_WORDS);
    data.results = records.SelectRecentResults(profileId, RESULTS);
    return data;
}

int ReportQueries::FirstDay(int profileId) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT MIN(localDay) FROM AnswerLog WHERE profileId = :profileId"));
    query.bindValue(QStringLiteral(":profileId"), profileId);
    // MIN over no rows still returns one row, holding NULL. Without the isNull test toInt would
    // turn it into 0, which is a real day number (1970-01-01).
    if (!ExecOrTrace(query, "Reading the first day") || !query.next() || query.value(0).isNull())
        return -1;
    return query.value(0).toInt();
}

qint64 ReportQueries::AnswerCount(int profileId) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM AnswerLog WHERE profileId = :profileId"));
    query.bindValue(QStringLiteral(":profileId"), profileId);
    // COUNT returns a row with 0 for a child without answers, so -1 stands for a failed read
    // alone.
    if (!ExecOrTrace(query, "Counting the answers") || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

QHash<int, ReportQueries::WordName> ReportQueries::WordNames() const
{
    QHash<int, WordName> names;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT pk_ID, question, topic FROM Questions")))
        return names;
    while (query.next())
        names.insert(query.value(0).toInt(), {query.value(1).toString(), query.value(2).toString()});
    return names;
}

bool ReportQueries::ForEachAnswer(int profileId, const std::function<bool(const Answer&)>& row, qint64 fromRow,
                                  qint64 toRow) const
{
    // In the order of the table itself (the order the taps were logged): no
    // index and no sort for a history of any length. Read through the C
    // interface: a million rows of seven values each.
    SqliteStatement query(m_db,
                          "SELECT answeredAt, localDay, wordId, gameId, isRight, firstTap, responseMs FROM AnswerLog "
                          "NOT INDEXED WHERE profileId = ? AND pk_ID >= ? AND pk_ID <= ? ORDER BY pk_ID",
                          "Reading the answer history");
    query.Bind(1, profileId);
    query.Bind(2, fromRow);
    query.Bind(3, toRow);
    // One object is refilled for each row, so a callback that keeps an answer after it returns
    // must copy it.
    Answer answer;
    SqliteStatement::Stepped stepped;
    while ((stepped = query.Step()) == SqliteStatement::Stepped::Row) {
        answer.timeMs = query.Int64(0);
        answer.day = query.Int(1);
        answer.wordId = query.Int(2);
        answer.gameId = query.Int64(3);
        answer.right = query.Int(4) != 0;
        answer.firstTap = query.Int(5) != 0;
        answer.responseMs = query.Int(6);
        if (!row(answer))
            return false;
    }
    // The loop also ends when a step fails; comparing with Done tells that apart from the end of
    // the rows.
    return stepped == SqliteStatement::Stepped::Done;
}

qint64 ReportQueries::LastRow() const
{
    QSqlQuery query(m_db);
    // On an empty table MAX gives NULL, which toLongLong below turns into 0.
    if (!query.exec(QStringLiteral("SELECT MAX(pk_ID) FROM AnswerLog")) || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

ReportData ReportQueries::GatherFrom(const QString& databasePath, int profileId, const QList<LevelName>& levels,
                                     int today, QThreadPool* pool)
{
    // The records and the chart on one connection, each level on one of its own.
    QFuture<ReportData> rest = QtConcurrent::run(pool, [=] {
        // A Qt SQL connection belongs to the thread that opened it, so the task opens its own here
        // instead of sharing one from the caller.
        ScopedConnection connection(databasePath, ScopedConnection::READ_ONLY);
        return ReportQueries(connection.Db()).Gather(profileId, {}, today);
    });
    QList<QFuture<ReportData::Level>> words;
    for (const LevelName& level : levels)
        words.append(QtConcurrent::run(pool, [=] {
            ScopedConnection connection(databasePath, ScopedConnection::READ_ONLY);
            return ReportData::Level{level.key, level.name,
                                     PracticeQueries(connection.Db()).LevelWords(profileId, level.key, today)};
        }));
    // result() blocks until its task is done. Waiting in list order keeps the levels in the order
    // asked for, whichever task finishes first.
    ReportData data = rest.result();
    for (QFuture<ReportData::Level>& level : words) {
        ReportData::Level l = level.result();
        if (!l.words.isEmpty())
            data.levels.append(std::move(l));
    }
    return data;
}
