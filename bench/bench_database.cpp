// Word database figures, timed through the app's own query code (QuizQueries)
// and checked: every timed call must return the rows it should, or the run
// ends with an error, so that a failing query cannot look fast.
//   - first start in a fresh storage folder: open + schema, filling from the
//     shipped data file;
//   - the game selection (SelectGameWords), the level's word count
//     (GetNumberOfWordsForTopic) and one page's wrong answers (WrongAnswerSearch,
//     called as a page calls it), over the shipped words and over 50,000
//     custom words, each without indexes, with the index on
//     Questions(topic, type), with that one plus the one on
//     MediaFiles(fk_questionTable), and with those plus the word-prefix ones
//     on Questions(type, question NOCASE) and Questions(question NOCASE) and
//     the wrong-answer lookups' ones in their shuffled order (the app's
//     schema creates all of them);
//   - the writes of a game: one committed per-answer update (RecordAnswer)
//     and one stored result (SaveQuizResult), each in turn with a bare
//     committed statement of its kind (the disk sets both), and resetting
//     the statistics;
//   - profiles: the selection (least-known first, a level and a custom list)
//     and the problem words with one profile, against the same queries as the
//     release before profiles ran them over the counts in Questions, and
//     again with 30 profiles, each with its own counts and 10,000 results
//     (plus the results log's read); the upgrade of a version 2 database of
//     50,000 custom words to profiles.
// Medians are printed.
//
// Tuning cases: Grade 1 and custom list 3. Held out (do not tune against):
// Grade 3, Pre-primer, custom list 7 and All Levels.
//
//   bench_database [data file]   (default: the packaged data file)
#include "BenchStats.h"
#include "support/Version2Schema.h"
#include "data/DataConfig.h"
#include "data/LevelData.h"
#include "data/ProfileStore.h"
#include "data/RecordsQueries.h"
#include "data/QuizDataDocument.h"
#include "data/QuizQueries.h"
#include "data/WordDatabase.h"
#include "game/WrongAnswerSearch.h"
#include "platform/Paths.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

// The first profile, which holds everything with one profile.
constexpr int PLAYER_1 = 1;

namespace {

// Spread evenly over the lists below, this makes 5,000 words in each custom list.
constexpr int CUSTOM_WORDS = 50000;
constexpr int CUSTOM_LISTS = 10;
constexpr int GAME_WORDS = 15;  // the longest game
constexpr int ANSWERS = 4;  // buttons on a page: the right word and three wrong ones
// An even count, so each printed median is the mean of the 100th and 101st fastest calls.
constexpr int RUNS = 200;

// Marked noreturn so that callers can use a value right after a failed test without a further
// branch.
[[noreturn]] void Fail(const QString& what)
{
    std::fprintf(stderr, "bench_database: %s\n", qPrintable(what));
    std::exit(1);
}

// The message is an argument, so it is built even when the check passes. Keep calls to this
// outside the timed lambdas, or the text formatting would be measured as well.
void Check(bool ok, const QString& what)
{
    if (!ok)
        Fail(QStringLiteral("wrong result: ") + what);
}

using BenchStats::Median;

// Median milliseconds of `runs` calls.
double Time(int runs, const std::function<void()>& work)
{
    // Each call has its own timer, read before the sample is stored, so the vector's growth falls
    // between two measurements and not inside one. Nanoseconds divided by 1e6 give milliseconds.
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return Median(ms);
}

// What the database should hold, kept by the benchmark apart from SQL.
struct WordRow
{
    QString question, type, topic;
};
// The reference the query results are compared with. LoadExpected fills it from the stored rows
// and AddCustomWords extends it with each insert, so it must be kept in step with any other change
// to the words.
struct Expected
{
    QHash<int, WordRow> rows;  // by pk_ID, every word with a sound row (all but the decoys)
    int totalRows = 0;         // decoys included

