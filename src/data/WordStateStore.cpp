/*
 * Builds the SQL for the tables derived from the answer log, and recomputes them by replaying it.
 * Each AnswerLog row carries the word's standing after that answer; the insert trigger copies it
 * into WordState, keeps recent response times there and books changes of known and games per day
 * in the chart tables. Rebuild works the same figures out again with WordStateRule::Step, in pk_ID
 * order. The trigger SQL and RebuildRows express the same rules twice, so they have to change
 * together.
 */
#include "data/WordStateStore.h"
#include "data/QueryExec.h"
#include "data/SqliteStatement.h"
#include "data/CustomWordQueries.h"
#include "data/WordDatabase.h"
#include "platform/Tracer.h"
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <algorithm>

namespace {
// The ring's columns: t0 .. t8.
QString TimeColumn(int i) { return QStringLiteral("t%1").arg(i); }

QString TimeColumnList(const QString& prefix)
{
    QStringList columns;
    for (int i = 0; i < WordStateStore::RECENT_TIMES; ++i)
        columns << prefix + TimeColumn(i);
    return columns.join(QStringLiteral(", "));
}

// Constants of the app, not outside input: triggers take no bound values.
QString Quoted(const QString& constant) { return QLatin1Char('\'') + constant + QLatin1Char('\''); }

// lastRow is the pk_ID of the newest log row taken in. nTimes counts the times ever put into the
// ring, not the slots filled, so it goes on rising past RECENT_TIMES; a slot not yet used is NULL.
QString WordStateTable(const QString& create)
{
    QString sql = create
        + QStringLiteral(" WordState (profileId INTEGER NOT NULL, wordId INTEGER NOT NULL, topic TEXT, "
                         "asked INTEGER NOT NULL, known INTEGER NOT NULL, daysCounted INTEGER NOT NULL, "
                         "lastDay INTEGER NOT NULL, reviewStep INTEGER NOT NULL, dueDay INTEGER NOT NULL, "
                         "lastRow INTEGER NOT NULL, nTimes INTEGER NOT NULL");
    for (int i = 0; i < WordStateStore::RECENT_TIMES; ++i)
        sql += QStringLiteral(", ") + TimeColumn(i) + QStringLiteral(" INTEGER");
    return sql + QStringLiteral(", PRIMARY KEY (profileId, wordId)) WITHOUT ROWID");
}

QStringList Tables(const QString& create, const QString& index)
{
    return {
        WordStateTable(create),
        index + QStringLiteral("idx_WordState_due ON WordState(profileId, topic, known, dueDay)"),
        index + QStringLiteral("idx_WordState_latest ON WordState(profileId, topic, known, lastRow)"),
        create
            + QStringLiteral(" ChartKnown (profileId INTEGER NOT NULL, topic TEXT NOT NULL, day INTEGER NOT NULL, "
                             "delta INTEGER NOT NULL, PRIMARY KEY (profileId, topic, day)) WITHOUT ROWID"),
        create
            + QStringLiteral(" ChartGames (profileId INTEGER NOT NULL, day INTEGER NOT NULL, games INTEGER NOT NULL, "
                             "PRIMARY KEY (profileId, day)) WITHOUT ROWID"),
    };
}

// A word's changes of known, child by child, from its log rows, each on its
// standing's last day; `sign` -1 takes them off the chart, +1 puts them on.
QString ChartChangesOfWord(const QString& word, const QString& topic, const QString& sign, const QString& when)
{
    // LAG compares each row with the same child's previous one, and the first with 0: known values
    // 0, 0, 1, 1, 0 give the changes 0, 0, +1, 0, -1. The word's log rows must still be there when
    // a trigger runs this.
    return QStringLiteral(
               "INSERT INTO ChartKnown (profileId, topic, day, delta) SELECT profileId, %2, lastDay, %3 * SUM(change) "
               "FROM (SELECT a.profileId, a.lastDay, a.known - LAG(a.known, 1, 0) OVER (PARTITION BY a.profileId "
               "ORDER BY a.pk_ID) AS change FROM AnswerLog a WHERE a.profileId IN (SELECT pk_ID FROM Profiles) "
               "AND a.wordId = %1) WHERE change <> 0 AND %2 IS NOT NULL AND %4 GROUP BY profileId, lastDay "
               "ON CONFLICT (profileId, topic, day) DO UPDATE SET delta = delta + excluded.delta; ")
        .arg(word, topic, sign, when);
}

// The chart insert compares NEW.known with the value still stored in WordState, so it must come
// before the upsert that overwrites it. A word with no stored row counts as not known.
QString LogTrigger()
{
    const QString bad = Quoted(CustomWordQueries::BAD_WORD_TYPE);
    const QString timed = QStringLiteral("(NEW.firstTap <> 0 AND NEW.isRight <> 0)");
    QString ringInsert, ringUpdate;
    for (int i = 0; i < WordStateStore::RECENT_TIMES; ++i) {
        ringInsert += i == 0 ? QStringLiteral(", CASE WHEN %1 THEN NEW.responseMs END").arg(timed)
                             : QStringLiteral(", NULL");
        // In the upsert the bare nTimes is the count stored before this answer. With nine slots
        // and nTimes at 10, 10 % 9 = 1, so t1 is overwritten and the others keep their values; an
        // answer without a time changes no slot.
        ringUpdate += QStringLiteral(", %1 = CASE WHEN excluded.nTimes = 1 AND nTimes % %2 = %3 THEN NEW.responseMs "
                                     "ELSE %1 END")
                          .arg(TimeColumn(i))
                          .arg(WordStateStore::RECENT_TIMES)
                          .arg(i);
    }
    // The games query leaves out NEW.pk_ID because the new row is already in the log and would
    // find itself. A game played past midnight counts on both days.
    return QStringLiteral(
               "CREATE TRIGGER IF NOT EXISTS trg_AnswerLog_state AFTER INSERT ON AnswerLog BEGIN "
               // The chart: a change of known on the standing's last day, for
               // a word of a level (not a rejected one).
               "INSERT INTO ChartKnown (profileId, topic, day, delta) SELECT NEW.profileId, q.topic, NEW.lastDay, "
               "CASE WHEN NEW.known <> 0 THEN 1 ELSE -1 END FROM Questions q WHERE q.pk_ID = NEW.wordId "
               "AND q.type <> %1 AND q.topic IS NOT NULL AND (NEW.known <> 0) <> COALESCE((SELECT s.known <> 0 FROM "
               "WordState s WHERE s.profileId = NEW.profileId AND s.wordId = NEW.wordId), 0) "
               "ON CONFLICT (profileId, topic, day) DO UPDATE SET delta = delta + excluded.delta; "
               // A game's first answer of the day counts the game.
               "INSERT INTO ChartGames (profileId, day, games) SELECT NEW.profileId, NEW.localDay, 1 WHERE NOT EXISTS "
               "(SELECT 1 FROM AnswerLog a WHERE a.profileId = NEW.profileId AND a.localDay = NEW.localDay "
               "AND a.gameId = NEW.gameId AND a.pk_ID <> NEW.pk_ID) "
               "ON CONFLICT (profileId, day) DO UPDATE SET games = games + 1; "
               // The word's standing, and its time into the ring.
               "INSERT INTO WordState (profileId, wordId, topic, asked, known, daysCounted, lastDay, reviewStep, "
               "dueDay, lastRow, nTimes, %2) VALUES (NEW.profileId, NEW.wordId, (SELECT topic FROM Questions WHERE "
               "pk_ID = NEW.wordId), NEW.asked, NEW.known, NEW.daysCounted, NEW.lastDay, NEW.reviewStep, NEW.dueDay, "
               "NEW.pk_ID, CASE WHEN %3 THEN 1 ELSE 0 END%4) ON CONFLICT (profileId, wordId) DO UPDATE SET "
               "asked = excluded.asked, known = excluded.known, daysCounted = excluded.daysCounted, "
               "lastDay = excluded.lastDay, reviewStep = excluded.reviewStep, dueDay = excluded.dueDay, "
               "lastRow = excluded.lastRow%5, nTimes = nTimes + excluded.nTimes; END")
        .arg(bad, TimeColumnList(QString()), timed, ringInsert, ringUpdate);
}

// While a word is rejected the log trigger charts nothing for it, so accepting it again puts its
// whole log back, with any answers logged meanwhile. The reject trigger must fire only when the
// type crosses to or from the rejected one: on any other change it would add the word twice.
QStringList WordTriggers()
{
    const QString bad = Quoted(CustomWordQueries::BAD_WORD_TYPE);
    return {
        // A deleted word leaves the chart (unless it had already, rejected)
        // and its states go.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_Questions_state_delete AFTER DELETE ON Questions BEGIN ")
            + ChartChangesOfWord(QStringLiteral("OLD.pk_ID"), QStringLiteral("OLD.topic"), QStringLiteral("-1"),
                                 QStringLiteral("OLD.type <> ") + bad)
            + QStringLiteral("DELETE FROM WordState WHERE profileId IN (SELECT pk_ID FROM Profiles) "
                             "AND wordId = OLD.pk_ID; END"),
        // A rejected word leaves the chart, an accepted one comes back.
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_Questions_state_reject AFTER UPDATE OF type ON Questions "
                       "WHEN (OLD.type = %1) <> (NEW.type = %1) BEGIN ")
                .arg(bad)
            + ChartChangesOfWord(QStringLiteral("NEW.pk_ID"), QStringLiteral("NEW.topic"),
                                 QStringLiteral("CASE WHEN NEW.type = %1 THEN -1 ELSE 1 END").arg(bad),
                                 QStringLiteral("1"))
            + QStringLiteral("END"),
    };
}

