#include "game/WrongAnswerSearch.h"
#include "data/PageVirtualXMLdata.h"
#include "platform/Tracer.h"
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Words a child cannot tell apart by ear; each group is one number.
const QList<QStringList> HOMOPHONE_GROUPS = {
    {"by", "buy"},
    {"for", "four"},
    {"to", "too", "two"},
    {"there", "their"},
    {"right", "write"},
    {"no", "know"},
    {"ate", "eight"},
};

QString Key(const QString& word) { return word.toCaseFolded(); }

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

WrongAnswerSearch::WrongAnswerSearch(QSqlDatabase db, QString levelKey)
    : m_db(std::move(db)), m_levelKey(std::move(levelKey))
{
}

const QHash<QString, int>& WrongAnswerSearch::HomophoneGroupLookup()
{
    static const QHash<QString, int> lookup = [] {
        QHash<QString, int> table;
        for (int group = 0; group < HOMOPHONE_GROUPS.size(); ++group)
            for (const QString& word : HOMOPHONE_GROUPS.at(group))
                table.insert(word, group + 1);
        return table;
    }();
    return lookup;
}

bool WrongAnswerSearch::AreHomophones(const QString& a, const QString& b)
{
    const QHash<QString, int>& table = HomophoneGroupLookup();
    const int groupA = table.value(Key(a), 0);
    return groupA != 0 && groupA == table.value(Key(b), 0);
}

bool WrongAnswerSearch::IsSameOrSoundsAlike(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0 || AreHomophones(a, b);
}

QList<AnswerInfo> WrongAnswerSearch::GetExtraWrongAnswers(int quizLayout, const QList<AnswerInfo>& exclusion,
                                                          int count, const QString& grammaticalType,
                                                          const QString& firstLetter) const
{
    m_queriesRun = 0;
    QList<AnswerInfo> found;
    if (count <= 0)
        return found;
    const QString pattern = firstLetter.isEmpty() ? QString() : LetterPattern(firstLetter);
    QList<AnswerInfo> excluded = exclusion;
    auto missing = [&] { return count - int(found.size()); };
    auto take = [&](const QList<AnswerInfo>& answers) {
        found += answers;
        excluded += answers;
    };

    // 1: same type, same level.
    take(RunMatch(TopicRule::SameLevel, &grammaticalType, pattern, 2 * count, count, quizLayout, excluded));
    if (missing() <= 0)
        return found;
    // 2: same type, other levels.
    take(RunMatch(TopicRule::OtherLevels, &grammaticalType, pattern, 2 * missing(), missing(), quizLayout, excluded));
    if (missing() <= 0)
        return found;
    // 3: nouns (sentences for sentence and question pages) of any level.
    const QString fallbackType =
        grammaticalType.contains(QLatin1String("sent.")) || grammaticalType.contains(QLatin1String("quest."))
        ? QStringLiteral("sent.")
        : QStringLiteral("n");
    take(RunMatch(TopicRule::AnyLevel, &fallbackType, pattern, 10 * missing(), missing(), quizLayout, excluded));
    if (missing() <= 0)
        return found;
    // 4: with a letter only, any word that starts with it, decoys included.
    if (!pattern.isEmpty())
        take(RunMatch(TopicRule::AnyLevel, nullptr, pattern, 2 * count, missing(), quizLayout, excluded));
    return found;
}

QList<AnswerInfo> WrongAnswerSearch::RunMatch(TopicRule topic, const QString* type, const QString& letterPattern,
                                              int limit, int wanted, int quizLayout,
                                              const QList<AnswerInfo>& exclusion) const
{
    if (!m_db.isOpen())
        return {};
    QStringList conditions;
    if (topic == TopicRule::SameLevel)
        conditions << QStringLiteral("topic = :topic");
    else if (topic == TopicRule::OtherLevels)
        conditions << QStringLiteral("topic <> :topic");
    if (type)
        conditions << QStringLiteral("type = :type");
    if (!letterPattern.isEmpty())
        conditions << QStringLiteral("question LIKE :letterPattern ESCAPE '\\'");
    QString sql = QStringLiteral("SELECT question FROM Questions");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY RANDOM() LIMIT :limit");

    // A game start runs a few distinct statements many times: each is
    // prepared once per search object.
    auto prepared = m_prepared.find(sql);
    if (prepared == m_prepared.end()) {
        QSqlQuery fresh(m_db);
        fresh.setForwardOnly(true);
        if (!fresh.prepare(sql)) {
            SuperTracer::Log(QStringLiteral("Wrong-answer search: ") + fresh.lastError().text(), 100);
            return {};
        }
        prepared = m_prepared.insert(sql, fresh);
    }
    QSqlQuery& query = *prepared;
    if (topic != TopicRule::AnyLevel)
        query.bindValue(QStringLiteral(":topic"), m_levelKey);
    if (type)
        query.bindValue(QStringLiteral(":type"), *type);
    if (!letterPattern.isEmpty())
        query.bindValue(QStringLiteral(":letterPattern"), letterPattern);
    query.bindValue(QStringLiteral(":limit"), limit);
    ++m_queriesRun;
    if (!query.exec()) {
        SuperTracer::Log(QStringLiteral("Wrong-answer search: ") + query.lastError().text(), 100);
        return {};
    }
    QList<AnswerInfo> accepted = GetSqlResultsAsArrayOfAnswers(query, quizLayout, exclusion);
    query.finish();  // ends the read at once, ready to run again
    if (accepted.size() > wanted)
        accepted.resize(wanted);
    return accepted;
}

QList<AnswerInfo> WrongAnswerSearch::GetSqlResultsAsArrayOfAnswers(QSqlQuery& query, int quizLayout,
                                                                   const QList<AnswerInfo>& exclusion)
{
    QList<AnswerInfo> accepted;
    if (quizLayout != PageVirtualXMLdata::QUIZ_LAYOUT_MC_QTS_AT)
        return accepted;
    auto clashes = [](const QString& text, const QList<AnswerInfo>& answers) {
        for (const AnswerInfo& answer : answers)
            if (IsSameOrSoundsAlike(text, answer.m_text))
                return true;
        return false;
    };
    while (query.next()) {
        const QString text = query.value(0).toString();
        if (text.isEmpty() || clashes(text, exclusion) || clashes(text, accepted))
            continue;
        accepted.append(AnswerInfo(text, QString()));
    }
    return accepted;
}
