/*
 * Reads a child's practice data from the database: the words for a smart game, the tiles of the
 * word wall and the days of the progress chart. The first two join words to their sound rows and
 * let WordStateRule judge each standing as of `today`, so a word's state can change with the day
 * while its row stays the same. A smart game is read as candidates by state, composed from IDs
 * alone, shuffled and then turned into pages. The chart instead adds up stored daily changes.
 */
#include "data/PracticeQueries.h"
#include "data/QueryExec.h"
#include "data/CustomWordQueries.h"
#include "data/DataConfig.h"
#include "data/LevelData.h"
#include "data/WordDatabase.h"
#include "data/WordStateStore.h"
#include "platform/Random.h"
#include "platform/Tracer.h"
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace {
using State = WordStateRule::State;

// The level's words as `column` names them: the grade levels' keys for All
// Levels (so that an index finds them among any number of custom words).
QString LevelFilter(const QString& levelKey, const QString& column)
{
    // The `:topic` placeholder is there just for a single level, so code that binds values must
    // make the same distinction. Custom words are not part of All Levels.
    return levelKey == LevelData::ALL_LEVELS_KEY ? column + QStringLiteral(" IN ('1', '2', '3', '4', '5')")
                                                 : column + QStringLiteral(" = :topic");
}

// A playable word: a sound row, no decoy, no rejected word.
const QString PLAYABLE = QStringLiteral("q.type <> :decoy AND q.type <> :badWord AND m.type <> :badWord");

// Fits statements that contain PLAYABLE and `:profile`; the chart's statements lack the word types
// and bind their own values.
void BindLevel(QSqlQuery& query, const QString& levelKey, int profileId)
{
    query.bindValue(QStringLiteral(":profile"), profileId);
    query.bindValue(QStringLiteral(":decoy"), WordDatabase::DECOY_TYPE);
    query.bindValue(QStringLiteral(":badWord"), CustomWordQueries::BAD_WORD_TYPE);
    if (levelKey != LevelData::ALL_LEVELS_KEY)
        query.bindValue(QStringLiteral(":topic"), levelKey);
}

}  // namespace

// Fills the game in passes: known words up to their share, then words being learnt, new words and,
// if room is left, more known ones. For example, take n = 10, a known target of 3, and 2 due, 5
// known, 4 learning and 1 new word. The passes bring the game to 2, 3, 7 and 8 words, and the last
// one adds 2 known words to reach 10. With too few candidates the result is shorter than n.
QList<int> PracticeQueries::ComposeSmartGame(const Candidates& c, int n)
{
    QList<int> picked;
    n = std::max(0, n);
    auto take = [&](const QList<int>& from, int upTo) {
        for (int id : from) {
            // `upTo` limits the size of the whole game, not the number this pass adds.
            if (int(picked.size()) >= upTo)
                return;
            // The due and known lists are gone through twice, so words picked in the first pass
            // must be skipped.
            if (!picked.contains(id))
                picked.append(id);
        }
    };
    const int knownTarget = int(std::lround(n * KNOWN_SHARE));
    take(c.due, knownTarget);
    take(c.known, knownTarget);
    take(c.learning, n);
    take(c.fresh, n);
    // Too few words being learnt: more known ones.
    take(c.due, n);
    take(c.known, n);
    return picked;
}

