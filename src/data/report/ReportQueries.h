#pragma once
#include "data/report/ReportData.h"
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <functional>
#include <limits>

class QThreadPool;

// The reads behind a child's progress report, on any connection (a worker
// opens its own). States come from PracticeQueries and WordStateRule, the
// records from RecordsQueries; a failing read leaves its part empty.
class ReportQueries
{
public:
    static constexpr int PROBLEM_WORDS = 30;
    static constexpr int RESULTS = 30;

    struct LevelName
    {
        QString key;
        QString name;
    };
    // One logged tap as the answer history lists it.
    struct Answer
    {
        qint64 timeMs = 0;  // wall-clock ms since the epoch
        int day = 0;        // local day, days since 1970-01-01
        int wordId = 0;
        qint64 gameId = 0;
        bool right = false;
        bool firstTap = true;
        int responseMs = 0;
    };

    explicit ReportQueries(QSqlDatabase db) : m_db(std::move(db)) {}

    // The report's rows for the child on `today`: the given levels' words
    // (levels without words are left out), the chart of every grade level,
    // the problem words, the results and the child's first day.
    ReportData Gather(int profileId, const QList<LevelName>& levels, int today) const;
    // The same on connections of their own to the database file, the levels
    // read side by side on the worker threads of `pool`.
    static ReportData GatherFrom(const QString& databasePath, int profileId, const QList<LevelName>& levels,
                                 int today, QThreadPool* pool);
    // The child's first answer day; -1 without answers or when the read fails.
    int FirstDay(int profileId) const;
    // How many taps the child has logged (-1 when the read fails).
    qint64 AnswerCount(int profileId) const;
    struct WordName
    {
        QString text;
        QString levelKey;
    };
    // Every word's text and level, by ID (the history names its words by ID).
    QHash<int, WordName> WordNames() const;
    // Every logged tap of the child, oldest first; `row` returns false to
    // stop. False when the read failed or was stopped.
    // Only the rows from `fromRow` to `toRow` (AnswerLog row IDs) when given.
    bool ForEachAnswer(int profileId, const std::function<bool(const Answer&)>& row, qint64 fromRow = 0,
                       qint64 toRow = std::numeric_limits<qint64>::max()) const;
    // The last AnswerLog row ID of every child (0 when empty or unreadable).
    qint64 LastRow() const;

private:
    QSqlDatabase m_db;
};