    int WordsIn(const QString& level) const
    {
        // The word count for All Levels covers the whole table, decoys and custom words included.
        // This differs from InLevel, which leaves both out, so the two must not be swapped in the
        // checks.
        if (level == LevelData::ALL_LEVELS_KEY)
            return totalRows;
        return int(std::count_if(rows.begin(), rows.end(), [&](const WordRow& r) { return r.topic == level; }));
    }
    bool InLevel(const WordRow& r, const QString& level) const
    {
        // A game over All Levels draws on the shipped words only: topics beginning with "custom"
        // are refused here. A custom list is reached by its own key, such as "custom3", through
        // the plain comparison.
        return level == LevelData::ALL_LEVELS_KEY ? !r.topic.startsWith(QLatin1String("custom")) : r.topic == level;
    }
    int SelectableIn(const QString& level) const
    {
        // Decoys need no test here because they never enter rows: they have no sound row.
        return int(std::count_if(rows.begin(), rows.end(), [&](const WordRow& r) { return InLevel(r, level); }));
    }
};

// One page's wrong answers, asked for as a page asks: first words with the
// right word's first letter, then any. Returns them and the queries run.
std::pair<QList<AnswerInfo>, int> PageWrongAnswers(const WrongAnswerSearch& search, const PageVirtualXMLdata& page)
{
    // The right word opens the list, so the search is told about it along with the wrong answers
    // already found, and the number still wanted is ANSWERS minus the list's size: 3 at the first
    // call.
    const AnswerInfo right(page.m_answerText, QString());
    QList<AnswerInfo> answers{right};
    const int layout = PageVirtualXMLdata::QUIZ_LAYOUT_MC_QTS_AT;
    answers += search.GetExtraWrongAnswers(layout, answers, ANSWERS - int(answers.size()), page.m_grammaticalType,
                                           right.m_text.left(1));
    // Read straight after the search and added up by hand, because the second search below is
    // counted separately.
    int queries = search.QueriesRun();
    // The second search runs only when the first letter gave too few. If it gave one word, the
    // list holds 2 and the second call asks for the 2 still wanted, this time without a letter.
    if (answers.size() < ANSWERS) {
        answers += search.GetExtraWrongAnswers(layout, answers, ANSWERS - int(answers.size()), page.m_grammaticalType);
        queries += search.QueriesRun();
    }
    // Drops the right word from the front, so callers get wrong answers only.
    return {answers.mid(1), queries};
}

void CheckWrongAnswers(const QList<AnswerInfo>& wrong, const PageVirtualXMLdata& page, const char* label)
{
    // Exactly three are wanted; a page short of wrong answers would make a search that gives up
    // early look fast.
    Check(wrong.size() == ANSWERS - 1, QStringLiteral("%1: %2 wrong answers for '%3', expected %4")
                                           .arg(label).arg(wrong.size()).arg(page.m_answerText).arg(ANSWERS - 1));
    // Compares each wrong answer with the right word and with those before it, so each pair is
    // tested once: for three wrong answers that is three comparisons with the right word and three
    // among themselves.
    for (qsizetype i = 0; i < wrong.size(); ++i) {
        Check(!WrongAnswerSearch::IsSameOrSoundsAlike(wrong[i].m_text, page.m_answerText),
              QStringLiteral("%1: '%2' offered as a wrong answer to '%3'").arg(label, wrong[i].m_text, page.m_answerText));
        for (qsizetype j = 0; j < i; ++j)
            Check(!WrongAnswerSearch::IsSameOrSoundsAlike(wrong[i].m_text, wrong[j].m_text),
                  QStringLiteral("%1: '%2' and '%3' on one page").arg(label, wrong[i].m_text, wrong[j].m_text));
    }
}

// Each state contains the indexes of the one before it, so the difference between two neighbouring
// printed rows shows what the added indexes bring.
enum class Indexes { NONE, TOPIC_TYPE, TOPIC_TYPE_AND_SOUND_LINK, ALL };
const char* Name(Indexes i)
{
    // There is no default case, so a compiler that warns about unhandled enum values can point
    // here when a state is added.
    switch (i) {
    case Indexes::NONE: return "no index";
    case Indexes::TOPIC_TYPE: return "Questions(topic,type)";
    case Indexes::TOPIC_TYPE_AND_SOUND_LINK: return "+MediaFiles(fk)";
    case Indexes::ALL: return "+word prefix (app's)";
    }
    return "";
}

void SetIndexes(const QSqlDatabase& db, Indexes indexes)
{
    // Drops all the indexes first, so that the result does not depend on the state before: the
    // app's set-up or an earlier call may have left some. The && chain stops at the first
    // statement that fails, and ok carries that to the single test at the end.
    QSqlQuery query(db);
    bool ok = query.exec(QStringLiteral("DROP INDEX IF EXISTS idx_Questions_topic_type"))
        && query.exec(QStringLiteral("DROP INDEX IF EXISTS idx_MediaFiles_fk_questionTable"))
        && query.exec(QStringLiteral("DROP INDEX IF EXISTS idx_Questions_type_question"))
        && query.exec(QStringLiteral("DROP INDEX IF EXISTS idx_Questions_question"));
    // The names come from WordDatabase, so the list dropped here follows the app's own when it
    // changes.
    for (const QString& name : WordDatabase::WrongAnswerIndexNames())
        ok = ok && query.exec(QStringLiteral("DROP INDEX IF EXISTS ") + name);
    if (indexes != Indexes::NONE)
        ok = ok && query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Questions_topic_type ON Questions(topic, type)"));
    // The sound link index is needed for ALL too, as that state builds on this one.
    if (indexes == Indexes::TOPIC_TYPE_AND_SOUND_LINK || indexes == Indexes::ALL)
        ok = ok && query.exec(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS idx_MediaFiles_fk_questionTable ON MediaFiles(fk_questionTable)"));
    if (indexes == Indexes::ALL)
        ok = ok && query.exec(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS idx_Questions_type_question ON Questions(type, question COLLATE NOCASE)"))
            && query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Questions_question ON Questions(question COLLATE NOCASE)"))
            && WordDatabase::CreateWrongAnswerIndexes(db);
    if (!ok)
        Fail(QStringLiteral("cannot set the indexes (%1)").arg(Name(indexes)));
}

// Reads back what the filling stored and checks it against the data file.
void LoadExpected(const QSqlDatabase& db, const QuizDataDocument& doc, Expected& expected)
{
    // The subquery counts the sound rows of each word. A count of 0 marks a decoy, which is added
    // to the total but not to rows.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT q.pk_ID, q.question, q.type, q.topic, "
                               "(SELECT COUNT(*) FROM MediaFiles m WHERE m.fk_questionTable = q.pk_ID) FROM Questions q")))
        Fail(QStringLiteral("cannot read the words back"));
    expected.rows.clear();
    expected.totalRows = 0;
    while (q.next()) {
        ++expected.totalRows;
        if (q.value(4).toInt() > 0)
            expected.rows.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    }
    // Counts the data file's pages per topic without SQL, so that a word lost or stored twice
    // while filling shows up as a different number for its level.
    QHash<QString, int> perTopic;
    for (const QuizDataDocument::Page& page : doc.Pages())
        ++perTopic[page.topic];
    for (auto it = perTopic.begin(); it != perTopic.end(); ++it)
        Check(expected.WordsIn(it.key()) == it.value(),
              QStringLiteral("level %1 holds %2 words with sounds, the data file has %3")
                  .arg(it.key()).arg(expected.WordsIn(it.key())).arg(it.value()));
}

