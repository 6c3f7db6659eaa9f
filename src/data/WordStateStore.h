#pragma once
#include "data/WordStateRule.h"
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

// Each child's word states, derived from AnswerLog and kept in step with it,
// so that Smart practice, the word wall and the progress chart read a few
// rows instead of folding histories:
//
//   WordState   one row per child and answered word: its standing (as the
//               word's latest AnswerLog row has it), the level, the latest
//               row, and a ring of its latest right first-tap times (for the
//               median). Indexed by (child, level, known, due day) and by
//               (child, level, known, latest row), the orders Smart
//               practice takes each kind in.
//   ChartKnown  per child, level and day: how many of the level's words
//               became known that day, less those that stopped being known
//               (a word's change counts on its standing's last day, which
//               never goes back). The chart sums a level's rows.
//   ChartGames  per child and day: the games played.
//
// Triggers on AnswerLog's inserts keep all three in step in the statement
// that logs the answer, whoever writes it (the standing columns must be the
// rule's, as AnswerLog::Log writes them). Triggers on Questions take a word's
// changes off the chart when the word is deleted or rejected and put them
// back when it is accepted again. Whatever clears or writes the log in bulk
// calls Rebuild for the child, which folds the log again with the rule.
class WordStateStore
{
public:
    // The ring of times behind a tile's median (PracticeQueries::RECENT_TIMES).
    static constexpr int RECENT_TIMES = 9;

    // The tables derived from the log.
    static QStringList DerivedTables() { return {QStringLiteral("WordState"), QStringLiteral("ChartKnown"), QStringLiteral("ChartGames")}; }
    // The statements that create the tables, their indexes and triggers when missing.
    static QStringList SchemaStatements();
    // The same tables as temporary ones, without triggers, for a file opened
    // for reading only (nothing is logged there).
    static QStringList TemporarySchemaStatements();
    // The columns of a WordState row `alias` from which StandingAt reads.
    static QString StandingColumns(const QString& alias);
    // The standing read from `first` on (nothing asked when the row is missing).
    static WordStanding StandingAt(const QSqlQuery& query, int first);
    // The ring's columns of `alias`, and the median of the times read from `first` on (-1: none).
    static QString TimeColumns(const QString& alias);
    static int MedianAt(const QSqlQuery& query, int first);

    explicit WordStateStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // The statement that reads a word's standing, the child and the word bound in that order.
    static QString StandingSql();
    // The word's standing for the child now (nothing asked when none or on failure).
    WordStanding StandingOf(int profileId, int wordId) const;
    // Derives the child's rows again from the child's AnswerLog rows, oldest
    // first, with WordStateRule; the standing columns of the log rows are
    // set to the rule's as well, so a log written in bulk (an import) may
    // leave them at nought. A child without answers is left with no rows.
    // Runs in the caller's transaction when one is open, otherwise in one
    // of its own. False when a statement failed (its own transaction is
    // then rolled back).
    bool Rebuild(int profileId) const;
    // Rebuild for every child that has answers or derived rows.
    bool RebuildAll() const;

private:
    bool RebuildRows(int profileId) const;

    QSqlDatabase m_db;
};