// Gives -1 when there are no times. An even count gives the mean of the middle two in whole
// milliseconds: 900, 1200, 1500 and 2000 give (1200 + 1500) / 2 = 1350.
int Median(QList<int> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}
}  // namespace

// AnswerLog and Questions must exist before these run, since SQLite refuses a trigger on a missing
// table. With IF NOT EXISTS a file keeps the trigger it has, so edited trigger text reaches it
// only after the old one is dropped.
QStringList WordStateStore::SchemaStatements()
{
    QStringList statements = Tables(QStringLiteral("CREATE TABLE IF NOT EXISTS"), QStringLiteral("CREATE INDEX IF NOT EXISTS "));
    statements << LogTrigger() << WordTriggers();
    return statements;
}

// Temporary tables hide the file's tables of the same name on this connection, so statements that
// name no schema then work on these.
QStringList WordStateStore::TemporarySchemaStatements()
{
    return Tables(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS"), QStringLiteral("CREATE INDEX IF NOT EXISTS temp."));
}

// StandingAt reads these by position, so the two must change together. `alias` may stand for any
// table with these columns; AnswerLog has them too.
QString WordStateStore::StandingColumns(const QString& alias)
{
    return QStringLiteral("%1.asked, %1.known, %1.daysCounted, %1.lastDay, %1.reviewStep, %1.dueDay").arg(alias);
}

WordStanding WordStateStore::StandingAt(const QSqlQuery& query, int first)
{
    WordStanding s;
    // asked is NOT NULL in WordState, so a NULL from there means an outer join found no row, and
    // the word counts as never asked.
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

QString WordStateStore::TimeColumns(const QString& alias) { return TimeColumnList(alias + QLatin1Char('.')); }

// Expects the columns in a row from `first`, as TimeColumns lists them. Unused slots are left out,
// so a word with two times gets the median of those two.
int WordStateStore::MedianAt(const QSqlQuery& query, int first)
{
    QList<int> times;
    for (int i = 0; i < RECENT_TIMES; ++i)
        if (const QVariant v = query.value(first + i); !v.isNull())
            times.append(v.toInt());
    return Median(times);
}

QString WordStateStore::StandingSql()
{
    return QStringLiteral("SELECT ") + StandingColumns(QStringLiteral("s"))
        + QStringLiteral(" FROM WordState s WHERE s.profileId = ? AND s.wordId = ?");
}

// A closed database, a failing query and a word without a row all give the never-asked standing;
// the caller can't tell them apart.
WordStanding WordStateStore::StandingOf(int profileId, int wordId) const
{
    if (!m_db.isOpen())
        return {};
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(StandingSql());
    query.bindValue(0, profileId);
    query.bindValue(1, wordId);
    if (!query.exec() || !query.next())
        return {};
    return StandingAt(query, 0);
}

bool WordStateStore::Rebuild(int profileId) const
{
    if (!m_db.isOpen())
        return false;
    QSqlDatabase db = m_db;
    // Qt refuses a second transaction on the connection: inside the caller's,
    // the rows go with it.
    const bool own = db.transaction();
    const bool ok = RebuildRows(profileId);
    // Nothing is committed or rolled back here: on false the caller's transaction may hold half
    // the rows, so the caller has to roll back.
    if (!own)
        return ok;
    if (ok && db.commit())
        return true;
    SuperTracer::Log(QStringLiteral("Rebuilding the word states failed: ") + db.lastError().text(), 100);
    db.rollback();
    return false;
}

bool WordStateStore::RebuildAll() const
{
    if (!m_db.isOpen())
        return false;
    // The ids are gathered first and the query ends with its block, so no read of these tables is
    // open while Rebuild deletes from them. The UNION brings in children who have states but no
    // log rows, whose leftovers are then cleared.
    QList<int> profiles;
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT profileId FROM AnswerLog UNION SELECT profileId FROM WordState")))
            return false;
        while (query.next())
            profiles.append(query.value(0).toInt());
    }
    bool ok = true;
    // Rebuild stands before && so that one child's failure does not keep the rest from being
    // rebuilt.
    for (int profile : profiles)
        ok = Rebuild(profile) && ok;
    return ok;
}

// Returns false at the first failure with the earlier writes still in place, and relies on the
// transaction around it to undo them.
bool WordStateStore::RebuildRows(int profileId) const
{
    // The inserts further down have no ON CONFLICT clause, so an old row left here would break a
    // primary key.
    for (const QString& table : DerivedTables()) {
        QSqlQuery clear(m_db);
        clear.prepare(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE profileId = :profileId"));
        clear.bindValue(QStringLiteral(":profileId"), profileId);
        if (!ExecOrTrace(clear, "Clearing the word states"))
            return false;
    }

    struct Word
    {
        WordStanding standing;
        qint64 lastRow = 0;
        int nTimes = 0;
        std::array<int, RECENT_TIMES> ring{};
    };
    QHash<int, Word> words;
    QHash<std::pair<int, int>, int> changes;  // (word, day) -> change of known
    QHash<int, QSet<qint64>> games;           // day -> games
    struct Fix
    {
        qint64 row;
        WordStanding standing;
    };
    // Corrections wait until the log has been read to its end, so AnswerLog is not updated under
    // its own open SELECT.
    QList<Fix> fixes;
    {
        // Every row of the child's log: read through SQLite's C interface.
        SqliteStatement log(m_db,
                            "SELECT pk_ID, wordId, localDay, gameId, isRight, firstTap, responseMs, asked, known, "
                            "daysCounted, lastDay, reviewStep, dueDay FROM AnswerLog WHERE profileId = ? ORDER BY pk_ID",
                            "Reading the answer log");
        log.Bind(1, profileId);
        SqliteStatement::Stepped stepped;
        while ((stepped = log.Step()) == SqliteStatement::Stepped::Row) {
            const qint64 row = log.Int64(0);
            const int wordId = log.Int(1);
            const AnswerFact fact{log.Int(2), log.Int(4) != 0, log.Int(5) != 0, log.Int(6)};
            Word& word = words[wordId];
            const WordStanding after = WordStateRule::Step(word.standing, fact);
            // A word that becomes known on day 12 adds +1 there, and a miss on day 15 adds -1 on
            // day 15. Both changes on one day add up to 0.
            if (after.known != word.standing.known)
                changes[{wordId, after.lastDay}] += after.known ? 1 : -1;
            const WordStanding logged{log.Int(7) != 0, log.Int(8) != 0, log.Int(9), log.Int(10), log.Int(11),
                                      log.Int(12)};
            // A row whose stored standing disagrees with the replay is corrected, because the
            // Questions triggers work out chart changes from the log's known and lastDay.
            if (logged != after)
                fixes.append({row, after});
            word.standing = after;
            word.lastRow = row;
            // The slot rule is the trigger's: with nine slots the tenth time finds nTimes at 9 and
            // replaces slot 0. Slow right answers are timed too.
            if (fact.firstTap && fact.right)
                word.ring[size_t(word.nTimes++ % RECENT_TIMES)] = fact.responseMs;
            games[fact.day].insert(log.Int64(3));
        }
        if (stepped == SqliteStatement::Stepped::Failed)
            return false;
    }

    QSqlQuery fix(m_db);
    fix.prepare(QStringLiteral("UPDATE AnswerLog SET asked = ?, known = ?, daysCounted = ?, lastDay = ?, "
                               "reviewStep = ?, dueDay = ? WHERE pk_ID = ?"));
    for (const Fix& f : fixes) {
        const WordStanding& s = f.standing;
        for (const QVariant& v : {QVariant(int(s.asked)), QVariant(int(s.known)), QVariant(s.daysCounted),
                                  QVariant(s.lastDay), QVariant(s.reviewStep), QVariant(s.dueDay), QVariant(f.row)})
            fix.addBindValue(v);
        if (!ExecOrTrace(fix, "Setting a logged standing"))
            return false;
    }

    // The levels of the words, and which ones count on the chart.
    QHash<int, std::pair<QString, bool>> levels;
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT pk_ID, topic, type FROM Questions")))
            return false;
        // The flag is false for a rejected word or one without a level: it keeps its state but
        // stays off the chart.
        while (query.next())
            levels.insert(query.value(0).toInt(),
                          {query.value(1).toString(), query.value(2).toString() != CustomWordQueries::BAD_WORD_TYPE
                                                          && !query.value(1).isNull()});
    }

    QSqlQuery state(m_db);
    state.prepare(QStringLiteral("INSERT INTO WordState (profileId, wordId, topic, asked, known, daysCounted, lastDay, "
                                 "reviewStep, dueDay, lastRow, nTimes, ")
                  + TimeColumnList(QString()) + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?")
                  + QStringLiteral(", ?").repeated(RECENT_TIMES) + QStringLiteral(")"));
    for (auto it = words.cbegin(); it != words.cend(); ++it) {
        // A deleted word has no state, as its trigger left it.
        const auto level = levels.find(it.key());
        if (level == levels.cend())
            continue;
        const Word& w = it.value();
        const WordStanding& s = w.standing;
        for (const QVariant& v :
             {QVariant(profileId), QVariant(it.key()), QVariant(level->first),
              QVariant(int(s.asked)), QVariant(int(s.known)), QVariant(s.daysCounted), QVariant(s.lastDay),
              QVariant(s.reviewStep), QVariant(s.dueDay), QVariant(w.lastRow), QVariant(w.nTimes)})
            state.addBindValue(v);
        // Unused ring entries hold 0, which must go in as NULL or they would count as 0 ms in the
        // median. With nTimes at 2 only t0 and t1 get values.
        for (int i = 0; i < RECENT_TIMES; ++i)
            state.addBindValue(i < w.nTimes ? QVariant(w.ring[size_t(i)]) : QVariant());
        if (!ExecOrTrace(state, "Storing a word state"))
            return false;
    }

    QHash<std::pair<QString, int>, int> chart;  // (level, day) -> change of known
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        const auto level = levels.find(it.key().first);
        // Words of one level and day are summed here, so one word gained and another lost leave a
        // row with delta 0.
        if (level != levels.cend() && level->second)
            chart[{level->first, it.key().second}] += it.value();
    }
    QSqlQuery known(m_db);
    known.prepare(QStringLiteral("INSERT INTO ChartKnown (profileId, topic, day, delta) VALUES (?, ?, ?, ?)"));
    for (auto it = chart.cbegin(); it != chart.cend(); ++it) {
        for (const QVariant& v : {QVariant(profileId), QVariant(it.key().first), QVariant(it.key().second),
                                  QVariant(it.value())})
            known.addBindValue(v);
        if (!ExecOrTrace(known, "Storing the chart's days"))
            return false;
    }
    QSqlQuery played(m_db);
    played.prepare(QStringLiteral("INSERT INTO ChartGames (profileId, day, games) VALUES (?, ?, ?)"));
    for (auto it = games.cbegin(); it != games.cend(); ++it) {
        for (const QVariant& v : {QVariant(profileId), QVariant(it.key()), QVariant(int(it.value().size()))})
            played.addBindValue(v);
        if (!ExecOrTrace(played, "Storing the games of the days"))
            return false;
    }
    return true;
}