void AddCustomWords(const QSqlDatabase& db, int n, Expected& expected)
{
    // transaction() is not const, so it is called on a copy of the handle. Copies of a
    // QSqlDatabase share one connection, so the inserts below fall inside this transaction.
    // Without it each insert would be committed on its own, which means 100,000 waits for the
    // disk.
    QSqlDatabase(db).transaction();
    QSqlQuery q(db);
    // The placeholder :w stands twice and is bound once: question and answer get the same text.
    q.prepare(QStringLiteral("INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, "
                             "nWrongAnswers) VALUES (:ts, :w, :w, 'n/a', :topic, :r, :wr)"));
    QSqlQuery m(db);
    m.prepare(QStringLiteral("INSERT INTO MediaFiles (created_ts, topic, type, fileName, fk_questionTable) "
                             "VALUES (:ts, :topic, 'mp3', :f, :id)"));
    // A fixed start value makes the same words and counts in every run, so figures from different
    // runs are over equal data.
    quint32 x = 2024;
    const QString ts = WordDatabase::TimestampText(QDateTime::currentDateTime());
    for (int i = 0; i < n; ++i) {
        QString word;
        for (int k = 0; k < 6; ++k) {
            // A linear congruential step, modulo 2^32 through unsigned overflow. The letter is
            // taken from the upper 16 bits because the low bits of such a generator repeat after
            // short cycles.
            x = x * 1664525u + 1013904223u;
            word += QChar('a' + (x >> 16) % 26);
        }
        // The letters may repeat by chance, but the number after them is different for each word,
        // so no two custom words are equal.
        word += QString::number(i);
        // Word 0 goes to custom1, word 9 to custom10 and word 10 to custom1 again.
        const QString topic = QStringLiteral("custom%1").arg(1 + i % CUSTOM_LISTS);
        q.bindValue(QStringLiteral(":ts"), ts);
        q.bindValue(QStringLiteral(":w"), word);
        q.bindValue(QStringLiteral(":topic"), topic);
        // Right counts run from 0 to 4 and wrong counts from 0 to 2, so the score right - 2 *
        // wrong lies between -4 and 4. The negative ones are what the problem-word statements find
        // later.
        q.bindValue(QStringLiteral(":r"), int(x % 5));
        q.bindValue(QStringLiteral(":wr"), int((x >> 8) % 3));
        if (!q.exec())
            Fail(QStringLiteral("cannot add custom word %1").arg(i));
        // Read before the sound row goes in: SQLite keeps one last row id for the connection, and
        // the insert into MediaFiles would replace it.
        const int id = q.lastInsertId().toInt();
        m.bindValue(QStringLiteral(":ts"), ts);
        m.bindValue(QStringLiteral(":topic"), topic);
        m.bindValue(QStringLiteral(":f"), word + QStringLiteral("_20260101120000"));
        m.bindValue(QStringLiteral(":id"), id);
        if (!m.exec())
            Fail(QStringLiteral("cannot add the sound row of custom word %1").arg(i));
        // Recorded at once, so that the checks after this call accept the new words and count
        // them.
        expected.rows.insert(id, {word, QStringLiteral("n/a"), topic});
        ++expected.totalRows;
    }
    if (!QSqlDatabase(db).commit())
        Fail(QStringLiteral("cannot commit the custom words"));
}

// One level to measure. The label is what gets printed and named in failures, the level is the
// topic key the queries receive, and heldOut decides under which heading the case runs.
struct Case
{
    const char* label;
    QString level;
    bool heldOut;
};

void CheckSelection(const QuizQueries::GameSelection& s, const Expected& expected, const Case& c)
{
    // A level smaller than a game must give all its words: with 9 selectable words, 9 are expected
    // and not 15.
    const int want = std::min(GAME_WORDS, expected.SelectableIn(c.level));
    // An empty level would make the size test below pass with 0 words, so it is refused first.
    Check(want > 0, QStringLiteral("%1: the level has no words to select").arg(c.label));
    Check(s.pages.size() == want && s.wordIDs.size() == want,
          QStringLiteral("%1: selection returned %2 words, expected %3").arg(c.label).arg(s.pages.size()).arg(want));
    // The selection involves sound rows as well as words, and a join that met two sound rows for
    // one word would return it twice. The size alone would not show that.
    const QSet<int> distinct(s.wordIDs.begin(), s.wordIDs.end());
    Check(distinct.size() == want, QStringLiteral("%1: selection repeats a word").arg(c.label));
    // Looking the id up in rows also catches decoys, which are missing there.
    for (int id : s.wordIDs) {
        const auto it = expected.rows.find(id);
        Check(it != expected.rows.end() && expected.InLevel(*it, c.level),
              QStringLiteral("%1: selection returned word %2 from outside the level").arg(c.label).arg(id));
    }
}

void QueryFigures(const QSqlDatabase& db, const Expected& expected, const Case& c)
{
    // Walks through the index states from none to the app's full set, measuring the same three
    // queries in each. As ALL comes last, the database is left with the app's indexes.
    const QuizQueries queries(db);
    for (Indexes indexes : {Indexes::NONE, Indexes::TOPIC_TYPE, Indexes::TOPIC_TYPE_AND_SOUND_LINK, Indexes::ALL}) {
        SetIndexes(db, indexes);
        QuizQueries::GameSelection selection;
        // Each call overwrites the selection, so the check that follows sees the result of the
        // last run, and the wrong-answer timing below uses that run's pages.
        const double selectMs = Time(RUNS, [&] { selection = queries.SelectGameWords(PLAYER_1, c.level, GAME_WORDS); });
        CheckSelection(selection, expected, c);

        int count = -1;
        const double countMs = Time(RUNS, [&] { count = queries.GetNumberOfWordsForTopic(c.level); });
        Check(count == expected.WordsIn(c.level), QStringLiteral("%1: word count %2, expected %3")
                                                      .arg(c.label).arg(count).arg(expected.WordsIn(c.level)));

        // One page's wrong answers, for each selected word in turn; checked after timing.
        const WrongAnswerSearch search(db, c.level);
        int next = 0, queriesRun = 0;
        // Keeps each answer list with a pointer to its page so that checking can wait until the
        // timing is over. The pointers lead into selection.pages, so selection must not be
        // assigned again before the loop below has read them.
        std::vector<std::pair<QList<AnswerInfo>, const PageVirtualXMLdata*>> results;
        // Reserved beforehand, so that no timed call pays for moving the earlier results to a
        // larger block.
        results.reserve(RUNS);
        const double wrongMs = Time(RUNS, [&] {
            // Goes round the selected words: with 15 of them, 200 runs make 13 full rounds and ask
            // for the first five once more.
            const PageVirtualXMLdata& page = selection.pages[next++ % selection.pages.size()];
            auto [wrong, n] = PageWrongAnswers(search, page);
            results.emplace_back(std::move(wrong), &page);
            queriesRun += n;
        });
        for (const auto& [wrong, page] : results)
            CheckWrongAnswers(wrong, *page, c.label);
        // The query figure is an average over the runs. A value above the smallest one shows that
        // some pages needed the second search, the one without a first letter.
        std::printf("  %-26s %-21s selection %7.3f [%lld] | word count %7.3f [%d] | page's wrong answers %7.3f "
                    "[%lld, %.1f queries]\n",
                    c.label, Name(indexes), selectMs, qlonglong(selection.pages.size()), countMs, count, wrongMs,
                    qlonglong(results.back().first.size()), double(queriesRun) / RUNS);
    }
    std::fflush(stdout);
}

