#pragma once
#include "data/AnswerInfo.h"
#include "data/WrongAnswerQueries.h"
#include <QHash>
#include <QList>
#include <QSqlDatabase>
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
    using Levels = WrongAnswerQueries::Levels;
    // Runs one match: words in random order meeting the conditions, at most
    // `limit`, filtered against `exclusion`; keeps the first `wanted`.
    QList<AnswerInfo> RunMatch(Levels levels, const QString* type, const QString& firstLetter, int limit,
                               int wanted, int quizLayout, const QList<AnswerInfo>& exclusion) const;
    // The candidate filter over one match's words.
    static QList<AnswerInfo> AcceptedAnswers(const QStringList& words, int quizLayout,
                                             const QList<AnswerInfo>& exclusion);

    WrongAnswerQueries m_queries;
    mutable int m_queriesRun = 0;
};
