#include "data/QuizQueries.h"
#include "data/WordStateStore.h"
#include "data/DataEvents.h"
#include "data/CustomWordQueries.h"
#include "data/LevelData.h"
#include "data/WordDatabase.h"
#include "platform/Tracer.h"
#include "data/DataConfig.h"
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace {
// The level's words that take part in games: a sound row, no decoy, no word
// the editor rejected (it waits only for its purge).
QString PlayableCondition()
{
    QString sql;
    if (DataConfig::CAN_USE_DECOY_WORDS)
        sql += QStringLiteral("q.type <> :decoy AND ");
    return sql + QStringLiteral("q.type <> :badWord AND m.type <> :badWord");
}

// One kind of the selection's words, lowest score first, at most :limit. The
// level is bound as :topic, or is every built-in level (its five keys, so
// that an index finds them among any number of custom words).
//   Below or above 0: the profile's LevelScores rows of the level, in the
//   order of its (profile, level, score) index.
//   At 0: the level's words whose score is 0 (no row, or a row at 0), in
//   the order of the level index SQLite takes; reading stops after :limit.
}  // namespace

QString QuizQueries::GameSelectionSQL(bool allLevels, ScoreRange range)
{
    const QString scoreTest = range == ScoreRange::Below0 ? QStringLiteral("< 0")
        : range == ScoreRange::Above0                     ? QStringLiteral("> 0")
                                                          : QString();
    const QString columns = QStringLiteral("SELECT q.pk_ID, q.question, q.answer, q.type, m.fileName");
    const QString sounds = QStringLiteral(" JOIN MediaFiles m ON m.fk_questionTable = q.pk_ID WHERE ");
    const QString level = allLevels ? QStringLiteral(" IN ('1', '2', '3', '4', '5')") : QStringLiteral(" = :topic");
    if (scoreTest.isEmpty())
        return columns + QStringLiteral(" FROM Questions q") + sounds + QStringLiteral("q.topic") + level
            + QStringLiteral(" AND ") + PlayableCondition()
            + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM LevelScores l WHERE l.fk_profile = :profile "
                             "AND l.fk_question = q.pk_ID AND l.score <> 0) LIMIT :limit");
    return columns + QStringLiteral(" FROM LevelScores l JOIN Questions q ON q.pk_ID = l.fk_question") + sounds
        + QStringLiteral("l.fk_profile = :profile AND l.topic") + level + QStringLiteral(" AND l.score ") + scoreTest
        + QStringLiteral(" AND ") + PlayableCondition() + QStringLiteral(" ORDER BY l.score LIMIT :limit");
}

QuizQueries::GameSelection QuizQueries::SelectGameWords(int profileId, const QString& levelKey, int nQuestions) const
{
    GameSelection selection;
    if (!m_db.isOpen())
        return selection;
    const bool allLevels = levelKey == LevelData::ALL_LEVELS_KEY;
    // Lowest score first: the words below 0, then those at 0, then those
    // above, each read in order from an index and only as far as the game
    // needs, so a game of a list of any size reads about its own words.
    for (ScoreRange range : {ScoreRange::Below0, ScoreRange::At0, ScoreRange::Above0}) {
        const int wanted = nQuestions - int(selection.pages.size());
        if (wanted <= 0)
            break;
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        query.prepare(GameSelectionSQL(allLevels, range));
        if (DataConfig::CAN_USE_DECOY_WORDS)
            query.bindValue(QStringLiteral(":decoy"), WordDatabase::DECOY_TYPE);
        if (!allLevels)
            query.bindValue(QStringLiteral(":topic"), levelKey);
        query.bindValue(QStringLiteral(":badWord"), CustomWordQueries::BAD_WORD_TYPE);
        query.bindValue(QStringLiteral(":profile"), profileId);
        query.bindValue(QStringLiteral(":limit"), wanted);
        if (!query.exec()) {
            SuperTracer::Log(QStringLiteral("Game selection failed: ") + query.lastError().text(), 100);
            return selection;
        }
        while (query.next()) {
            const int id = query.value(0).toInt();
            const QString fileName = query.value(4).toString();
            selection.pages.append(PageVirtualXMLdata(id, QStringLiteral("name here"), PageVirtualXMLdata::QUIZ_PAGE_TYPE,
                                                      PageVirtualXMLdata::QUIZ_LAYOUT_MC_QTS_AT, query.value(2).toString(),
                                                      query.value(1).toString(), fileName, fileName,
                                                      query.value(3).toString()));
            selection.wordIDs.append(id);
        }
    }
    if (selection.pages.isEmpty())
        SuperTracer::Log(QStringLiteral("Game selection found no words for ") + levelKey, 100);
    return selection;
}