// For statements that give one number. A statement that returns no row counts as a failure, but a
// NULL would read as 0.
int ReadInt(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        Fail(QStringLiteral("cannot read back: ") + sql);
    return q.value(0).toInt();
}

// Median ms of `work` and of `floor`, called in turn so that the disk's
// moods (a committed write waits for it) fall on both alike.
std::pair<double, double> TimePaired(int runs, const std::function<void()>& work, const std::function<void()>& floor)
{
    // The floor runs first in each round and the work right after it, each with a fresh timer
    // reading, so both lists hold one sample per round.
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        floor();
        b.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        work();
        a.push_back(timer.nsecsElapsed() / 1e6);
    }
    return {Median(a), Median(b)};
}

// The writes of a game, each against a bare committed statement of the same
// kind on a scratch table of the same database.
void WriteFigures(const QSqlDatabase& db, const Expected& expected, const char* label)
{
    // Expects no open transaction: each call is to be committed by itself, as is each bare
    // statement. The scratch table lies in the same database file, so both sides of a pair wait
    // for the same disk and journal.
    const QuizQueries queries(db);
    const int runs = 50;
    QSqlQuery scratch(db);
    // Created without IF NOT EXISTS, so the table must be dropped again at the end: main calls
    // this function twice on one database.
    if (!scratch.exec(QStringLiteral("CREATE TABLE BenchScratch (pk INTEGER PRIMARY KEY, n INT)"))
        || !scratch.exec(QStringLiteral("INSERT INTO BenchScratch (pk, n) VALUES (1, 0)")))
        Fail(QStringLiteral("cannot create the scratch table"));
    // Prepared once, outside the timing, so the floor holds only binding, running and committing
    // the statement.
    QSqlQuery bareUpdate(db), bareInsert(db);
    bareUpdate.prepare(QStringLiteral("UPDATE BenchScratch SET n = n + 1 WHERE pk = :pk"));
    bareInsert.prepare(QStringLiteral("INSERT INTO BenchScratch (n) VALUES (:n)"));
    auto exec = [](QSqlQuery& q, const QString& name, const QVariant& value) {
        q.bindValue(name, value);
        if (!q.exec())
            Fail(QStringLiteral("the bare statement failed"));
    };

    // Takes whichever word the hash lists first. Its order is not fixed, but any word with a sound
    // row serves, since only the growth of its count is checked.
    const int wordID = expected.rows.keys().first();
    // A word not yet answered may have no row in WordStats. The inner SELECT is then NULL, and
    // COALESCE turns it into 0 so that the comparison below has a number to start from.
    const QString right = QStringLiteral("SELECT COALESCE((SELECT nRightAnswers FROM WordStats WHERE fk_profile = 1 AND fk_question = %1), 0)")
                              .arg(wordID);
    const int before = ReadInt(db, right);
    const auto [update, updateFloor] = TimePaired(
        runs, [&] { queries.RecordAnswer(PLAYER_1, wordID, true); }, [&] { exec(bareUpdate, QStringLiteral(":pk"), 1); });
    // All the timed answers are right ones for one word, so its count must have grown by exactly
    // the number of runs. An update that matched nothing would be quick and would show here.
    Check(ReadInt(db, right) == before + runs,
          QStringLiteral("RecordAnswer: the count went from %1 to %2 over %3 answers")
              .arg(before).arg(ReadInt(db, right)).arg(runs));

    // Counted before and after, because the second call finds the results stored by the first.
    const int resultsBefore = ReadInt(db, QStringLiteral("SELECT COUNT(*) FROM QuizResults"));
    const auto [save, saveFloor] = TimePaired(
        runs, [&] { queries.SaveQuizResult(PLAYER_1, QDateTime::currentDateTime(), 5, 2, QStringLiteral("Grade 1")); },
        [&] { exec(bareInsert, QStringLiteral(":n"), 5); });
    Check(ReadInt(db, QStringLiteral("SELECT COUNT(*) FROM QuizResults")) == resultsBefore + runs,
          QStringLiteral("SaveQuizResult did not store every result"));
    // Ends both statements before the DROP: SQLite refuses to drop a table while a statement on it
    // is still active.
    bareUpdate.finish();
    bareInsert.finish();
    if (!scratch.exec(QStringLiteral("DROP TABLE BenchScratch")))
        Fail(QStringLiteral("cannot drop the scratch table"));

    // Comes after the saves above, so there is a result to find.
    bool found = false;
    const double oneRow =
        Time(RUNS, [&] { found = queries.OneRowFound(PLAYER_1); });
    Check(found, QStringLiteral("OneRowFound did not find a stored result"));

    // Placed last because it empties the first profile's counts, which the RecordAnswer check
    // above still had to read.
    const double reset = Time(5, [&] { queries.DeleteWordStats(PLAYER_1); });
    Check(ReadInt(db, QStringLiteral("SELECT COUNT(*) FROM WordStats WHERE fk_profile = 1")) == 0,
          QStringLiteral("DeleteWordStats left counts behind"));
    // Only the label width is set; the times and the ratio keep the default widths. Both labels
    // are shorter than 15 characters, so the two lines align.
    const BenchStats::FloorFormat format{.labelWidth = 15};
    std::printf("  %s (medians of %d, in turn with a bare committed statement):\n", label, runs);
    std::printf("    %s\n", qPrintable(BenchStats::BesideFloor("RecordAnswer", update, "bare UPDATE", updateFloor, format)));
    std::printf("    %s\n", qPrintable(BenchStats::BesideFloor("SaveQuizResult", save, "bare INSERT", saveFloor, format)));
    std::printf("    OneRowFound %7.3f ms | DeleteWordStats (%d words) %7.3f ms\n", oneRow, expected.totalRows, reset);
    std::fflush(stdout);
}

