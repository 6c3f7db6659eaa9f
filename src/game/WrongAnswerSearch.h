#pragma once
#include "data/AnswerInfo.h"
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>


// Chooses the wrong answers of a question page from the word database.
//
// It looks first at words that start with the right word's letter: same type
// in the same level, same type in other levels, nouns (or sentences) of any
// level, then any word at all, decoys included. A second call without a letter
// fills what is still missing. It never offers a word of the exclusion list
// again, in any letter case, nor a word that sounds like one of them.
class WrongAnswerSearch
{
public:
    // `levelKey` is the selected level: a level's key, the all-levels key or a
    // custom list's key (the `topic` of its words).
    WrongAnswerSearch(QSqlDatabase db, QString levelKey);

    // At most `count` answers, possibly fewer. `exclusion` holds the answers
    // already chosen, the right one included. Only quiz layout 0 (text
    // answers without sound) takes words from the database.
    QList<AnswerInfo> GetExtraWrongAnswers(int quizLayout, const QList<AnswerInfo>& exclusion, int count,
                                           const QString& grammaticalType,
                                           const QString& firstLetter = QString()) const;

    // The homophone table: word (lower case) -> group number.
    static const QHash<QString, int>& HomophoneGroupLookup();
    // Whether two words sound alike (both in one group); letter case is ignored.
    static bool AreHomophones(const QString& a, const QString& b);
    // The same word, or one that sounds the same.
    static bool IsSameOrSoundsAlike(const QString& a, const QString& b);

    // Queries run by the last search (for tests and the benchmark).
    int QueriesRun() const { return m_queriesRun; }

private:
    enum class TopicRule { SameLevel, OtherLevels, AnyLevel };
    // Runs one match: rows in random order meeting the conditions, at most
    // `limit`, filtered against `exclusion`; keeps the first `wanted`.
    QList<AnswerInfo> RunMatch(TopicRule topic, const QString* type, const QString& letterPattern, int limit,
                               int wanted, int quizLayout, const QList<AnswerInfo>& exclusion) const;
    // The candidate filter over one query's rows.
    static QList<AnswerInfo> GetSqlResultsAsArrayOfAnswers(QSqlQuery& query, int quizLayout,
                                                           const QList<AnswerInfo>& exclusion);

    QSqlDatabase m_db;
    QString m_levelKey;
    mutable int m_queriesRun = 0;
    mutable QHash<QString, QSqlQuery> m_prepared;
};
