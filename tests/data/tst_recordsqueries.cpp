/*
 * Checks what the records screen shows: the colour band of an accuracy, the latest results with
 * their percentages, and the problem words, worst first. It also checks the formatting of Unicode
 * date patterns. Results are written through QuizQueries and read back through RecordsQueries on
 * the same connection, so the two classes have to agree on the tables and on how a percentage is
 * rounded. Each test starts from a new database file.
 */
#include "support/WordRows.h"
#include "support/TestMain.h"
#include "data/QuizQueries.h"
#include "data/RecordsQueries.h"
#include "data/WordDatabase.h"
#include "platform/DateFormat.h"
#include <QSqlQuery>
#include <QTemporaryDir>

class TestRecordsQueries : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<WordDatabase> m_wdb;

private slots:
    void init()
    {
        // Removes the file of the test before, which cleanup() has let go of by then. On the first
        // run there is nothing to remove, and the result is not looked at.
        QFile::remove(m_dir.filePath("r.db"));
        m_wdb = std::make_unique<WordDatabase>();
        QVERIFY(m_wdb->Open(m_dir.filePath("r.db")));
        QVERIFY(m_wdb->SetUp());
    }
    void cleanup() { m_wdb.reset(); }

    void accuracyBands_data()
    {
        QTest::addColumn<int>("accuracy");
        QTest::addColumn<QString>("band");
        // The values sit on both sides of each border, such as 29 and 30, where a wrong comparison
        // would show. The doubled percent sign prints one, so a row is named "29%".
        for (auto [a, b] : std::initializer_list<std::pair<int, const char*>>{
                 {0, "color1"}, {9, "color1"}, {29, "color1"}, {30, "color2"}, {49, "color2"}, {50, "color3"},
                 {69, "color3"}, {70, "color4"}, {89, "color4"}, {90, "color5"}, {100, "color5"}})
            QTest::addRow("%d%%", a) << a << QString(b);
    }
    void accuracyBands()
    {
        QFETCH(int, accuracy);
        QFETCH(QString, band);
        QCOMPARE(RecordsQueries::GetRowColor(accuracy), band);
    }

    // The database's accuracy is the percentage rounded up, as the game shows it.
    void resultsNewestFirstWithTheirAccuracy()
    {
        const QuizQueries queries(m_wdb->GetDB());
        const QDateTime t0(QDate(2026, 5, 1), QTime(10, 0));
        // Stored neither oldest nor newest first, so only sorting by time gives the expected
        // order. With a limit of 2 the oldest, "PK", drops out.
        queries.SaveQuizResult(Fixtures::PLAYER_1, t0, 2, 1, "K");
        queries.SaveQuizResult(Fixtures::PLAYER_1, t0.addSecs(-60), 1, 2, "PK");
        queries.SaveQuizResult(Fixtures::PLAYER_1, t0.addSecs(60), 0, 0, "Grade 1");
        const QList<RecordsQueries::Result> rows = RecordsQueries(m_wdb->GetDB()).SelectRecentResults(Fixtures::PLAYER_1, 2);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].topic, QStringLiteral("Grade 1"));
        QCOMPARE(rows[0].accuracy, 0);
        QCOMPARE(rows[0].time, t0.addSecs(60));
        QCOMPARE(rows[1].topic, QStringLiteral("K"));
        QCOMPARE(rows[1].accuracy, 67);
    }

    // The log's figure is the one the results dialog showed, for every game
    // length the options allow and every count of wrong taps up to three a question.
    void logAccuracyIsTheGamesScore()
    {
        const QuizQueries queries(m_wdb->GetDB());
        const QDateTime t0(QDate(2026, 5, 1), QTime(10, 0));
        QList<std::pair<int, int>> games;
        // From 3 right with 0 to 9 wrong up to 15 right with 0 to 45 wrong, 364 games in all.
        for (int right = 3; right <= 15; ++right)
            for (int wrong = 0; wrong <= 3 * right; ++wrong)
                games.append({right, wrong});
        // One transaction around the inserts spares SQLite a commit to disk for each game.
        QVERIFY(m_wdb->GetDB().transaction());
        for (qsizetype i = 0; i < games.size(); ++i)
            QVERIFY(queries.SaveQuizResult(Fixtures::PLAYER_1, t0.addSecs(i), games[i].first, games[i].second, "K"));
        QVERIFY(m_wdb->GetDB().commit());
        const QList<RecordsQueries::Result> rows = RecordsQueries(m_wdb->GetDB()).SelectRecentResults(Fixtures::PLAYER_1, int(games.size()));
        QCOMPARE(rows.size(), games.size());
        // Each row is checked against its own counts, so the order of the rows doesn't matter. The
        // log's figure comes from SQL and the game's from C++, and a change to the rounding in one
        // must be made in the other.
        for (const RecordsQueries::Result& row : rows)
            QVERIFY2(row.accuracy == QuizQueries::CalculateScore(row.nRight, row.nWrong),
                     qPrintable(QString("%1 right %2 wrong: log %3, game %4")
                                    .arg(row.nRight).arg(row.nWrong).arg(row.accuracy)
                                    .arg(QuizQueries::CalculateScore(row.nRight, row.nWrong))));
    }

    // The home screen runs the problem-word query each time it is built: it
    // reads the score index, not the whole word table.
    void problemWordsComeFromTheScoreIndex()
    {
        QSqlQuery plan(m_wdb->GetDB());
        QVERIFY(plan.prepare("EXPLAIN QUERY PLAN " + QuizQueries::GetProblemWordSQL(1)));
        plan.bindValue(":profile", Fixtures::PLAYER_1);
        QVERIFY(plan.exec());
        QStringList steps;
        // Column 3 of the plan is the text that names the index.
        while (plan.next())
            steps << plan.value(3).toString();
        QVERIFY2(steps.join(' ').contains("idx_WordStats_profile_score"), qPrintable(steps.join(" / ")));
        QVERIFY2(!steps.join(' ').contains("TEMP B-TREE"), qPrintable(steps.join(" / ")));  // no sort of its own
    }

    void problemWordsWorstFirst()
    {
        // The scores are a -2, b 4-4 = 0, c 1-8 = -7, d -4 and e 9-2 = 7; only those below zero
        // are problem words. d has "decoy" as its level and not as its type, so it stays in the
        // list.
        const QList<std::tuple<QString, QString, int, int>> words = {
            {"a", "1", 0, 1}, {"b", "custom1", 4, 2}, {"c", "2", 1, 4}, {"d", "decoy", 0, 2}, {"e", "3", 9, 1}};
        for (const auto& [q, t, r, w] : words)
            Fixtures::InsertWord(m_wdb->GetDB(), q, t, "n/a", r, w);
        const QList<RecordsQueries::ProblemWord> rows = RecordsQueries(m_wdb->GetDB()).SelectProblemWords(Fixtures::PLAYER_1, 10);
        QStringList shown;
        for (const RecordsQueries::ProblemWord& p : rows)
            shown << QStringLiteral("%1 %2 %3 %4").arg(p.question).arg(p.score).arg(p.nRight).arg(p.nWrong);
        QCOMPARE(shown, (QStringList{"c -7 1 4", "d -4 0 2", "a -2 0 1"}));
        QCOMPARE(RecordsQueries(m_wdb->GetDB()).SelectProblemWords(Fixtures::PLAYER_1, 1).size(), 1);
    }

    void aClosedDatabaseGivesNoRows()
    {
        m_wdb.reset();
        // A default QSqlDatabase has no driver and can't run a query; the callers get empty lists,
        // the same as when nothing is stored.
        const RecordsQueries queries{QSqlDatabase()};
        QVERIFY(queries.SelectProblemWords(Fixtures::PLAYER_1, 10).isEmpty());
        QVERIFY(queries.SelectRecentResults(Fixtures::PLAYER_1, 10).isEmpty());
    }

    void unicodeDatePatterns_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("12-hour with marker") << QTime(13, 4, 5) << "h:mm:ss a" << "1:04:05 PM";
        // Inside quotes letters are plain text, and two quotes in a row stand for one.
        QTest::newRow("quoted text and a quote") << QTime(9, 0) << "'at' h 'o''clock'" << "at 9 o'clock";
        // kk counts the hours from 1 to 24, so half past midnight is 24:30 and not 00:30.
        QTest::newRow("kk: midnight is 24") << QTime(0, 30) << "kk:mm" << "24:30";
        QTest::newRow("kk: morning two digits") << QTime(7, 30) << "kk:mm" << "07:30";
        QTest::newRow("day name") << QTime(8, 0) << "EEEE, MMM d" << "Friday, May 1";
        QTest::newRow("letters inside quotes stay") << QTime(8, 0) << "yyyy '\n' a" << "2026 \n AM";
    }
    void unicodeDatePatterns()
    {
        QFETCH(QTime, time);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        // The date is fixed at 1 May 2026, a Friday; rows vary only the time and the pattern.
        QCOMPARE(DateFormat::Format(QDateTime(QDate(2026, 5, 1), time), pattern), text);
    }
};

PELLORIN_TEST_MAIN(TestRecordsQueries)
#include "tst_recordsqueries.moc"