void Cases(const QSqlDatabase& db, const Expected& expected, const QList<Case>& cases, bool heldOut)
{
    // Called once for each value of heldOut, which lets main print a heading between the tuning
    // cases and the held-out ones.
    for (const Case& c : cases)
        if (c.heldOut == heldOut)
            QueryFigures(db, expected, c);
}

void Exec(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    // Long statements are cut to their first 80 characters in the message.
    if (!q.exec(sql))
        Fail(QStringLiteral("cannot run: ") + sql.left(80));
}

// The release before profiles: its selection and problem-word statements
// over the counts in Questions (with its score index), as it ran them (a
// statement prepared at each call, its pages built).
double TodaysSelection(const QSqlDatabase& db, const QString& level)
{
    // Written by the lambda and checked after it, so the value tested is that of the last run.
    int rows = 0;
    const double ms = Time(RUNS, [&] {
        QSqlQuery q(db);
        // The lowest score comes first, so the least-known words lead: 1 right and 2 wrong give
        // -3, which goes before 4 right and none wrong with 4.
        q.prepare(QStringLiteral(
            "SELECT q.pk_ID, q.question, q.answer, q.type, m.fileName, (q.nRightAnswers - 2*q.nWrongAnswers) AS score "
            "FROM Questions q JOIN MediaFiles m ON m.fk_questionTable = q.pk_ID WHERE q.type <> :decoy AND "
            "q.type <> :badWord AND m.type <> :badWord AND q.topic = :topic ORDER BY score ASC LIMIT :limit"));
        q.bindValue(QStringLiteral(":decoy"), WordDatabase::DECOY_TYPE);
        q.bindValue(QStringLiteral(":badWord"), QStringLiteral("bad_word"));
        q.bindValue(QStringLiteral(":topic"), level);
        q.bindValue(QStringLiteral(":limit"), GAME_WORDS);
        q.exec();
        QList<PageVirtualXMLdata> pages;
        while (q.next()) {
            const QString fileName = q.value(4).toString();
            pages.append(PageVirtualXMLdata(q.value(0).toInt(), QStringLiteral("name here"), PageVirtualXMLdata::QUIZ_PAGE_TYPE,
                                            PageVirtualXMLdata::QUIZ_LAYOUT_MC_QTS_AT, q.value(2).toString(),
                                            q.value(1).toString(), fileName, fileName, q.value(3).toString()));
        }
        rows = int(pages.size());
    });
    // Expects a full game, so this may only be called for levels with at least 15 words that have
    // sounds.
    Check(rows == GAME_WORDS, QStringLiteral("today's selection gave %1 words").arg(rows));
    return ms;
}

double TodaysProblemWords(const QSqlDatabase& db)
{
    // SQLite can use an index on an expression only where the statement writes the same
    // expression, so the WHERE clause below must keep the form used here.
    Exec(db, QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Questions_score ON Questions((nRightAnswers - 2*nWrongAnswers))"));
    int rows = 0;
    const double ms = Time(RUNS, [&] {
        QSqlQuery q(db);
        // Set before the query runs: a forward-only result need not keep the rows already passed.
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT q.question, q.answer, q.nRightAnswers, q.nWrongAnswers, "
                              "(q.nRightAnswers - 2*q.nWrongAnswers) AS score FROM Questions q "
                              "WHERE (q.nRightAnswers - 2*q.nWrongAnswers) < 0 ORDER BY score ASC LIMIT 10"));
        QList<RecordsQueries::ProblemWord> words;
        while (q.next())
            words.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(),
                          q.value(4).toInt()});
        rows = int(words.size());
    });
    // Removed once the timing is over, so that the profile queries measured afterwards run with
    // the app's own indexes.
    Exec(db, QStringLiteral("DROP INDEX idx_Questions_score"));
    Check(rows == 10, QStringLiteral("today's problem words gave %1 rows").arg(rows));
    return ms;
}

// Median milliseconds for one profile: the selection from a custom list and from a shipped level,
// the problem words, the test whether there are any, and the recent results.
struct ProfileFigures
{
    double selectList = 0, selectLevel = 0, problems = 0, anyProblem = 0, results = 0;
};

