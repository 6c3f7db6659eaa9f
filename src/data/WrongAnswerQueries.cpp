#include "data/WrongAnswerQueries.h"
#include "data/CustomWordQueries.h"
#include "platform/Tracer.h"
#include <QSqlError>

namespace {
// The LIKE pattern "<letter>%", with LIKE's own wildcards in the letter taken literally.
QString LetterPattern(const QString& letter)
{
    QString escaped = letter;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped + QLatin1Char('%');
}
}  // namespace

WrongAnswerQueries::WrongAnswerQueries(QSqlDatabase db, QString levelKey)
    : m_db(std::move(db)), m_levelKey(std::move(levelKey))
{
}

QStringList WrongAnswerQueries::RandomWords(Levels levels, const QString* type, const QString& firstLetter,
                                            int limit) const
{
    if (!m_db.isOpen())
        return {};
    const bool byType = type != nullptr;
    if (byType && *type == CustomWordQueries::BAD_WORD_TYPE)
        return {};
    const bool byLetter = !firstLetter.isEmpty();
    std::optional<QSqlQuery>& statement = m_statements[(int(levels) * 2 + int(byType)) * 2 + int(byLetter)];
    if (!statement) {
        QStringList conditions;
        if (levels == Levels::Same)
            conditions << QStringLiteral("topic = :topic");
        else if (levels == Levels::Others)
            conditions << QStringLiteral("topic <> :topic");
        if (byType)
            conditions << QStringLiteral("type = :type");
        if (byLetter)
            conditions << QStringLiteral("question LIKE :letterPattern ESCAPE '\\'");
        QString sql = QStringLiteral("SELECT question FROM Questions");
        if (!conditions.isEmpty())
            sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        sql += QStringLiteral(" ORDER BY RANDOM() LIMIT :limit");
        QSqlQuery fresh(m_db);
        fresh.setForwardOnly(true);
        if (!fresh.prepare(sql)) {
            SuperTracer::Log(QStringLiteral("Wrong-answer search: ") + fresh.lastError().text(), 100);
            return {};
        }
        statement = fresh;
    }
    QSqlQuery& query = *statement;
    if (levels != Levels::Any)
        query.bindValue(QStringLiteral(":topic"), m_levelKey);
    if (byType)
        query.bindValue(QStringLiteral(":type"), *type);
    if (byLetter)
        query.bindValue(QStringLiteral(":letterPattern"), LetterPattern(firstLetter));
    query.bindValue(QStringLiteral(":limit"), limit);
    ++m_statementsRun;
    if (!query.exec()) {
        SuperTracer::Log(QStringLiteral("Wrong-answer search: ") + query.lastError().text(), 100);
        return {};
    }
    QStringList words;
    while (query.next())
        words.append(query.value(0).toString());
    query.finish();  // ends the read at once, ready to run again
    // A word the editor rejected waits only for its purge: never offered. A
    // typed statement leaves it out by its type; an untyped one drops it by
    // its text here, which keeps that statement on the question index alone.
    if (!byType) {
        const QSet<QString>& rejected = RejectedWords();
        if (!rejected.isEmpty())
            words.removeIf([&rejected](const QString& word) { return rejected.contains(word); });
    }
    return words;
}

const QSet<QString>& WrongAnswerQueries::RejectedWords() const
{
    if (m_rejected)
        return *m_rejected;
    m_rejected.emplace();
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT question FROM Questions WHERE type = :type"));
    query.bindValue(QStringLiteral(":type"), CustomWordQueries::BAD_WORD_TYPE);
    ++m_statementsRun;
    if (!query.exec()) {
        SuperTracer::Log(QStringLiteral("Wrong-answer search: ") + query.lastError().text(), 100);
        return *m_rejected;
    }
    while (query.next())
        m_rejected->insert(query.value(0).toString());
    return *m_rejected;
}
