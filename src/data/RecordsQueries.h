#pragma once
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The two progress records a parent reads, of one profile (Profiles.pk_ID):
// the words the child gets wrong most, and the log of finished games. Reads
// only; a failing query gives no rows.
class RecordsQueries
{
public:
    struct ProblemWord
    {
        QString question;
        QString answer;
        int nRight = 0;
        int nWrong = 0;
        int score = 0;  // right - 2 x wrong, below 0
    };
    struct Result
    {
        QDateTime time;  // when the game finished, local time
        QString topic;   // the level's results-log name
        int nRight = 0;
        int nWrong = 0;
        int accuracy = 0;  // whole percent, rounded up as the game shows it; 0 without answers
    };

    explicit RecordsQueries(QSqlDatabase db) : m_db(std::move(db)) {}

    // The profile's problem words of every level and list, worst first, at most `limit`.
    QList<ProblemWord> SelectProblemWords(int profileId, int limit) const;
    // The profile's newest finished games first, at most `limit`.
    QList<Result> SelectRecentResults(int profileId, int limit) const;

    // The accuracy band of a result: "color1" (poor) to "color5" (excellent),
    // accuracy / 20 rounded half up, at least 1.
    static QString GetRowColor(int accuracy);

private:
    QSqlDatabase m_db;
};