ProfileFigures ProfileQueryFigures(const QSqlDatabase& db, const Expected& expected, int profile)
{
    const QuizQueries quiz(db);
    const RecordsQueries records(db);
    ProfileFigures f;
    // Both cases run through the same selection check; only the level decides which of the two
    // figures gets the time. The labels appear in failure messages only.
    for (const Case& c : {Case{"profiles, custom3", QStringLiteral("custom3"), false},
                          Case{"profiles, Grade 1", QStringLiteral("3"), false}}) {
        QuizQueries::GameSelection selection;
        const double ms = Time(RUNS, [&] { selection = quiz.SelectGameWords(profile, c.level, GAME_WORDS); });
        CheckSelection(selection, expected, c);
        (c.level == QLatin1String("custom3") ? f.selectList : f.selectLevel) = ms;
    }
    QList<RecordsQueries::ProblemWord> words;
    f.problems = Time(RUNS, [&] { words = records.SelectProblemWords(profile, 10); });
    // Relies on the profile having at least ten words with a negative score, which the counts
    // copied or generated in ProfilesFigures provide.
    Check(words.size() == 10, QStringLiteral("problem words: %1 rows").arg(words.size()));
    // Equal scores may follow each other; what fails is a score that is not negative or one lower
    // than its predecessor's.
    for (qsizetype i = 0; i < words.size(); ++i)
        Check(words[i].score < 0 && (i == 0 || words[i - 1].score <= words[i].score),
              QStringLiteral("problem words out of order"));
    bool any = false;
    f.anyProblem = Time(RUNS, [&] { any = quiz.AnyProblemWords(profile); });
    Check(any, QStringLiteral("AnyProblemWords found none"));
    QList<RecordsQueries::Result> log;
    f.results = Time(RUNS, [&] { log = records.SelectRecentResults(profile, 10); });
    // A profile with any result is expected to fill all ten lines, and one without results none.
    // The first profile already has 100 from the two WriteFigures calls when it is measured alone.
    Check(log.size() == std::min(10, quiz.OneRowFound(profile) ? 10 : 0), QStringLiteral("results log: %1 rows").arg(log.size()));
    return f;
}

void PrintProfileFigures(const char* label, const ProfileFigures& f, double todayList, double todayLevel, double todayProblems)
{
    // The factors divide the profile query's time by the older statement's, so 2.00x means twice
    // as slow as today and 0.50x twice as fast. The last two figures have no older counterpart to
    // compare with.
    std::printf("  %-28s select custom3 %7.3f ms (%.2fx today) | Grade 1 %7.3f ms (%.2fx) | problem words %7.3f ms "
                "(%.2fx) | any %7.3f ms | results log %7.3f ms\n",
                label, f.selectList, f.selectList / todayList, f.selectLevel, f.selectLevel / todayLevel, f.problems,
                f.problems / todayProblems, f.anyProblem, f.results);
}

// Measures in a fixed order: the older statements, then one profile holding the same counts, then
// thirty. Each stage adds rows the next one builds on, so the steps cannot change places.
void ProfilesFigures(const QSqlDatabase& db, const Expected& expected)
{
    constexpr int PROFILES = 30;
    constexpr int RESULTS = 10000;
    std::printf("profiles (medians of %d runs):\n", RUNS);
    // The custom words carry counts in the old columns: today's statements read those.
    const double todayList = TodaysSelection(db, QStringLiteral("custom3"));
    const double todayLevel = TodaysSelection(db, QStringLiteral("3"));
    const double todayProblems = TodaysProblemWords(db);
    std::printf("  %-28s select custom3 %7.3f ms | Grade 1 %7.3f ms | problem words %7.3f ms\n",
                "today (counts in Questions)", todayList, todayLevel, todayProblems);

    // The same counts as the first profile's.
    Exec(db, QStringLiteral("INSERT OR REPLACE INTO WordStats (fk_profile, fk_question, nRightAnswers, nWrongAnswers) "
                            "SELECT 1, pk_ID, nRightAnswers, nWrongAnswers FROM Questions "
                            "WHERE nRightAnswers <> 0 OR nWrongAnswers <> 0"));
    // Taken before any other profile is added, so this row shows the cost of the separate counts
    // table alone, without the weight of other children's rows.
    PrintProfileFigures("1 profile", ProfileQueryFigures(db, expected, 1), todayList, todayLevel, todayProblems);

    QElapsedTimer timer;
    timer.start();
    ProfileStore profiles(db);
    // One transaction holds the added profiles, their counts and 300,000 results, so the disk is
    // waited for at the commit and not at each insert.
    QSqlDatabase(db).transaction();
    // The two letters keep the names different: profile 2 becomes "Kid ca", and profile 28, with
    // the same remainder, becomes "Kid cb".
    for (int p = 2; p <= PROFILES; ++p)
        if (!profiles.Add(QStringLiteral("Kid %1%2").arg(QChar('a' + p % 26)).arg(QChar('a' + p / 26)),
                          ProfileStore::FIRST_PICTURE).ok())
            Fail(QStringLiteral("cannot add profile %1").arg(p));
    // Each child has answered about two words in three, its own way, and finished 10,000 games.
    QSqlQuery q(db);
    // Leaving out the pairs whose ids add up to a multiple of 3 keeps two words in three, a
    // different set for neighbouring profiles. Profile 1 is excluded so that its copied counts
    // stay as they were measured before.
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO WordStats (fk_profile, fk_question, nRightAnswers, nWrongAnswers) "
                             "SELECT p.pk_ID, q.pk_ID, (q.pk_ID * p.pk_ID) % 5, (q.pk_ID + 3 * p.pk_ID) % 3 "
                             "FROM Profiles p, Questions q WHERE p.pk_ID > 1 AND (q.pk_ID + p.pk_ID) % 3 <> 0"));
    if (!q.exec())
        Fail(QStringLiteral("cannot add the profiles' counts"));
    q.prepare(QStringLiteral("INSERT INTO QuizResults (created_ts, topic, nRightAnswers, nWrongAnswers, fk_profile) "
                             "VALUES (:ts, 'Grade 1', :r, :w, :p)"));
    const QDateTime t0(QDate(2025, 1, 1), QTime(8, 0));
    // Starts at 1, so the first profile gets the same 10,000 results on top of those it already
    // has.
    for (int p = 1; p <= PROFILES; ++p)
        for (int i = 0; i < RESULTS; ++i) {
            // Games lie ten minutes apart, which spreads 10,000 of them over about 69 days, and
            // the profile's number shifts them by seconds so that no two children share a time.
            q.bindValue(QStringLiteral(":ts"), WordDatabase::TimestampText(t0.addSecs(i * 600 + p)));
            q.bindValue(QStringLiteral(":r"), i % 8);
            q.bindValue(QStringLiteral(":w"), i % 3);
            q.bindValue(QStringLiteral(":p"), p);
            if (!q.exec())
                Fail(QStringLiteral("cannot add a result"));
        }
    if (!QSqlDatabase(db).commit())
        Fail(QStringLiteral("cannot commit the profiles"));
    // Gathers table and index statistics for SQLite's query planner after the tables have grown,
    // so it can choose its plans by their present contents.
    Exec(db, QStringLiteral("ANALYZE"));
    QSqlQuery n(db);
    n.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM WordStats), (SELECT COUNT(*) FROM QuizResults)"));
    n.next();
    // The timer has been running since before the store was made, so this time includes the
    // commit, ANALYZE and the two counts.
    std::printf("  added %d profiles: %d count rows, %d results in %.0f ms\n", PROFILES, n.value(0).toInt(),
                n.value(1).toInt(), timer.nsecsElapsed() / 1e6);
    PrintProfileFigures("30 profiles, the first", ProfileQueryFigures(db, expected, 1), todayList, todayLevel, todayProblems);
    // The 17th profile has generated counts and rows in the middle of the tables, so a query that
    // is quick only for the first profile would stand out here.
    PrintProfileFigures("30 profiles, the 17th", ProfileQueryFigures(db, expected, 17), todayList, todayLevel, todayProblems);
}

