#include "data/report/ReportQueries.h"
#include "data/LevelData.h"
#include "platform/Tracer.h"
#include <QSqlError>
#include <QSqlQuery>

namespace {
bool Exec(QSqlQuery& query, const char* what)
{
    if (query.exec())
        return true;
    SuperTracer::Log(QString::fromLatin1(what) + QStringLiteral(" failed: ") + query.lastError().text(), 100);
    return false;
}
}  // namespace

ReportData ReportQueries::Gather(int profileId, const QList<LevelName>& levels, int today) const
{
    ReportData data;
    data.today = today;
    data.firstDay = FirstDay(profileId);
    const PracticeQueries practice(m_db);
    for (const LevelName& level : levels) {
        ReportData::Level l{level.key, level.name, practice.LevelWords(profileId, level.key, today)};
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
    if (!Exec(query, "Reading the first day") || !query.next() || query.value(0).isNull())
        return -1;
    return query.value(0).toInt();
}

qint64 ReportQueries::AnswerCount(int profileId) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM AnswerLog WHERE profileId = :profileId"));
    query.bindValue(QStringLiteral(":profileId"), profileId);
    if (!Exec(query, "Counting the answers") || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

bool ReportQueries::ForEachAnswer(int profileId, const std::function<bool(const Answer&)>& row) const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT a.answeredAt, a.localDay, q.question, q.topic, a.gameId, a.isRight, a.firstTap, a.responseMs "
        "FROM AnswerLog a LEFT JOIN Questions q ON q.pk_ID = a.wordId WHERE a.profileId = :profileId "
        "ORDER BY a.pk_ID"));
    query.bindValue(QStringLiteral(":profileId"), profileId);
    if (!Exec(query, "Reading the answer history"))
        return false;
    Answer answer;
    while (query.next()) {
        answer.timeMs = query.value(0).toLongLong();
        answer.day = query.value(1).toInt();
        answer.word = query.value(2).toString();
        answer.levelKey = query.value(3).toString();
        answer.gameId = query.value(4).toLongLong();
        answer.right = query.value(5).toInt() != 0;
        answer.firstTap = query.value(6).toInt() != 0;
        answer.responseMs = query.value(7).toInt();
        if (!row(answer))
            return false;
    }
    return query.lastError().type() == QSqlError::NoError;
}
