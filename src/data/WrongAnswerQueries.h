#pragma once
#include <QSqlDatabase>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The word lookups of the wrong-answer search: word texts in random order,
// chosen by level, type and first letter. A game start runs a few distinct
// statements many times, so each is prepared once per object, the first time
// it is asked for.
class WrongAnswerQueries
{
public:
    // Whose words: the level's own, every other level's, or any level's.
    enum class Levels { Same, Others, Any };

    // `levelKey` is the `topic` the level rules compare with.
    WrongAnswerQueries(QSqlDatabase db, QString levelKey);

    // At most `limit` word texts in random order, of the `levels`, of type
    // `*type` (any type when null) and starting with `firstLetter` (any when
    // empty; ASCII letter case ignored, '%' and '_' taken literally). Empty
    // when the database is closed or the statement fails. A rejected custom
    // word (type "bad_word") is never among them, whatever the type asked.
    QStringList RandomWords(Levels levels, const QString* type, const QString& firstLetter, int limit) const;

    // Statements this object has run so far (for tests and the benchmark).
    int StatementsRun() const { return m_statementsRun; }

private:
    // The texts of the rejected custom words, read once per object.
    const QSet<QString>& RejectedWords() const;

    QSqlDatabase m_db;
    QString m_levelKey;
    // One statement for each level rule, with or without a type, with or
    // without a letter; none until first asked for.
    static constexpr int STATEMENT_KINDS = 3 * 2 * 2;
    mutable std::array<std::optional<QSqlQuery>, STATEMENT_KINDS> m_statements;
    mutable int m_statementsRun = 0;
    mutable std::optional<QSet<QString>> m_rejected;
};