// A version 2 database (the release before profiles) of `words` custom words
// with counts and `results` games, written at `path`.
void MakeVersion2(const QString& path, int words, int results)
{
    {
        // The inner block ends the lives of the handle and both queries before removeDatabase is
        // called below. Qt warns that a connection is still in use when one of them outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v2"));
        db.setDatabaseName(path);
        if (!db.open())
            Fail(QStringLiteral("cannot make the version 2 file"));
        for (const QString& sql : Fixtures::Version2Schema())
            Exec(db, sql);
        // As with the custom words, a single transaction spares a disk wait for each row.
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, "
                                 "nWrongAnswers) VALUES ('2025-01-01T00:00:00.000', :w, :w, 'n/a', :topic, :r, :wr)"));
        QSqlQuery m(db);
        m.prepare(QStringLiteral("INSERT INTO MediaFiles (topic, type, fileName, fk_questionTable) VALUES (:topic, 'mp3', :f, :id)"));
        for (int i = 0; i < words; ++i) {
            const QString topic = QStringLiteral("custom%1").arg(1 + i % CUSTOM_LISTS);
            q.bindValue(QStringLiteral(":w"), QStringLiteral("word%1").arg(i));
            q.bindValue(QStringLiteral(":topic"), topic);
            q.bindValue(QStringLiteral(":r"), i % 5);
            // Dividing by 5 first makes the wrong count change only after all five right counts
            // have passed, so the 15 combinations of both come up in turn. Word 7, for example,
            // gets 2 right and 1 wrong.
            q.bindValue(QStringLiteral(":wr"), (i / 5) % 3);
            if (!q.exec())
                Fail(QStringLiteral("cannot add a version 2 word"));
            m.bindValue(QStringLiteral(":topic"), topic);
            m.bindValue(QStringLiteral(":f"), QStringLiteral("word%1_20250101").arg(i));
            m.bindValue(QStringLiteral(":id"), q.lastInsertId());
            if (!m.exec())
                Fail(QStringLiteral("cannot add a version 2 sound row"));
        }
        q.prepare(QStringLiteral("INSERT INTO QuizResults (created_ts, topic, nRightAnswers, nWrongAnswers) "
                                 "VALUES ('2025-01-01T00:00:00.000', 'K', :r, :w)"));
        for (int i = 0; i < results; ++i) {
            q.bindValue(QStringLiteral(":r"), i % 8);
            q.bindValue(QStringLiteral(":w"), i % 3);
            if (!q.exec())
                Fail(QStringLiteral("cannot add a version 2 result"));
        }
        // Committed and closed before returning, so the file is complete when UpgradeFigures
        // copies it.
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v2"));
}

void UpgradeFigures()
{
    constexpr int RESULTS = 10000;
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("v2.db"));
    MakeVersion2(original, CUSTOM_WORDS, RESULTS);
    // Every word whose counts are not both 0.
    int moving = 0;
    // Repeats MakeVersion2's formulas for the counts, so the two must change together. Both are 0
    // only when i is a multiple of 15, which holds for 3,334 of the 50,000 words and leaves
    // 46,666.
    for (int i = 0; i < CUSTOM_WORDS; ++i)
        moving += (i % 5 != 0 || (i / 5) % 3 != 0) ? 1 : 0;
    std::vector<double> ms;
    for (int run = 0; run < 5; ++run) {
        const QString path = dir.filePath(QStringLiteral("run%1.db").arg(run));
        // Each run upgrades a copy of its own, because SetUp changes the file and a second run on
        // it would find nothing left to upgrade.
        QFile::copy(original, path);
        WordDatabase wdb(QStringLiteral("upgrade%1").arg(run));
        wdb.Open(path);
        // Started after Open, so the figure is the time of SetUp, which does the upgrade.
        QElapsedTimer timer;
        timer.start();
        const bool ok = wdb.SetUp();
        ms.push_back(timer.nsecsElapsed() / 1e6);
        // Declared after wdb and therefore destroyed before it, so the query does not outlive its
        // database.
        QSqlQuery q(wdb.GetDB());
        q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM WordStats WHERE fk_profile = 1), "
                              "(SELECT COUNT(*) FROM QuizResults WHERE fk_profile = 1)"));
        q.next();
        // Three things must hold for a run to count: the version reached is the current one, each
        // word with counts has its row under profile 1, and all the results belong to that
        // profile.
        Check(ok && wdb.GetVersion() == DataConfig::DB_VERSION && q.value(0).toInt() == moving
                  && q.value(1).toInt() == RESULTS,
              QStringLiteral("the upgrade moved %1 of %2 counts and %3 of %4 results")
                  .arg(q.value(0).toInt()).arg(moving).arg(q.value(1).toInt()).arg(RESULTS));
    }
    std::printf("upgrade of a version 2 database (%d custom words, %d with counts, %d results) to profiles: "
                "%.1f ms (median of 5, open to set up)\n",
                CUSTOM_WORDS, moving, RESULTS, Median(ms));
}

} // namespace

