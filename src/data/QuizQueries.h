#pragma once
#include "data/PageVirtualXMLdata.h"
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class DataEvents;

// The queries that build a game and record its results, over the app's one
// connection. Counts and results are a profile's own: those queries take the
// profile's id (Profiles.pk_ID). Reads that fail give their default (no
// pages, 0, false); writes answer whether they really happened.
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

    // The level's words that have a sound, decoys left out, lowest score of
    // the profile first (a word it never answered scores 0), at most
    // `nQuestions`. The all-levels key takes every built-in level and no
    // custom list. Words of one score come in the order of the index that
    // serves them (for words never answered, the level's word order). Question
    // and answer come crosswise from the row's answer and question columns.
    GameSelection SelectGameWords(int profileId, const QString& levelKey, int nQuestions) const;

    // Stores the profile's finished game under the level's results-log name;
    // false when it failed or no profile has that id.
    bool SaveQuizResult(int profileId, const QDateTime& time, int nRight, int nWrong, const QString& levelName) const;
    // Adds 1 to the profile's right or wrong count of the word; false when it
    // failed or no word or profile has that ID.
    bool RecordAnswer(int profileId, int wordID, bool right) const;
    // Resets the profile's counts of every word, custom lists included, and
    // clears its answer log, in one transaction.
    bool DeleteWordStats(int profileId) const;
    bool DeleteQuizResults(int profileId) const;
    // Words stored under the key; every stored word for the all-levels key.
    // With `upTo` >= 0 the count stops there (at most `upTo`): what a caller
    // compares with a game's length reads no more of a big list than that.
    int GetNumberOfWordsForTopic(const QString& levelKey, int upTo = -1) const;
    // The distinct playable word texts among the first `limit` stored words
    // (the packaged ones come first).
    QStringList WordTexts(int limit) const;
    // Whether the profile's results log holds a finished game; false when the read fails.
    bool OneRowFound(int profileId) const;
    // Whether any word of any level is a problem word of the profile (score
    // below 0); false when the read fails.
    bool AnyProblemWords(int profileId) const;
    // Sets the profile's counts of the first stored word, decoys left out,
    // written exactly `question`; false when it failed or no word is written
    // so. (Scene set-ups: a game only ever adds 1, see RecordAnswer.)
    bool SetWordCounts(int profileId, const QString& question, int nRight, int nWrong) const;

    // The game selection reads the level's words by score in three parts,
    // each lowest first, at most :limit rows (:profile, :topic unless
    // `allLevels`, :decoy, :badWord bound): pk_ID, question, answer, type,
    // fileName.
    enum class ScoreRange { Below0, At0, Above0 };
    static QString GameSelectionSQL(bool allLevels, ScoreRange range);

    // Game accuracy in the app: 100 * right / (right + wrong) rounded up; 0 without answers.
    static int CalculateScore(int nRight, int nWrong);
    // " (<alias>.nRightAnswers - 2*<alias>.nWrongAnswers) AS score "
    static QString GetQuestionScoreSQL(const QString& alias);
    // The results log's accuracy: the same percentage, rounded up as the game shows it.
    static QString GetQuizResultAccuracySQL();
    // The problem words of the profile bound to ":profile" (score below 0),
    // worst first, at most `limit` rows, over every level: question, answer,
    // nRightAnswers, nWrongAnswers, score.
    static QString GetProblemWordSQL(int limit);

private:
    QSqlDatabase m_db;
    DataEvents* m_events = nullptr;
};
