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
//
// A lookup never sorts its whole candidate set: the words are kept in a fixed
// shuffled order (PICK_KEY, the row id scattered over 32 bits), indexed after
// the level, type and first letter, and a lookup reads a window of at most a
// few dozen candidates from a random point of that order, wrapping round at
// its end, then shuffles the window. Its cost is bounded however many words
// the database holds; a candidate set no larger than the window is read
// whole, and from a larger one every word can be picked, each about as often.
class WrongAnswerQueries
{
public:
    // Whose words: the level's own, every other level's, or any level's.
    enum class Levels { Same, Others, Any };

    // The shuffled order and the first letter as SQL expressions over
    // Questions; WordDatabase builds the lookups' indexes on them.
    static inline const QString PICK_KEY = QStringLiteral("((pk_ID * 2654435761) % 4294967296)");
    static inline const QString FIRST_LETTER = QStringLiteral("substr(question, 1, 1)");
    static constexpr qint64 PICK_KEY_RANGE = qint64(1) << 32;
    // The fewest candidates a lookup reads (it reads more for a larger limit).
    static constexpr int MIN_WINDOW = 64;
    // How many rows a lookup that passes some over may read, in windows.
    static constexpr int PASSED_OVER_FACTOR = 8;

    // `levelKey` is the `topic` the level rules compare with.
    WrongAnswerQueries(QSqlDatabase db, QString levelKey);

    // At most `limit` word texts in random order, of the `levels`, of type
    // `*type` (any type when null) and whose first letter is `firstLetter`'s
    // first character (any when empty; ASCII letter case ignored). Empty when
    // the database is closed or the statement fails. A rejected custom word
    // (type "bad_word") is never among them, whatever the type asked.
    QStringList RandomWords(Levels levels, const QString* type, const QString& firstLetter, int limit) const;

    // The statement of one lookup's shape (tests read its query plan).
    static QString StatementSql(Levels levels, bool byType, bool byLetter);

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