int main(int argc, char** argv)
{
    // Has to exist before the first database is opened, since Qt's SQL classes need an application
    // object to load their drivers.
    QCoreApplication app(argc, argv);
    const QString dataPath =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : Paths::PackagedFile(QStringLiteral("data/Pellorin-DATA.xml"));

    std::vector<double> parseMs;
    std::optional<QuizDataDocument> doc;
    // The document read by the last of the nine runs is the one used for all the fillings below.
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer parseTimer;
        parseTimer.start();
        doc = QuizDataDocument::ReadFile(dataPath);
        parseMs.push_back(parseTimer.nsecsElapsed() / 1e6);
        if (!doc || doc->Pages().isEmpty())
            Fail(QStringLiteral("cannot read the data file %1").arg(dataPath));
    }
    std::printf("data file: %lld pages, %lld decoy words, read and parsed in %.2f ms (median of 9)\n",
                qlonglong(doc->Pages().size()), qlonglong(doc->DecoyWords().size()), Median(parseMs));

    // First start, each run in a fresh storage folder.
    std::vector<double> openMs, setUpMs, fillMs;
    // Decoys are rows in the same table as the words, so the expected number is the sum of both.
    const int wantRows = int(doc->Pages().size() + doc->DecoyWords().size());
    for (int run = 0; run < 9; ++run) {
        // Declared before the database so that it is destroyed after it: the database object goes
        // first, then the folder with its file.
        QTemporaryDir dir;
        WordDatabase wdb(QStringLiteral("first%1").arg(run));
        QElapsedTimer timer;
        timer.start();
        wdb.Open(dir.filePath(QStringLiteral("Pellorin1_0.db")));
        openMs.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        wdb.SetUp();
        setUpMs.push_back(timer.nsecsElapsed() / 1e6);
        // Stands between the two timed steps without being timed, as the timer is restarted below.
        Check(wdb.TableExists(QStringLiteral("Questions")) && wdb.TableExists(QStringLiteral("MediaFiles")),
              QStringLiteral("the schema was not created"));
        timer.restart();
        wdb.FillFromDataFile(*doc);
        fillMs.push_back(timer.nsecsElapsed() / 1e6);
        Check(wdb.GetNumberOfRows(WordDatabase::StoredRows::Words) == wantRows,
              QStringLiteral("filling stored %1 words, expected %2")
                  .arg(wdb.GetNumberOfRows(WordDatabase::StoredRows::Words)).arg(wantRows));
    }
    std::printf("first start: open %.2f ms, schema %.2f ms, filling (words, sound rows, decoys) %.2f ms  (medians of 9)\n",
                Median(openMs), Median(setUpMs), Median(fillMs));

    QTemporaryDir dir;
    WordDatabase wdb;
    wdb.Open(dir.filePath(QStringLiteral("Pellorin1_0.db")));
    wdb.SetUp();
    wdb.FillFromDataFile(*doc);
    // A handle to the same connection that wdb uses, so the indexes set through it also affect
    // wdb's own queries.
    const QSqlDatabase db = wdb.GetDB();
    Expected expected;
    // Also checks the filling per level, so it must run while the table holds the shipped words
    // only.
    LoadExpected(db, *doc, expected);
    std::printf("rows: %d words (incl. decoys), %d sound rows\n", wdb.GetNumberOfRows(WordDatabase::StoredRows::Words),
                wdb.GetNumberOfRows(WordDatabase::StoredRows::SoundRows));
    std::printf("medians of %d runs, ms [rows returned]; selection of %d words; a page's %d wrong answers\n"
                "  (WrongAnswerSearch as a page calls it, over the selected words in turn; queries per page)\n",
                RUNS, GAME_WORDS, ANSWERS - 1);

    const QString all = LevelData::ALL_LEVELS_KEY;
    // The strings are the topic keys as stored in Questions: the level labelled Grade 1 has the
    // key "3".
    const QList<Case> shipped{
        {"shipped, Grade 1", QStringLiteral("3"), false},
        {"shipped, Grade 3", QStringLiteral("5"), true},
        {"shipped, All Levels", all, true},
    };
    const QList<Case> custom{
        {"+50k custom, custom3", QStringLiteral("custom3"), false},
        {"+50k custom, Grade 1", QStringLiteral("3"), false},
        {"+50k custom, custom7", QStringLiteral("custom7"), true},
        {"+50k custom, Pre-primer", QStringLiteral("1"), true},
        {"+50k custom, All Levels", all, true},
    };
    // All shipped cases run before the custom words are added, because these enlarge the table for
    // each later measurement and change the All Levels word count.
    Cases(db, expected, shipped, false);
    std::printf("held out (do not tune against):\n");
    Cases(db, expected, shipped, true);
    // Writes have to update the indexes too, so the full set is put in place explicitly and does
    // not depend on which case ran last.
    SetIndexes(db, Indexes::ALL);
    WriteFigures(db, expected, "shipped words, app schema");

    QElapsedTimer addTimer;
    addTimer.start();
    // From here on the same database holds both kinds of words, and expected has grown with it.
    AddCustomWords(db, CUSTOM_WORDS, expected);
    std::printf("added %d custom words with sound rows in %.0f ms\n", CUSTOM_WORDS, addTimer.nsecsElapsed() / 1e6);
    Cases(db, expected, custom, false);
    std::printf("held out (do not tune against):\n");
    Cases(db, expected, custom, true);
    SetIndexes(db, Indexes::ALL);
    WriteFigures(db, expected, "+50k custom, app schema");
    // Needs the custom words: their non-zero counts in Questions feed both the older statements
    // and the first profile's copy.
    ProfilesFigures(db, expected);
    // Works in a temporary folder of its own and does not touch the database used above.
    UpgradeFigures();
    return 0;
}