namespace {
const QString CUSTOM_KEY_PREFIX = QStringLiteral("custom");
}

bool QuizQueries::SaveQuizResult(int profileId, const QDateTime& time, int nRight, int nWrong,
                                 const QString& levelName) const
{
    if (!m_db.isOpen())
        return false;
    QSqlQuery query(m_db);
    // Stored only while the profile exists: a game saved as its profile is
    // deleted leaves no row behind.
    query.prepare(QStringLiteral(
        "INSERT INTO QuizResults (created_ts, topic, nRightAnswers, nWrongAnswers, fk_profile) "
        "SELECT :created_ts, :topic, :nRightAnswers, :nWrongAnswers, pk_ID FROM Profiles WHERE pk_ID = :profile"));
    query.bindValue(QStringLiteral(":profile"), profileId);
    query.bindValue(QStringLiteral(":created_ts"), WordDatabase::TimestampText(time));
    query.bindValue(QStringLiteral(":topic"), levelName);
    query.bindValue(QStringLiteral(":nRightAnswers"), nRight);
    query.bindValue(QStringLiteral(":nWrongAnswers"), nWrong);
    const bool done = query.exec() && query.numRowsAffected() == 1;
    if (done && m_events)
        emit m_events->QuizResultSaved();
    return done;
}

namespace {
// Adds to (or, with `replace`, sets) the profile's counts of the word: a row
// is made on its first answer. Only a stored word of a stored profile counts.
const QString UPSERT_COUNTS = QStringLiteral(
    "INSERT INTO WordStats (fk_profile, fk_question, nRightAnswers, nWrongAnswers) "
    "SELECT p.pk_ID, q.pk_ID, :nRight, :nWrong FROM Profiles p, Questions q WHERE p.pk_ID = :profile AND q.pk_ID = %1 "
    "ON CONFLICT (fk_profile, fk_question) DO UPDATE SET %2");
const QString ADD_COUNTS = QStringLiteral(
    "nRightAnswers = nRightAnswers + excluded.nRightAnswers, nWrongAnswers = nWrongAnswers + excluded.nWrongAnswers");
const QString SET_COUNTS =
    QStringLiteral("nRightAnswers = excluded.nRightAnswers, nWrongAnswers = excluded.nWrongAnswers");

bool ProfileStatement(QSqlQuery& query, const QString& sql, int profileId)
{
    query.prepare(sql);
    query.bindValue(QStringLiteral(":profile"), profileId);
    return query.exec();
}
}  // namespace

bool QuizQueries::RecordAnswer(int profileId, int wordID, bool right) const
{
    if (!m_db.isOpen())
        return false;
    QSqlQuery query(m_db);
    query.prepare(UPSERT_COUNTS.arg(QStringLiteral(":pk_ID"), ADD_COUNTS));
    query.bindValue(QStringLiteral(":nRight"), right ? 1 : 0);
    query.bindValue(QStringLiteral(":nWrong"), right ? 0 : 1);
    query.bindValue(QStringLiteral(":profile"), profileId);
    query.bindValue(QStringLiteral(":pk_ID"), wordID);
    // A word or profile that isn't stored is no success, though the statement ran.
    return query.exec() && query.numRowsAffected() == 1;
}

bool QuizQueries::SetWordCounts(int profileId, const QString& question, int nRight, int nWrong) const
{
    if (!m_db.isOpen())
        return false;
    QSqlQuery query(m_db);
    query.prepare(UPSERT_COUNTS.arg(
        QStringLiteral("(SELECT MIN(pk_ID) FROM Questions WHERE question = :question AND type <> :decoy)"), SET_COUNTS));
    query.bindValue(QStringLiteral(":nRight"), nRight);
    query.bindValue(QStringLiteral(":nWrong"), nWrong);
    query.bindValue(QStringLiteral(":profile"), profileId);
    query.bindValue(QStringLiteral(":question"), question);
    query.bindValue(QStringLiteral(":decoy"), WordDatabase::DECOY_TYPE);
    return query.exec() && query.numRowsAffected() == 1;
}

bool QuizQueries::DeleteWordStats(int profileId) const
{
    QSqlDatabase db = m_db;  // a handle on the same connection, for its transaction
    if (!db.isOpen() || !db.transaction())
        return false;
    // The counts and the answer log go together: the word wall of a reset
    // child starts empty, and no other child's rows are touched.
    bool done = true;
    for (const QString& sql : {QStringLiteral("DELETE FROM WordStats WHERE fk_profile = :profile"),
                               QStringLiteral("DELETE FROM AnswerLog WHERE profileId = :profile")}) {
        QSqlQuery query(db);
        if (!ProfileStatement(query, sql, profileId)) {
            done = false;
            break;
        }
    }
    // The derived word states follow the emptied log, in the same transaction.
    done = done && WordStateStore(db).Rebuild(profileId);
    if (!done || !db.commit()) {
        db.rollback();
        return false;
    }
    if (m_events)
        emit m_events->WordStatsCleared();
    return done;
}

