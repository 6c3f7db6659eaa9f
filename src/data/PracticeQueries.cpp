#include "data/PracticeQueries.h"
#include "data/CustomWordQueries.h"
#include "data/DataConfig.h"
#include "data/LevelData.h"
#include "data/WordDatabase.h"
#include "platform/Random.h"
#include "platform/Tracer.h"
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace {
using State = WordStateRule::State;

// The level's playable words (a sound row, no decoy, no rejected word) and
// each one's latest AnswerLog row for the child: its standing.
QString LevelWordsCte(const QString& levelKey)
{
    QString sql = QStringLiteral(
        "WITH words AS (SELECT q.pk_ID AS id, q.question, q.answer, q.type, m.fileName, "
        "(SELECT MAX(a.pk_ID) FROM AnswerLog a WHERE a.profileId = :profileForLast AND a.wordId = q.pk_ID) AS lastRow "
        "FROM Questions q JOIN MediaFiles m ON m.fk_questionTable = q.pk_ID "
        "WHERE q.type <> :decoy AND q.type <> :badWord AND m.type <> :badWord AND ");
    // All levels: the grade levels' keys, so that the (topic, type) index
    // finds them among any number of custom words.
    sql += levelKey == LevelData::ALL_LEVELS_KEY ? QStringLiteral("q.topic IN ('1', '2', '3', '4', '5')")
                                                 : QStringLiteral("q.topic = :topic");
    return sql + QStringLiteral(") ");
}

void BindLevel(QSqlQuery& query, const QString& levelKey, int profileId)
{
    query.bindValue(QStringLiteral(":profileForLast"), profileId);
    query.bindValue(QStringLiteral(":decoy"), WordDatabase::DECOY_TYPE);
    query.bindValue(QStringLiteral(":badWord"), CustomWordQueries::BAD_WORD_TYPE);
    if (levelKey != LevelData::ALL_LEVELS_KEY)
        query.bindValue(QStringLiteral(":topic"), levelKey);
}

// The standing columns of the joined row `a`, read from `first` on.
const QString STANDING = QStringLiteral("a.asked, a.known, a.daysCounted, a.lastDay, a.reviewStep, a.dueDay");

WordStanding StandingAt(const QSqlQuery& query, int first)
{
    WordStanding s;
    if (query.value(first).isNull())
        return s;
    s.asked = query.value(first).toInt() != 0;
    s.known = query.value(first + 1).toInt() != 0;
    s.daysCounted = query.value(first + 2).toInt();
    s.lastDay = query.value(first + 3).toInt();
    s.reviewStep = query.value(first + 4).toInt();
    s.dueDay = query.value(first + 5).toInt();
    return s;
}

int Median(QList<int> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

bool Exec(QSqlQuery& query, const char* what)
{
    if (query.exec())
        return true;
    SuperTracer::Log(QString::fromLatin1(what) + QStringLiteral(" failed: ") + query.lastError().text(), 100);
    return false;
}
}  // namespace

QList<int> PracticeQueries::ComposeSmartGame(const Candidates& c, int n)
{
    QList<int> picked;
    n = std::max(0, n);
    auto take = [&](const QList<int>& from, int upTo) {
        for (int id : from) {
            if (int(picked.size()) >= upTo)
                return;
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

QuizQueries::GameSelection PracticeQueries::SelectSmartGameWords(int profileId, const QString& levelKey,
                                                                 int nQuestions, int today) const
{
    QuizQueries::GameSelection selection;
    if (!m_db.isOpen() || nQuestions <= 0)
        return selection;
    // SQL ranks the words of each kind (known by due day, so due ones first;
    // learning by the latest practised; new in the level's order) and keeps
    // the first n of each, whatever the level's size.
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(LevelWordsCte(levelKey)
                  + QStringLiteral("SELECT id, question, answer, type, fileName, asked, known, daysCounted, lastDay, "
                                   "reviewStep, dueDay FROM (SELECT w.id, w.question, w.answer, w.type, w.fileName, ")
                  + STANDING
                  + QStringLiteral(", ROW_NUMBER() OVER (PARTITION BY CASE WHEN a.pk_ID IS NULL THEN 2 ELSE a.known END "
                                   "ORDER BY CASE WHEN a.pk_ID IS NULL THEN w.id WHEN a.known = 1 THEN a.dueDay "
                                   "ELSE -a.pk_ID END) AS rank "
                                   "FROM words w LEFT JOIN AnswerLog a ON a.pk_ID = w.lastRow) WHERE rank <= :n"));
    BindLevel(query, levelKey, profileId);
    query.bindValue(QStringLiteral(":n"), nQuestions);
    if (!Exec(query, "Smart selection"))
        return selection;

    Candidates candidates;
    QHash<int, PageVirtualXMLdata> pages;
    QList<std::pair<int, WordStanding>> known;
    while (query.next()) {
        const int id = query.value(0).toInt();
        const QString fileName = query.value(4).toString();
        pages.insert(id, PageVirtualXMLdata(id, QStringLiteral("name here"), PageVirtualXMLdata::QUIZ_PAGE_TYPE,
                                            PageVirtualXMLdata::QUIZ_LAYOUT_MC_QTS_AT, query.value(2).toString(),
                                            query.value(1).toString(), fileName, fileName, query.value(3).toString()));
        const WordStanding standing = StandingAt(query, 5);
        switch (WordStateRule::StateOn(standing, today)) {
        case State::New: candidates.fresh.append(id); break;
        case State::Learning: candidates.learning.append(id); break;
        case State::Due:
        case State::Known: known.append({id, standing}); break;
        }
    }
    // Known words by due day: the most overdue first.
    std::stable_sort(known.begin(), known.end(),
                     [](const auto& a, const auto& b) { return a.second.dueDay < b.second.dueDay; });
    for (const auto& [id, standing] : known)
        (WordStateRule::StateOn(standing, today) == State::Due ? candidates.due : candidates.known).append(id);
    std::sort(candidates.fresh.begin(), candidates.fresh.end());

    QList<int> ids = ComposeSmartGame(candidates, nQuestions);
    // The game's order is shuffled, so known and new words mix.
    for (qsizetype i = ids.size() - 1; i > 0; --i)
        std::swap(ids[i], ids[std::min<qsizetype>(i, qsizetype(Random::Uniform() * double(i + 1)))]);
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
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(LevelWordsCte(levelKey) + QStringLiteral("SELECT w.id, w.question, w.fileName, ") + STANDING
                  + QStringLiteral(", (SELECT group_concat(r) FROM (SELECT b.responseMs AS r FROM AnswerLog b "
                                   "WHERE b.profileId = :profileForTimes AND b.wordId = w.id AND b.firstTap = 1 "
                                   "AND b.isRight = 1 ORDER BY b.pk_ID DESC LIMIT :recent)) "
                                   "FROM words w LEFT JOIN AnswerLog a ON a.pk_ID = w.lastRow ORDER BY w.id"));
    BindLevel(query, levelKey, profileId);
    query.bindValue(QStringLiteral(":profileForTimes"), profileId);
    query.bindValue(QStringLiteral(":recent"), RECENT_TIMES);
    if (!Exec(query, "Reading the word wall"))
        return tiles;
    while (query.next()) {
        WordTile tile;
        tile.wordId = query.value(0).toInt();
        tile.text = query.value(1).toString();
        tile.soundFile = query.value(2).toString();
        tile.standing = StandingAt(query, 3);
        tile.state = WordStateRule::StateOn(tile.standing, today);
        QList<int> times;
        const QString recent = query.value(9).toString();
        for (QStringView part : QStringView(recent).split(QLatin1Char(','), Qt::SkipEmptyParts))
            times.append(part.toInt());
        tile.medianMs = Median(times);
        tiles.append(tile);
    }
    return tiles;
}

QList<PracticeQueries::ProgressDay> PracticeQueries::ProgressDays(int profileId, const QString& levelKey,
                                                                  int today) const
{
    const int from = today - CHART_DAYS + 1;
    QList<ProgressDay> days;
    for (int d = from; d <= today; ++d)
        days.append({d, 0, 0});
    if (!m_db.isOpen())
        return days;

    // Each of the level's words: known or not when the window opens, read
    // backwards from its latest answer (the day index would read every
    // answer before the window instead).
    QSqlQuery before(m_db);
    before.setForwardOnly(true);
    before.prepare(LevelWordsCte(levelKey)
                   + QStringLiteral("SELECT w.id, (SELECT b.known FROM AnswerLog b INDEXED BY idx_AnswerLog_word WHERE b.profileId = :profileBefore "
                                    "AND b.wordId = w.id AND b.localDay < :from ORDER BY b.pk_ID DESC LIMIT 1) "
                                    "FROM words w WHERE w.lastRow IS NOT NULL"));
    BindLevel(before, levelKey, profileId);
    before.bindValue(QStringLiteral(":profileBefore"), profileId);
    before.bindValue(QStringLiteral(":from"), from);
    if (!Exec(before, "Reading the chart's start"))
        return days;
    QHash<int, bool> known;
    int nKnown = 0;
    while (before.next()) {
        const bool k = before.value(1).toInt() != 0;
        known.insert(before.value(0).toInt(), k);
        nKnown += k ? 1 : 0;
    }

    // Their answers in the window, day by day and game by game, read from the
    // day index alone (it holds the word and its known flag).
    QSqlQuery window(m_db);
    window.setForwardOnly(true);
    window.prepare(LevelWordsCte(levelKey)
                   + QStringLiteral("SELECT a.wordId, a.localDay, a.known FROM AnswerLog a INDEXED BY idx_AnswerLog_day "
                                    "WHERE a.profileId = :profileIn AND a.localDay >= :from AND a.localDay <= :to "
                                    "AND a.wordId IN (SELECT id FROM words) ORDER BY a.localDay, a.gameId"));
    BindLevel(window, levelKey, profileId);
    window.bindValue(QStringLiteral(":profileIn"), profileId);
    window.bindValue(QStringLiteral(":from"), from);
    window.bindValue(QStringLiteral(":to"), today);
    if (!Exec(window, "Reading the chart's days"))
        return days;
    int dayIndex = 0;
    auto closeDaysBefore = [&](int day) {
        for (; dayIndex < days.size() && days[dayIndex].day < day; ++dayIndex)
            days[dayIndex].known = nKnown;
    };
    while (window.next()) {
        const int word = window.value(0).toInt();
        closeDaysBefore(window.value(1).toInt());
        const bool k = window.value(2).toInt() != 0;
        const bool was = known.value(word, false);
        if (k != was) {
            nKnown += k ? 1 : -1;
            known.insert(word, k);
        }
    }
    closeDaysBefore(today + 1);

    QSqlQuery games(m_db);
    games.setForwardOnly(true);
    games.prepare(QStringLiteral("SELECT localDay, COUNT(DISTINCT gameId) FROM AnswerLog WHERE profileId = :profileId "
                                 "AND localDay >= :from AND localDay <= :to GROUP BY localDay"));
    games.bindValue(QStringLiteral(":profileId"), profileId);
    games.bindValue(QStringLiteral(":from"), from);
    games.bindValue(QStringLiteral(":to"), today);
    if (Exec(games, "Reading the games per day"))
        while (games.next()) {
            const int i = games.value(0).toInt() - from;
            if (i >= 0 && i < days.size())
                days[i].games = games.value(1).toInt();
        }
    return days;
}
