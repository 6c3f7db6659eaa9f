#pragma once
#include "data/report/ReportData.h"
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <functional>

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
        QString word;
        QString levelKey;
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
    // The child's first answer day; -1 without answers or when the read fails.
    int FirstDay(int profileId) const;
    // How many taps the child has logged (-1 when the read fails).
    qint64 AnswerCount(int profileId) const;
    // Every logged tap of the child, oldest first; `row` returns false to
    // stop. False when the read failed or was stopped.
    bool ForEachAnswer(int profileId, const std::function<bool(const Answer&)>& row) const;

private:
    QSqlDatabase m_db;
};