// Returns an empty selection when a query fails, not a game made from part of the candidates.
QuizQueries::GameSelection PracticeQueries::SelectSmartGameWords(int profileId, const QString& levelKey,
                                                                 int nQuestions, int today) const
{
    QuizQueries::GameSelection selection;
    if (!m_db.isOpen() || nQuestions <= 0)
        return selection;
    // Each kind's first n in its order, read from the child's word states by
    // their indexes: known ones by due day (due ones first), learning ones by
    // the latest practised; new ones (no state) in the level's order, read
    // only when the others leave room.
    const QString columns = QStringLiteral("SELECT q.pk_ID, q.question, q.answer, q.type, m.fileName, ");
    const QString fromStates = QStringLiteral(
        " FROM WordState s JOIN Questions q ON q.pk_ID = s.wordId JOIN MediaFiles m ON m.fk_questionTable = q.pk_ID "
        "WHERE s.profileId = :profile AND ");
    // Due and known words come from this one query and are told apart later by `today`. Ordering
    // by due day puts due words first, so the limit cuts off the words least in need of practice.
    const QString known = columns + WordStateStore::StandingColumns(QStringLiteral("s")) + fromStates
        + LevelFilter(levelKey, QStringLiteral("s.topic")) + QStringLiteral(" AND s.known = 1 AND ") + PLAYABLE
        + QStringLiteral(" ORDER BY s.dueDay, s.wordId LIMIT :n");
    const QString learning = columns + WordStateStore::StandingColumns(QStringLiteral("s")) + fromStates
        + LevelFilter(levelKey, QStringLiteral("s.topic")) + QStringLiteral(" AND s.known = 0 AND s.asked = 1 AND ")
        + PLAYABLE + QStringLiteral(" ORDER BY s.lastRow DESC LIMIT :n");
    // The six NULLs take the place of the standing columns, so that one reader can use the same
    // column numbers for all three statements. A word that has a state row but was not asked still
    // counts as new.
    const QString fresh = columns
        + QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL FROM Questions q JOIN MediaFiles m "
                         "ON m.fk_questionTable = q.pk_ID WHERE ")
        + LevelFilter(levelKey, QStringLiteral("q.topic")) + QStringLiteral(" AND ") + PLAYABLE
        + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM WordState s WHERE s.profileId = :profile "
                         "AND s.wordId = q.pk_ID AND s.asked = 1) ORDER BY q.pk_ID LIMIT :n");

    Candidates candidates;
    // Keeps each candidate's page by word ID, so the composing and shuffling can work on plain
    // IDs.
    QHash<int, PageVirtualXMLdata> pages;
    auto read = [&](const QString& sql, int n, const char* what) {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        query.prepare(sql);
        BindLevel(query, levelKey, profileId);
        query.bindValue(QStringLiteral(":n"), n);
        if (!ExecOrTrace(query, what))
            return false;
        while (query.next()) {
            const int id = query.value(0).toInt();
            const QString fileName = query.value(4).toString();
            // The row's `answer` becomes the page's question text and its `question` the answer
            // text; one sound file serves both.
            pages.insert(id, PageVirtualXMLdata(id, QStringLiteral("name here"), PageVirtualXMLdata::QUIZ_PAGE_TYPE,
                                                PageVirtualXMLdata::QUIZ_LAYOUT_MC_QTS_AT, query.value(2).toString(),
                                                query.value(1).toString(), fileName, fileName,
                                                query.value(3).toString()));
            // The state decides the list, not the statement the row came from.
            switch (WordStateRule::StateOn(WordStateStore::StandingAt(query, 5), today)) {
            case State::New: candidates.fresh.append(id); break;
            case State::Learning: candidates.learning.append(id); break;
            case State::Due: candidates.due.append(id); break;
            case State::Known: candidates.known.append(id); break;
            }
        }
        return true;
    };
    if (!read(known, nQuestions, "Smart selection (known words)")
        || !read(learning, nQuestions, "Smart selection (words being learnt)"))
        return selection;
    // New words come after the known share and the words being learnt.
    const qsizetype knownShare = std::min<qsizetype>(candidates.due.size() + candidates.known.size(),
                                                     std::lround(nQuestions * KNOWN_SHARE));
    // With 10 questions, a known target of 3, 5 known words and 4 being learnt, 3 + 4 leaves room
    // and new words are read. With 7 being learnt the game is full and the query is saved.
    if (knownShare + candidates.learning.size() < nQuestions
        && !read(fresh, nQuestions, "Smart selection (new words)"))
        return selection;
    // The IDs come back grouped by kind, known words first, which the shuffle below breaks up.
    QList<int> ids = ComposeSmartGame(candidates, nQuestions);
    // The game's order is shuffled, so known and new words mix.
    for (qsizetype i = ids.size() - 1; i > 0; --i)
        std::swap(ids[i], ids[std::min<qsizetype>(i, qsizetype(Random::Uniform() * double(i + 1)))]);
    // Every ID came from a row that also stored its page, so the find succeeds. Both lists grow
    // together, so one index names the same word in each.
    for (int id : ids) {
        selection.pages.append(pages.find(id).value());
        selection.wordIDs.append(id);
    }
    return selection;
}

