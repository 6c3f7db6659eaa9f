#include "data/WrongAnswerQueries.h"
#include "data/CustomWordQueries.h"
#include "platform/Random.h"
#include "platform/Tracer.h"
#include <QSqlError>
#include <algorithm>
#include <cmath>

namespace {
// The conditions of one half of a windowed lookup; `half` names its own
// placeholders (each half binds its own).
QString Conditions(WrongAnswerQueries::Levels levels, bool byType, bool byLetter, const QString& half)
{
    QStringList conditions;
    if (levels == WrongAnswerQueries::Levels::Same)
        conditions << QStringLiteral("topic = :topic") + half;
    if (byType)
        conditions << QStringLiteral("type = :type") + half;
    if (byLetter)
        conditions << WrongAnswerQueries::FIRST_LETTER + QStringLiteral(" = :letter") + half
                + QStringLiteral(" COLLATE NOCASE");
    return conditions.join(QStringLiteral(" AND "));
}

// Whether a shape has an index in the shuffled order: every one but a
// level's own words of any type, which the search never asks for (that one
// sorts the level's words, however few or many the database holds).
bool Windowed(WrongAnswerQueries::Levels levels, bool byType)
{
    return levels != WrongAnswerQueries::Levels::Same || byType;
}

void Shuffle(QStringList& words)
{
    for (qsizetype i = words.size() - 1; i > 0; --i) {
        const qsizetype j = std::min(i, qsizetype(Random::Uniform() * double(i + 1)));
        words.swapItemsAt(i, j);
    }
}
}  // namespace

WrongAnswerQueries::WrongAnswerQueries(QSqlDatabase db, QString levelKey)
    : m_db(std::move(db)), m_levelKey(std::move(levelKey))
{
}

QString WrongAnswerQueries::StatementSql(Levels levels, bool byType, bool byLetter)
{
    if (!Windowed(levels, byType)) {
        QString sql = QStringLiteral("SELECT question, topic FROM Questions WHERE ")
            + Conditions(levels, byType, byLetter, QStringLiteral("1"));
        return sql + QStringLiteral(" ORDER BY RANDOM() LIMIT :window1");
    }
    // From the random point to the end of the order, then from its start.
    auto half = [&](const QString& name, const QString& comparison) {
        QString where = Conditions(levels, byType, byLetter, name);
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        return QStringLiteral("SELECT question, topic FROM (SELECT question, topic FROM Questions WHERE ") + where
            + PICK_KEY + comparison + QStringLiteral(" :start") + name + QStringLiteral(" ORDER BY ") + PICK_KEY
            + QStringLiteral(" LIMIT :window") + name + QLatin1Char(')');
    };
    return half(QStringLiteral("1"), QStringLiteral(" >=")) + QStringLiteral(" UNION ALL ")
        + half(QStringLiteral("2"), QStringLiteral(" <"));
}

QStringList WrongAnswerQueries::RandomWords(Levels levels, const QString* type, const QString& firstLetter,
                                            int limit) const
{
    if (!m_db.isOpen() || limit <= 0)
        return {};
    const bool byType = type != nullptr;
    if (byType && *type == CustomWordQueries::BAD_WORD_TYPE)
        return {};
    const bool byLetter = !firstLetter.isEmpty();
    std::optional<QSqlQuery>& statement = m_statements[(int(levels) * 2 + int(byType)) * 2 + int(byLetter)];
    if (!statement) {
        QSqlQuery fresh(m_db);
        fresh.setForwardOnly(true);
        if (!fresh.prepare(StatementSql(levels, byType, byLetter))) {
            SuperTracer::Log(QStringLiteral("Wrong-answer search: ") + fresh.lastError().text(), 100);
            return {};
        }
        statement = fresh;
    }
    QSqlQuery& query = *statement;
    const int window = std::max(MIN_WINDOW, 4 * limit);
    // Rows passed over (another level's rule: the level's own words; an
    // untyped lookup: rejected words) are read as well, up to this many in all.
    const bool passesOver = levels == Levels::Others || !byType;
    const int readLimit = passesOver ? PASSED_OVER_FACTOR * window : window;
    const qint64 start = std::min(PICK_KEY_RANGE - 1, qint64(std::floor(Random::Uniform() * double(PICK_KEY_RANGE))));
    const bool windowed = Windowed(levels, byType);
    for (const QString& half : {QStringLiteral("1"), QStringLiteral("2")}) {
        if (half == QLatin1String("2") && !windowed)
            break;
        if (levels == Levels::Same)
            query.bindValue(QStringLiteral(":topic") + half, m_levelKey);
        if (byType)
            query.bindValue(QStringLiteral(":type") + half, *type);
        if (byLetter)
            query.bindValue(QStringLiteral(":letter") + half, firstLetter.left(1));
        if (windowed)
            query.bindValue(QStringLiteral(":start") + half, start);
        query.bindValue(QStringLiteral(":window") + half, readLimit);
    }
    ++m_statementsRun;
    if (!query.exec()) {
        SuperTracer::Log(QStringLiteral("Wrong-answer search: ") + query.lastError().text(), 100);
        return {};
    }
    // A word the editor rejected waits only for its purge: never offered. A
    // typed statement leaves it out by its type; an untyped one drops it by
    // its text here, which keeps that statement on its index alone.
    const QSet<QString>* rejected = byType ? nullptr : &RejectedWords();
    QStringList words;
    for (int read = 0; words.size() < window && read < readLimit && query.next(); ++read) {
        // Other levels: the window is read in the type's and letter's order
        // and the level's own words are passed over here, so the read stays
        // bounded however many of them there are (a level holding nearly all
        // of a type's words may then offer fewer than it could).
        if (levels == Levels::Others) {
            const QVariant topic = query.value(1);
            if (topic.isNull() || topic.toString() == m_levelKey)
                continue;
        }
        const QString word = query.value(0).toString();
        if (rejected && rejected->contains(word))
            continue;
        words.append(word);
    }
    query.finish();  // ends the read at once, ready to run again
    Shuffle(words);
    if (words.size() > limit)
        words.resize(limit);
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
