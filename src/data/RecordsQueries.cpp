/*
 * Runs the two record reads on the given connection and copies each row into a plain struct by
 * column position, so the order of the selected columns and of the struct's fields must stay in
 * step. The problem-word query and the accuracy expression come from QuizQueries, so a change
 * there shows up in these records too.
 */
#include "data/RecordsQueries.h"
#include "data/QuizQueries.h"
#include "data/WordDatabase.h"
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

QList<RecordsQueries::ProblemWord> RecordsQueries::SelectProblemWords(int profileId, int limit) const
{
    QList<ProblemWord> rows;
    if (!m_db.isOpen())
        return rows;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QuizQueries::GetProblemWordSQL(limit));
    query.bindValue(QStringLiteral(":profile"), profileId);
    if (!query.exec())
        return rows;
    while (query.next())
        rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toInt(),
                     query.value(3).toInt(), query.value(4).toInt()});
    return rows;
}

QList<RecordsQueries::Result> RecordsQueries::SelectRecentResults(int profileId, int limit) const
{
    QList<Result> rows;
    if (!m_db.isOpen())
        return rows;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT created_ts, topic, nRightAnswers, nWrongAnswers,")
                  + QuizQueries::GetQuizResultAccuracySQL()
                  + QStringLiteral("FROM QuizResults WHERE fk_profile = :profile ORDER BY created_ts DESC LIMIT :limit"));
    query.bindValue(QStringLiteral(":profile"), profileId);
    // SQLite reads a negative LIMIT as no limit at all; raised to 0, it gives no rows.
    query.bindValue(QStringLiteral(":limit"), std::max(0, limit));
    if (!query.exec())
        return rows;
    while (query.next())
        rows.append({WordDatabase::ParseTimestamp(query.value(0)), query.value(1).toString(), query.value(2).toInt(),
                     query.value(3).toInt(), query.value(4).toInt()});
    return rows;
}

// 89 / 20 + 0.5 = 4.95 gives band 4, and 90 / 20 + 0.5 = 5 gives band 5; an accuracy of 0 comes
// out as band 0 and is lifted to 1.
QString RecordsQueries::GetRowColor(int accuracy)
{
    // Halves round up: 50 / 20 = 2.5 gives band 3.
    const int k = std::max(1, int(std::floor(accuracy / 20.0 + 0.5)));
    return QStringLiteral("color") + QString::number(k);
}
