#pragma once
#include "data/WordStateRule.h"
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <optional>

class DataEvents;
class SqliteStatement;
class StatementCache;

// Every judged tap, kept per child with its time (table AnswerLog): the
// word, the wall-clock time and its local day, the game, right or wrong,
// first tap of its question or not, and the response time. Beside the facts
// each row keeps the word's standing after it (WordStateRule::Step over the
// previous row's standing), so that a word's state is one row away however
// long its history; WordStateRule::Fold over the facts gives the same.
// Each insert also keeps the child's derived word states in step
// (WordStateStore, by triggers in the same statement).
// The right/wrong counts of Questions are not touched.
class AnswerLog
{
public:
    static inline const QString TABLE = QStringLiteral("AnswerLog");

    // The statements that create the table and its indexes when missing.
    static QStringList SchemaStatements();
    // The local calendar day of a time, days since 1970-01-01.
    static int LocalDay(const QDateTime& time);

    struct Tap
    {
        int wordId = 0;
        qint64 gameId = 0;  // the game's start, wall-clock ms
        QDateTime time;     // when the child tapped
        bool right = false;
        bool firstTap = true;
        int responseMs = 0;
    };
    struct Logged
    {
        WordStanding before;
        WordStanding after;
        bool BecameKnown() const { return after.known && !before.known; }
    };

    // With `statements` the statements of each tap are prepared once on the
    // connection and kept there.
    explicit AnswerLog(QSqlDatabase db, DataEvents* events = nullptr, StatementCache* statements = nullptr)
        : m_db(std::move(db)), m_events(events), m_statements(statements)
    {
    }

    // Stores one tap of the child; the word's standing before and after it,
    // or none when the write failed (nothing is stored then).
    std::optional<Logged> Log(int profileId, const Tap& tap) const;
    // The word's standing for the child now (nothing asked on failure).
    WordStanding StandingOf(int profileId, int wordId) const;
    // The word's answers by the child, oldest first.
    QList<AnswerFact> HistoryOf(int profileId, int wordId) const;
    // Whether the child has logged any tap; false when the read fails.
    bool AnyAnswers(int profileId) const;
    // How many taps the child has logged.
    int Count(int profileId) const;

private:
    // The statement through SQLite's C interface, kept in the cache when
    // there is one, otherwise made in `own`.
    SqliteStatement& Native(const char* sql, const char* what, std::optional<SqliteStatement>& own) const;
    // The word's standing; none when the read failed.
    std::optional<WordStanding> ReadStanding(int profileId, int wordId) const;

    QSqlDatabase m_db;
    DataEvents* m_events = nullptr;
    StatementCache* m_statements = nullptr;
};