bool QuizQueries::DeleteQuizResults(int profileId) const
{
    QSqlQuery query(m_db);
    const bool done = m_db.isOpen()
        && ProfileStatement(query, QStringLiteral("DELETE FROM QuizResults WHERE fk_profile = :profile"), profileId);
    if (done && m_events)
        emit m_events->QuizResultsCleared();
    return done;
}

QStringList QuizQueries::WordTexts(int limit) const
{
    QStringList words;
    if (!m_db.isOpen())
        return words;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT question FROM Questions WHERE type <> :badWord ORDER BY pk_ID LIMIT :limit"));
    query.bindValue(QStringLiteral(":badWord"), CustomWordQueries::BAD_WORD_TYPE);
    query.bindValue(QStringLiteral(":limit"), limit);
    QSet<QString> seen;
    if (query.exec())
        while (query.next()) {
            const QString word = query.value(0).toString();
            if (!seen.contains(word)) {
                seen.insert(word);
                words.append(word);
            }
        }
    return words;
}

int QuizQueries::GetNumberOfWordsForTopic(const QString& levelKey, int upTo) const
{
    if (!m_db.isOpen())
        return 0;
    // Rejected custom words are not playable, so they are not counted either.
    QString rows;
    if (levelKey == LevelData::ALL_LEVELS_KEY) {
        rows = QStringLiteral("SELECT 1 FROM Questions WHERE type <> :badWord");
    } else if (levelKey.startsWith(CUSTOM_KEY_PREFIX)) {
        // A custom word is playable only with its sound row, as the game asks it.
        rows = QStringLiteral(
            "SELECT 1 FROM Questions q JOIN MediaFiles m ON m.fk_questionTable = q.pk_ID "
            "WHERE q.topic = :topic AND q.type <> :badWord AND m.type <> :badWord");
    } else {
        rows = QStringLiteral("SELECT 1 FROM Questions WHERE topic = :topic AND type <> :badWord");
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM (") + rows
                  + (upTo >= 0 ? QStringLiteral(" LIMIT :upTo)") : QStringLiteral(")")));
    if (levelKey != LevelData::ALL_LEVELS_KEY)
        query.bindValue(QStringLiteral(":topic"), levelKey);
    query.bindValue(QStringLiteral(":badWord"), CustomWordQueries::BAD_WORD_TYPE);
    if (upTo >= 0)
        query.bindValue(QStringLiteral(":upTo"), upTo);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}

bool QuizQueries::OneRowFound(int profileId) const
{
    QSqlQuery query(m_db);
    return m_db.isOpen()
        && ProfileStatement(query, QStringLiteral("SELECT created_ts FROM QuizResults WHERE fk_profile = :profile LIMIT 1"),
                            profileId)
        && query.next();
}

bool QuizQueries::AnyProblemWords(int profileId) const
{
    QSqlQuery query(m_db);
    return m_db.isOpen() && ProfileStatement(query, GetProblemWordSQL(1), profileId) && query.next();
}

int QuizQueries::CalculateScore(int nRight, int nWrong)
{
    const int total = nRight + nWrong;
    if (total <= 0)
        return 0;
    return (nRight * 100 + total - 1) / total;
}

QString QuizQueries::GetQuestionScoreSQL(const QString& alias)
{
    return QStringLiteral(" (") + alias + QStringLiteral(".nRightAnswers - 2*") + alias
        + QStringLiteral(".nWrongAnswers) AS score ");
}

QString QuizQueries::GetProblemWordSQL(int limit)
{
    // Read from the stats table's (profile, score) index in score order.
    return QStringLiteral("SELECT q.question, q.answer, s.nRightAnswers, s.nWrongAnswers,")
        + GetQuestionScoreSQL(QStringLiteral("s"))
        + QStringLiteral("FROM WordStats s JOIN Questions q ON q.pk_ID = s.fk_question WHERE s.fk_profile = :profile "
                         "AND (s.nRightAnswers - 2*s.nWrongAnswers) < 0 ORDER BY score ASC LIMIT ")
        + QString::number(std::max(0, limit));
}

QString QuizQueries::GetQuizResultAccuracySQL()
{
    return QStringLiteral(
        " CASE (nRightAnswers + nWrongAnswers) WHEN 0 THEN 0 ELSE "
        "(100*nRightAnswers + nRightAnswers + nWrongAnswers - 1)/(nRightAnswers + nWrongAnswers) END AS accuracy ");
}