QList<PracticeQueries::WordTile> PracticeQueries::LevelWords(int profileId, const QString& levelKey, int today) const
{
    QList<WordTile> tiles;
    if (!m_db.isOpen())
        return tiles;
    // The level's words with the child's state of each, one row apiece.
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // The left join keeps words the child has no state for; their state columns are NULL.
    query.prepare(QStringLiteral("SELECT q.pk_ID, q.question, m.fileName, ")
                  + WordStateStore::StandingColumns(QStringLiteral("s")) + QStringLiteral(", ")
                  + WordStateStore::TimeColumns(QStringLiteral("s"))
                  + QStringLiteral(" FROM Questions q JOIN MediaFiles m ON m.fk_questionTable = q.pk_ID "
                                   "LEFT JOIN WordState s ON s.profileId = :profile AND s.wordId = q.pk_ID WHERE ")
                  + LevelFilter(levelKey, QStringLiteral("q.topic")) + QStringLiteral(" AND ") + PLAYABLE
                  + QStringLiteral(" ORDER BY q.pk_ID"));
    BindLevel(query, levelKey, profileId);
    if (!ExecOrTrace(query, "Reading the word wall"))
        return tiles;
    while (query.next()) {
        WordTile tile;
        tile.wordId = query.value(0).toInt();
        tile.text = query.value(1).toString();
        tile.soundFile = query.value(2).toString();
        // Columns 0 to 2 describe the word, 3 to 8 hold the six standing columns, and the time
        // columns start at 9. A column added to the SELECT shifts these numbers.
        tile.standing = WordStateStore::StandingAt(query, 3);
        tile.state = WordStateRule::StateOn(tile.standing, today);
        tile.medianMs = WordStateStore::MedianAt(query, 9);
        tiles.append(tile);
    }
    return tiles;
}

QList<PracticeQueries::ProgressDay> PracticeQueries::ProgressDays(int profileId, const QString& levelKey,
                                                                  int today) const
{
    // Both ends count: with a CHART_DAYS of 30 and today = 100, the window runs from 71 to 100.
    const int from = today - CHART_DAYS + 1;
    QList<ProgressDay> days;
    // Every day gets its entry before any reading, so a closed database or failed query still
    // gives a full window of zeros.
    for (int d = from; d <= today; ++d)
        days.append({d, 0, 0});
    if (!m_db.isOpen())
        return days;

    // The level's known words: the changes of every day before the window
    // summed, then each day's own.
    QSqlQuery known(m_db);
    known.setForwardOnly(true);
    // The first half yields a single row, labelled with the day before the window. Its sum is NULL
    // when there are no earlier changes, which reads as 0.
    known.prepare(QStringLiteral("SELECT :before, SUM(delta) FROM ChartKnown WHERE profileId = :profile AND ")
                  + LevelFilter(levelKey, QStringLiteral("topic"))
                  + QStringLiteral(" AND day < :from UNION ALL SELECT day, SUM(delta) FROM ChartKnown "
                                   "WHERE profileId = :profile2 AND ")
                  + LevelFilter(levelKey, QStringLiteral("topic"))
                  + QStringLiteral(" AND day >= :from2 AND day <= :to GROUP BY day"));
    known.bindValue(QStringLiteral(":before"), from - 1);
    known.bindValue(QStringLiteral(":profile"), profileId);
    known.bindValue(QStringLiteral(":profile2"), profileId);
    if (levelKey != LevelData::ALL_LEVELS_KEY)
        known.bindValue(QStringLiteral(":topic"), levelKey);
    known.bindValue(QStringLiteral(":from"), from);
    known.bindValue(QStringLiteral(":from2"), from);
    known.bindValue(QStringLiteral(":to"), today);
    if (!ExecOrTrace(known, "Reading the chart's known words"))
        return days;
    // The map sorts the days, which the single forward walk below relies on, as the rows have no
    // ORDER BY.
    QMap<int, int> changes;
    while (known.next())
        changes[known.value(0).toInt()] += known.value(1).toInt();
    // Turns changes into running totals. For a window starting on day 100, changes of +5 on 99, +2
    // on 101 and -1 on 103 give 5, 7, 7 and 6 known words for days 100 to 103. A day without
    // changes keeps the total before it.
    int nKnown = 0;
    auto change = changes.cbegin();
    for (ProgressDay& d : days) {
        for (; change != changes.cend() && change.key() <= d.day; ++change)
            nKnown += change.value();
        d.known = nKnown;
    }

    QSqlQuery games(m_db);
    games.setForwardOnly(true);
    // Games are counted for the child across levels; `levelKey` plays no part here.
    games.prepare(QStringLiteral("SELECT day, games FROM ChartGames WHERE profileId = :profile "
                                 "AND day >= :from AND day <= :to"));
    games.bindValue(QStringLiteral(":profile"), profileId);
    games.bindValue(QStringLiteral(":from"), from);
    games.bindValue(QStringLiteral(":to"), today);
    // If this read fails, the known words already worked out are still returned, with no games.
    if (ExecOrTrace(games, "Reading the games per day"))
        while (games.next()) {
            // Days become positions in the window: with `from` = 71, day 73 is entry 2.
            const int i = games.value(0).toInt() - from;
            if (i >= 0 && i < days.size())
                days[i].games = games.value(1).toInt();
        }
    return days;
}
