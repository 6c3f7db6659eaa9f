#include "data/AnswerLog.h"
#include "data/DataEvents.h"
#include "data/StatementCache.h"
#include "data/WordStateStore.h"
#include "platform/Tracer.h"
#include <QSqlError>
#include <QSqlQuery>

namespace {
const QDate EPOCH_DAY(1970, 1, 1);
}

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

int AnswerLog::LocalDay(const QDateTime& time) { return int(EPOCH_DAY.daysTo(time.toLocalTime().date())); }

QSqlQuery AnswerLog::Statement(const QString& sql) const
{
    if (m_statements)
        return m_statements->Get(m_db, sql);
    QSqlQuery query(m_db);
    query.prepare(sql);
    return query;
}

WordStanding AnswerLog::StandingOf(int profileId, int wordId) const
{
    if (!m_db.isOpen())
        return {};
    QSqlQuery query = Statement(WordStateStore::StandingSql());
    query.bindValue(0, profileId);
    query.bindValue(1, wordId);
    const WordStanding standing = query.exec() && query.next() ? WordStateStore::StandingAt(query, 0) : WordStanding();
    query.finish();
    return standing;
}

std::optional<AnswerLog::Logged> AnswerLog::Log(int profileId, const Tap& tap) const
{
    if (!m_db.isOpen())
        return std::nullopt;
    Logged logged;
    logged.before = StandingOf(profileId, tap.wordId);
    const int day = LocalDay(tap.time);
    logged.after = WordStateRule::Step(logged.before, {day, tap.right, tap.firstTap, tap.responseMs});

    QSqlQuery query = Statement(QStringLiteral(
        "INSERT INTO AnswerLog (profileId, wordId, answeredAt, localDay, gameId, isRight, firstTap, responseMs, "
        "asked, known, daysCounted, lastDay, reviewStep, dueDay) VALUES (:profileId, :wordId, :answeredAt, "
        ":localDay, :gameId, :isRight, :firstTap, :responseMs, :asked, :known, :daysCounted, :lastDay, "
        ":reviewStep, :dueDay)"));
    query.bindValue(QStringLiteral(":profileId"), profileId);
    query.bindValue(QStringLiteral(":wordId"), tap.wordId);
    query.bindValue(QStringLiteral(":answeredAt"), tap.time.toMSecsSinceEpoch());
    query.bindValue(QStringLiteral(":localDay"), day);
    query.bindValue(QStringLiteral(":gameId"), tap.gameId);
    query.bindValue(QStringLiteral(":isRight"), tap.right ? 1 : 0);
    query.bindValue(QStringLiteral(":firstTap"), tap.firstTap ? 1 : 0);
    query.bindValue(QStringLiteral(":responseMs"), std::max(0, tap.responseMs));
    const WordStanding& s = logged.after;
    query.bindValue(QStringLiteral(":asked"), s.asked ? 1 : 0);
    query.bindValue(QStringLiteral(":known"), s.known ? 1 : 0);
    query.bindValue(QStringLiteral(":daysCounted"), s.daysCounted);
    query.bindValue(QStringLiteral(":lastDay"), s.lastDay);
    query.bindValue(QStringLiteral(":reviewStep"), s.reviewStep);
    query.bindValue(QStringLiteral(":dueDay"), s.dueDay);
    if (!query.exec()) {
        SuperTracer::Log(QStringLiteral("Logging an answer failed: ") + query.lastError().text(), 100);
        return std::nullopt;
    }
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
    query.prepare(QStringLiteral("SELECT 1 FROM AnswerLog WHERE profileId = :profileId LIMIT 1"));
    query.bindValue(QStringLiteral(":profileId"), profileId);
    return query.exec() && query.next();
}
