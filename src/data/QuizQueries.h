#pragma once
#include "data/PageVirtualXMLdata.h"
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class DataEvents;

// The queries that build a game and record its results, over the app's one
// connection. Reads that fail give their default (no pages, 0, false); writes
// answer whether they really happened.
class QuizQueries
{
public:
    struct GameSelection
    {
        QList<PageVirtualXMLdata> pages;
        QList<int> wordIDs;  // the pages' word IDs, in the same order
    };

    // `events`, when given, hears of every change these queries commit.
    explicit QuizQueries(QSqlDatabase db, DataEvents* events = nullptr) : m_db(std::move(db)), m_events(events) {}

    // The level's words that have a sound, decoys left out, lowest score first,
    // at most `nQuestions`. The all-levels key takes every built-in level and
    // no custom list. Question and answer come crosswise from the row's answer
    // and question columns.
    GameSelection SelectGameWords(const QString& levelKey, int nQuestions) const;

    // Stores a finished game under the level's results-log name.
    bool SaveQuizResult(const QDateTime& time, int nRight, int nWrong, const QString& levelName) const;
    // Adds 1 to the word's right or wrong count; false when it failed or no
    // word has that ID.
    bool RecordAnswer(int wordID, bool right) const;
    // Resets the counts of every word; the level key is not used (all levels are reset).
    bool DeleteWordStats(const QString& levelKey) const;
    bool DeleteQuizResults() const;
    // Words stored under the key; every stored word for the all-levels key.
    int GetNumberOfWordsForTopic(const QString& levelKey) const;
    // The distinct playable word texts among the first `limit` stored words
    // (the packaged ones come first).
    QStringList WordTexts(int limit) const;
    // Whether the results log holds a finished game; false when the read fails.
    bool OneRowFound() const;
    // Whether any word of any level is a problem word (score below 0); false
    // when the read fails.
    bool AnyProblemWords() const;
    // Sets the counts of the first stored word, decoys left out, written
    // exactly `question`; false when it failed or no word is written so.
    // (Scene set-ups: a game only ever adds 1, see RecordAnswer.)
    bool SetWordCounts(const QString& question, int nRight, int nWrong) const;

    // Game accuracy in the app: 100 * right / (right + wrong) rounded up; 0 without answers.
    static int CalculateScore(int nRight, int nWrong);
    // " (<alias>.nRightAnswers - 2*<alias>.nWrongAnswers) AS score "
    static QString GetQuestionScoreSQL(const QString& alias);
    // The results log's accuracy: the same percentage, rounded up as the game shows it.
    static QString GetQuizResultAccuracySQL();
    // The problem words (score below 0), worst first, at most `limit` rows, over
    // every level: question, answer, nRightAnswers, nWrongAnswers, score.
    static QString GetProblemWordSQL(int limit);

private:
    QSqlDatabase m_db;
    DataEvents* m_events = nullptr;
};
