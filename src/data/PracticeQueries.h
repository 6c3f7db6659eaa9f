#pragma once
#include "data/QuizQueries.h"
#include "data/WordStateRule.h"
#include <QList>
#include <QSqlDatabase>
#include <QString>

// What a child's answer log tells, level by level: Smart practice's choice
// of words, the word wall's tiles and the progress chart's days. Each word's
// standing and the chart's days are read from the rows WordStateStore derives
// from the log; the states come from WordStateRule.
// A failing read gives no rows.
class PracticeQueries
{
public:
    // Smart practice: the share of a game given to known words.
    static constexpr double KNOWN_SHARE = 0.7;
    // A tile's time: the median of the child's latest quick-or-slow right first taps.
    static constexpr int RECENT_TIMES = 9;
    static constexpr int CHART_DAYS = 30;

    struct WordTile
    {
        int wordId = 0;
        QString text;
        QString soundFile;
        WordStanding standing;
        WordStateRule::State state = WordStateRule::State::New;
        int medianMs = -1;  // -1: never answered right on a first tap
    };
    struct ProgressDay
    {
        int day = 0;    // local day, days since 1970-01-01
        int known = 0;  // the level's words known (due ones too) at the end of the day
        int games = 0;  // the child's games that day, every level
    };
    // The picks of each kind for a game of `n` (word IDs in their order of preference).
    struct Candidates
    {
        QList<int> due, known, learning, fresh;
    };

    explicit PracticeQueries(QSqlDatabase db) : m_db(std::move(db)) {}

    // Smart practice for the child: about 70 % known words (due ones first),
    // the rest words being learnt (learning before new), filled from the next
    // kind when a kind runs short; in random order.
    QuizQueries::GameSelection SelectSmartGameWords(int profileId, const QString& levelKey, int nQuestions,
                                                    int today) const;
    // The mix itself: which IDs a game of `n` takes from the candidates.
    static QList<int> ComposeSmartGame(const Candidates& candidates, int n);

    // Every playable word of the level with the child's state on `today`, in
    // the level's order.
    QList<WordTile> LevelWords(int profileId, const QString& levelKey, int today) const;
    // The last CHART_DAYS days up to `today`, oldest first: the level's known
    // words at each day's end and the child's games.
    QList<ProgressDay> ProgressDays(int profileId, const QString& levelKey, int today) const;

private:
    QSqlDatabase m_db;
};
