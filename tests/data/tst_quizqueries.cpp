/*
 * Runs the quiz game's queries against a real SQLite file and checks the words they pick, the
 * counts and scores they keep, the results they log and the indexes they read. Each test function,
 * and each of its data rows, starts from a newly made database in init(), stores words with
 * AddWord(), acts through a QuizQueries on the same connection and compares the outcome, often
 * read back with plain SQL. A word's score is its right answers minus twice its wrong ones, and
 * the expected orders rest on that sum.
 */
#include "support/TestMain.h"
#include "support/WordRows.h"
#include "data/LevelData.h"
#include "data/QuizQueries.h"
#include "data/WordDatabase.h"
#include <QFile>
#include <QSqlError>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {
// Tests fill this by position, so the order of the fields matters: {"decoy1", "", 0, 9, "decoy",
// true} is text, topic, right, wrong, type, sound. A new field belongs at the end, with a default.
struct WordSpec
{
    QString text;
    QString topic;
    int right = 0;
    int wrong = 0;
    QString type = QStringLiteral("n/a");
    // Without a sound row a word is left out of a game's selection, though
    // GetNumberOfWordsForTopic("1") still counts it.
    bool withSound = true;
};

using Texts = QStringList;
}

// Qt Test pairs a slot with the one of the same name ending in _data, and calls init() and
// cleanup() around each row, so no row sees the words of another.
class TestQuizQueries : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<WordDatabase> m_wdb;

    // Stores the word and its counts, then the sound row that makes it playable, and returns the
    // id that RecordAnswer() and SetCounts() take.
    int AddWord(const WordSpec& w)
    {
        const int id = Fixtures::InsertWord(m_wdb->GetDB(), w.text, w.topic, w.type, w.right, w.wrong);
        QSqlQuery query(m_wdb->GetDB());
        if (w.withSound) {
            query.prepare("INSERT INTO MediaFiles (topic, type, fileName, fk_questionTable) VALUES (:topic, 'mp3', :f, :id)");
            query.bindValue(":topic", w.topic);
            query.bindValue(":f", w.text + "_snd");
            query.bindValue(":id", id);
            query.exec();
        }
        return id;
    }
    // Built anew at each call, so it uses the connection m_wdb holds at that moment, also after a
    // test has reopened the file.
    QuizQueries Queries() const { return QuizQueries(m_wdb->GetDB()); }
    // The chosen words in game order. A page's answer text is the word's question column, which is
    // the text given to AddWord().
    Texts Selected(const QString& key, int n) const
    {
        Texts texts;
        for (const auto& page : Queries().SelectGameWords(Fixtures::PLAYER_1, key, n).pages)
            texts << page.m_answerText;
        return texts;
    }

    // Gives one string per row with the fields joined by '|'. A NULL field becomes empty text, so
    // a score of -2 for profile 1 and a word 3 that is gone reads "1|3||-2".
    QStringList Column(const QString& sql) const
    {
        QStringList rows;
        QSqlQuery query(m_wdb->GetDB());
        // Stops the whole program on an SQL error: an empty list returned instead could equal
        // another empty list and let a comparison pass. QVERIFY can't be used here, as it returns
        // without a value.
        if (!query.exec(sql))
            qFatal("%s", qPrintable(query.lastError().text()));
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i)
                fields << query.value(i).toString();
            rows << fields.join('|');
        }
        return rows;
    }
    // LevelScores, and what WordStats and the words' levels make it: a row
    // for each counts row (a deleted word's too), its word's level and score.
    QStringList LevelScores() const
    {
        // The left join keeps a score row whose word is gone. The order by both keys is the same
        // as in ExpectedLevelScores(), so the two lists can be compared line by line.
        return Column("SELECT l.fk_profile, l.fk_question, q.topic, l.score FROM LevelScores l "
                      "LEFT JOIN Questions q ON q.pk_ID = l.fk_question ORDER BY l.fk_profile, l.fk_question");
    }
    QStringList ExpectedLevelScores() const
    {
        // Works the score out afresh from the counts: 1 right and 4 wrong give 1 - 2*4 = -7.
        return Column("SELECT s.fk_profile, s.fk_question, q.topic, s.nRightAnswers - 2*s.nWrongAnswers "
                      "FROM WordStats s LEFT JOIN Questions q ON q.pk_ID = s.fk_question ORDER BY s.fk_profile, s.fk_question");
    }
    // Returns SQLite's plan for a statement, one step per line, without running the statement
    // itself. The keys of binds include the colon, as in ":topic".
    QString Plan(const QString& sql, const QVariantMap& binds) const
    {
        QSqlQuery query(m_wdb->GetDB());
        query.prepare("EXPLAIN QUERY PLAN " + sql);
        for (auto it = binds.cbegin(); it != binds.cend(); ++it)
            query.bindValue(it.key(), it.value());
        if (!query.exec())
            qFatal("%s", qPrintable(query.lastError().text()));
        QStringList steps;
        // Column 3 of EXPLAIN QUERY PLAN is the readable detail; the ones before it are numbers
        // that link the steps.
        while (query.next())
            steps << query.value(3).toString();
        return steps.join('\n');
    }

private slots:
    void init()
    {
        // The old database has to be let go before its file is removed, since some systems refuse
        // to delete an open file and the next test would then start with old words.
        m_wdb.reset();
        m_wdb = std::make_unique<WordDatabase>();
        QFile::remove(m_dir.filePath("q.db"));
        QVERIFY(m_wdb->Open(m_dir.filePath("q.db")));
        QVERIFY(m_wdb->SetUp());
    }
    void cleanup() { m_wdb.reset(); }

    // Words as "text:right:wrong", with ":silent" for a word without a sound row.
    void selectionOrder_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("limit");
        QTest::addColumn<Texts>("expected");
        // The scores are 3, 2-2 = 0, 0-2 = -2 and 1-2 = -1. The words go in unsorted, so the order
        // of storing can't pass for the order by score.
        QTest::newRow("score order: right - 2 x wrong")
            << QStringList{"plus3:3:0", "zero:2:1", "minus2:0:1", "minus1:1:1"} << 7
            << Texts({"minus2", "minus1", "zero", "plus3"});
        // Scores 19, 18, ... 0 from right answers only, one word without its sound.
        QStringList twenty;
        // w19 has no right answers and scores 0, w18 scores 1, and so on up to w0 with 19. w17
        // would be third lowest, but its fourth field marks it silent.
        for (int i = 0; i < 20; ++i)
            twenty << QStringLiteral("w%1:%2:0%3").arg(i).arg(19 - i).arg(i == 17 ? ":silent" : "");
        // The silent w17 doesn't use up one of the seven places: w16 moves up and the list runs on
        // to w12, which scores 7.
        QTest::newRow("lowest scores up to the limit") << twenty << 7
                                                       << Texts({"w19", "w18", "w16", "w15", "w14", "w13", "w12"});
        QTest::newRow("limit of none") << twenty << 0 << Texts();
    }
    void selectionOrder()
    {
        QFETCH(QStringList, words);
        QFETCH(int, limit);
        for (const QString& word : words) {
            const QStringList f = word.split(':');
            // "w17:2:0:silent" splits into four fields and so gets no sound row; a word with three
            // fields gets one.
            AddWord({f[0], "3", f[1].toInt(), f[2].toInt(), "n/a", f.size() < 4});
        }
        AddWord({"other", "2", 0, 5});  // another level, however low its score
        const auto selection = Queries().SelectGameWords(Fixtures::PLAYER_1, "3", limit);
        Texts texts;
        for (const auto& page : selection.pages)
            texts << page.m_answerText;
        QTEST(texts, "expected");
        // The ids and the pages are parallel lists: entry i of one belongs to entry i of the
        // other.
        QCOMPARE(selection.wordIDs.size(), selection.pages.size());
        for (int i = 0; i < selection.pages.size(); ++i)
            QCOMPARE(selection.wordIDs.at(i), selection.pages.at(i).m_ID);
    }

    void levelSelection_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<Texts>("expected");
        // Both words score 0, and words with equal scores are expected in the order they were
        // added.
        QTest::newRow("short custom list") << "custom2" << Texts({"c2a", "c2b"});
        // Level 1 also holds decoy2 with a score of -18, which would come first if the word's type
        // were not looked at.
        QTest::newRow("grade level") << "1" << Texts({"one"});
        // The three built-in words score 0, 1 and 2. If custom lists were taken in, c1 with 0 -
        // 2*3 = -6 would lead the list.
        QTest::newRow("all levels: built-in only") << LevelData::ALL_LEVELS_KEY << Texts({"one", "two", "five"});
        QTest::newRow("unknown level") << "custom9" << Texts();
        // The whole string is compared as a level's key and matches none. Pasted into the
        // statement, its quotes would turn the condition into one that is true for every word.
        QTest::newRow("key is never SQL") << "1' OR '1'='1" << Texts();
    }
    void levelSelection()
    {
        QFETCH(QString, key);
        AddWord({"one", "1", 0, 0});
        // The right answers rise from "one" to "five" so that their order in the mixed game is
        // settled by score alone.
        AddWord({"two", "2", 1, 0});
        AddWord({"five", "5", 2, 0});
        AddWord({"c2a", "custom2", 0, 0});
        AddWord({"c2b", "custom2", 0, 0});
        AddWord({"c1", "custom1", 0, 3});
        AddWord({"decoy1", "", 0, 9, "decoy", true});      // even with a sound row
        AddWord({"decoy2", "1", 0, 9, "decoy", true});
        QTEST(Selected(key, 7), "expected");
    }

    // The game asks with the stored answer and expects the stored question, while both sides play
    // the same sound.
    void pagesTakeQuestionAndAnswerCrosswise()
    {
        QSqlQuery query(m_wdb->GetDB());
        // Written by hand rather than with AddWord(), so that question and answer differ and a
        // swap shows.
        QVERIFY(query.exec("INSERT INTO Questions (question, answer, type, topic, nRightAnswers, nWrongAnswers) "
                           "VALUES ('Q', 'A', 'adj', '4', 0, 0)"));
        // Read at once, because the next statement inserts a row too and would change the last id.
        const int id = query.lastInsertId().toInt();
        QVERIFY(query.exec(QStringLiteral("INSERT INTO MediaFiles (topic, type, fileName, fk_questionTable) "
                                          "VALUES ('4', 'mp3', 'A_snd', %1)").arg(id)));
        const auto selection = Queries().SelectGameWords(Fixtures::PLAYER_1, "4", 7);
        QCOMPARE(selection.pages.size(), 1);
        const PageVirtualXMLdata& page = selection.pages.first();
        QCOMPARE(page.m_ID, id);
        QCOMPARE(page.m_name, QStringLiteral("name here"));
        QCOMPARE(page.m_type, QStringLiteral("quizX"));
        QCOMPARE(page.m_quizLayout, PageVirtualXMLdata::QUIZ_LAYOUT_MC_QTS_AT);
        QCOMPARE(page.m_questionText, QStringLiteral("A"));
        QCOMPARE(page.m_answerText, QStringLiteral("Q"));
        QCOMPARE(page.m_questionSound, QStringLiteral("A_snd"));
        QCOMPARE(page.m_answerSound, QStringLiteral("A_snd"));
        QCOMPARE(page.m_grammaticalType, QStringLiteral("adj"));
        // The selection leaves the wrong answers empty; a page from it carries just the word's own
        // texts and sounds.
        QVERIFY(page.GetWrongAnswersArray().isEmpty());
        QCOMPARE(selection.wordIDs, QList<int>({id}));
    }

    void answersMoveWordsAndResetsClearThem()
    {
        const int a = AddWord({"a", "1"});
        const int b = AddWord({"b", "1"});
        const int c = AddWord({"c", "custom1"});
        QuizQueries q = Queries();
        QVERIFY(q.RecordAnswer(Fixtures::PLAYER_1, a, true));
        QVERIFY(q.RecordAnswer(Fixtures::PLAYER_1, a, true));
        QVERIFY(q.RecordAnswer(Fixtures::PLAYER_1, b, false));
        QVERIFY(q.RecordAnswer(Fixtures::PLAYER_1, c, false));
        // Two right answers put a at 2 and one wrong answer puts b at -2, so b comes first
        // although it was stored later.
        QCOMPARE(Selected("1", 7), Texts({"b", "a"}));
        // A word that isn't stored is not counted, and says so.
        QVERIFY(!q.RecordAnswer(Fixtures::PLAYER_1, c + 1000, true));
        // Neither id belongs to a word: c + 1000 lies far past the last one stored, and -1 is
        // below any id handed out.
        QVERIFY(!q.RecordAnswer(Fixtures::PLAYER_1, -1, false));

        QVERIFY(q.DeleteWordStats(Fixtures::PLAYER_1));  // every level, custom lists included
        QSqlQuery query(m_wdb->GetDB());
        // COALESCE covers an empty table, where SUM gives NULL. The check therefore holds whether
        // the reset removes the rows or sets them to zero.
        QVERIFY(query.exec("SELECT COALESCE(SUM(nRightAnswers) + SUM(nWrongAnswers), 0) FROM WordStats") && query.next());
        QCOMPARE(query.value(0).toInt(), 0);
    }

    void resultsAndTheirAccuracy()
    {
        QuizQueries q = Queries();
        QVERIFY(!q.OneRowFound(Fixtures::PLAYER_1));
        const QDateTime t(QDate(2026, 3, 5), QTime(14, 3, 7));
        // The level's name has a line break in it for display; the log is expected to hold "Grade
        // 2" with a space instead.
        LevelData grade2("Grade\n2", "4", false, false);
        QVERIFY(q.SaveQuizResult(Fixtures::PLAYER_1, t, 2, 1, grade2.GetResultsLogTableLevelName()));
        // Saved out of time order, so the list below can come out newest first only by sorting on
        // the timestamp.
        QVERIFY(q.SaveQuizResult(Fixtures::PLAYER_1, t.addSecs(60), 1, 2, "All Levels"));
        // A game without answers must not divide by zero, and the apostrophe in the name must be
        // stored as it is.
        QVERIFY(q.SaveQuizResult(Fixtures::PLAYER_1, t.addSecs(-60), 0, 0, "Tom's list"));
        QVERIFY(q.OneRowFound(Fixtures::PLAYER_1));

        QSqlQuery query(m_wdb->GetDB());
        // The accuracy text brings its own space at both ends, so it fits between the comma and
        // FROM.
        QVERIFY(query.exec("SELECT created_ts, topic," + QuizQueries::GetQuizResultAccuracySQL()
                           + "FROM QuizResults ORDER BY created_ts DESC LIMIT 10"));
        QStringList rows;
        while (query.next())
            rows << QStringList({WordDatabase::ParseTimestamp(query.value(0)).toString("yyyyMMddHHmmss"),
                                 query.value(1).toString(), query.value(2).toString()}).join('|');
        QCOMPARE(rows, QStringList({"20260305140407|All Levels|34", "20260305140307|Grade 2|67",
                                    "20260305140207|Tom's list|0"}));

        QVERIFY(q.DeleteQuizResults(Fixtures::PLAYER_1));
        QVERIFY(!q.OneRowFound(Fixtures::PLAYER_1));

        // A refused write is told, not taken for stored.
        QVERIFY(query.exec("CREATE TRIGGER refuse BEFORE INSERT ON QuizResults BEGIN SELECT RAISE(ABORT, 'full'); END"));
        // The trigger makes SQLite abort the insert, a way to get a failed write with the database
        // otherwise in order.
        QVERIFY(!q.SaveQuizResult(Fixtures::PLAYER_1, t, 1, 0, "PK"));
        QVERIFY(!q.OneRowFound(Fixtures::PLAYER_1));
    }

    // The score is the share of right answers in percent, rounded up to a whole number.
    void calculateScore_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("score");
        // No answers would mean a division by zero, so this case is fixed at 0.
        QTest::newRow("no answers") << 0 << 0 << 0;
        QTest::newRow("1 right 2 wrong") << 1 << 2 << 34;
        QTest::newRow("2 right 1 wrong") << 2 << 1 << 67;
        QTest::newRow("all right") << 7 << 0 << 100;
        QTest::newRow("all wrong") << 0 << 4 << 0;
        QTest::newRow("7 right 1 wrong") << 7 << 1 << 88;
        QTest::newRow("7 right 2 wrong") << 7 << 2 << 78;
        // 500/7 is 71.4, which rounding to the nearest would make 71. This row tells rounding up
        // apart from it; 7 right and 1 wrong, at 87.5, would not.
        QTest::newRow("5 right 2 wrong") << 5 << 2 << 72;
    }
    void calculateScore()
    {
        QFETCH(int, right);
        QFETCH(int, wrong);
        QTEST(QuizQueries::CalculateScore(right, wrong), "score");
    }

    void sqlTextBuilders()
    {
        // The text is compared to the letter, spaces included, because callers paste it into
        // longer statements.
        QCOMPARE(QuizQueries::GetQuestionScoreSQL("q"), QStringLiteral(" (q.nRightAnswers - 2*q.nWrongAnswers) AS score "));
        // Adding the number of answers less one before the whole-number division rounds up: 5
        // right and 2 wrong give (500 + 7 - 1)/7 = 72, as CalculateScore() does.
        QCOMPARE(QuizQueries::GetQuizResultAccuracySQL(),
                 QStringLiteral(" CASE (nRightAnswers + nWrongAnswers) WHEN 0 THEN 0 ELSE "
                                "(100*nRightAnswers + nRightAnswers + nWrongAnswers - 1)/(nRightAnswers + nWrongAnswers) "
                                "END AS accuracy "));
    }

    void wordCounts()
    {
        AddWord({"one", "1"});
        AddWord({"two", "1", 0, 0, "n/a", false});  // no sound row: still counted
        AddWord({"c", "custom1"});
        AddWord({"d", "", 0, 0, "decoy"});
        QuizQueries q = Queries();
        QCOMPARE(q.GetNumberOfWordsForTopic("1"), 2);
        QCOMPARE(q.GetNumberOfWordsForTopic("custom1"), 1);
        QCOMPARE(q.GetNumberOfWordsForTopic("custom2"), 0);
        // The key for all levels counts every stored word here, the custom list's and the decoy
        // included, whereas a game chosen with the same key leaves both out.
        QCOMPARE(q.GetNumberOfWordsForTopic(LevelData::ALL_LEVELS_KEY), 4);
    }

    // The home screen's two presence reads; a read that fails answers no.
    void presenceReads_data()
    {
        QTest::addColumn<QStringList>("words");  // "text:right:wrong"
        QTest::addColumn<int>("results");
        QTest::addColumn<bool>("tablesGone");
        QTest::addColumn<bool>("anyResults");
        QTest::addColumn<bool>("anyProblemWords");
        QTest::newRow("nothing stored") << QStringList() << 0 << false << false << false;
        QTest::newRow("a result") << QStringList{"a:0:0"} << 1 << false << true << false;
        // A problem word is one with a score below zero. 2 right and 1 wrong make exactly 0, as
        // does a word without answers.
        QTest::newRow("score 0 is no problem") << QStringList{"a:2:1", "b:0:0"} << 0 << false << false << false;
        QTest::newRow("score -1 is") << QStringList{"a:3:0", "b:1:1"} << 0 << false << false << true;
        QTest::newRow("both") << QStringList{"a:0:2"} << 3 << false << true << true;
        // The same stored data as the row above, so both answers would be yes if the tables could
        // still be read.
        QTest::newRow("tables gone") << QStringList{"a:0:2"} << 3 << true << false << false;
    }
    void presenceReads()
    {
        QFETCH(QStringList, words);
        QFETCH(int, results);
        QFETCH(bool, tablesGone);
        for (const QString& word : words) {
            const QStringList f = word.split(':');
            AddWord({f[0], "1", f[1].toInt(), f[2].toInt()});
        }
        QuizQueries q = Queries();
        for (int i = 0; i < results; ++i)
            QVERIFY(q.SaveQuizResult(Fixtures::PLAYER_1, QDateTime::currentDateTime(), 1, 1, "PK"));
        // Done after the words and results are stored, so that a "no" comes from the failed read
        // and not from an empty table.
        if (tablesGone) {
            QSqlQuery query(m_wdb->GetDB());
            QVERIFY(query.exec("DROP TABLE QuizResults") && query.exec("DROP TABLE Questions"));
        }
        QTEST(q.OneRowFound(Fixtures::PLAYER_1), "anyResults");
        QTEST(q.AnyProblemWords(Fixtures::PLAYER_1), "anyProblemWords");
    }

    // Scene set-ups give a word its counts: the first one written so, never a decoy.
    void setWordCounts_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("set");
        QTest::addColumn<Texts>("counts");  // "text/topic/type:right:wrong", by pk_ID
        const Texts before{"cat/1/n/a:0:0", "cat/custom1/n/a:0:0", "dog//decoy:0:0", "Dog/2/n:0:0"};
        // "cat" stands in two levels; only the one with the lower pk_ID takes the counts.
        QTest::newRow("first of two") << "cat" << true
                                      << Texts{"cat/1/n/a:4:3", "cat/custom1/n/a:0:0", "dog//decoy:0:0", "Dog/2/n:0:0"};
        QTest::newRow("a decoy is left alone") << "dog" << false << before;
        // Matching without regard to case would reach the decoy "dog" first, as it was stored
        // before "Dog".
        QTest::newRow("letter case counts") << "Dog" << true
                                            << Texts{"cat/1/n/a:0:0", "cat/custom1/n/a:0:0", "dog//decoy:0:0", "Dog/2/n:4:3"};
        QTest::newRow("no such word") << "cow" << false << before;
    }
    void setWordCounts()
    {
        QFETCH(QString, question);
        AddWord({"cat", "1"});
        AddWord({"cat", "custom1"});
        AddWord({"dog", "", 0, 0, "decoy"});
        AddWord({"Dog", "2", 0, 0, "n"});
        QTEST(Queries().SetWordCounts(Fixtures::PLAYER_1, question, 4, 3), "set");
        Texts counts;
        QSqlQuery query(m_wdb->GetDB());
        // The profile is tested in the join and not in a WHERE clause, which would drop the words
        // that have no counts row yet. COALESCE shows those as 0:0.
        QVERIFY(query.exec("SELECT question, topic, type, COALESCE(s.nRightAnswers, 0), COALESCE(s.nWrongAnswers, 0) "
                           "FROM Questions q LEFT JOIN WordStats s ON s.fk_question = q.pk_ID AND s.fk_profile = 1 "
                           "ORDER BY pk_ID"));
        while (query.next())
            counts << QStringLiteral("%1/%2/%3:%4:%5").arg(query.value(0).toString(), query.value(1).toString(),
                                                           query.value(2).toString(), query.value(3).toString(),
                                                           query.value(4).toString());
        QTEST(counts, "counts");
    }
    // The selection against the rule itself on random levels: the chosen
    // words are the level's playable ones with the lowest scores (a word
    // never answered scores 0), lowest first, whatever the level's size.
    void selectionIsTheLowestScores_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("limit");
        // The limit is larger than the list, so the game takes whatever is playable and isn't
        // filled up.
        QTest::newRow("small list, long game") << 1 << 5 << 15;
        QTest::newRow("list of 300") << 2 << 300 << 15;
        QTest::newRow("mostly scored") << 3 << 120 << 7;
        QTest::newRow("game of 3") << 4 << 80 << 3;
    }
    void selectionIsTheLowestScores()
    {
        QFETCH(int, seed);
        QFETCH(int, words);
        QFETCH(int, limit);
        // A fixed seed gives the same words at each run, so a failure can be repeated. Adding or
        // moving a draw in the loop changes the words that follow.
        QRandomGenerator random{quint32(seed)};
        QHash<int, int> scoreOf;  // playable words of custom3 by id
        for (int i = 0; i < words; ++i) {
            // About one word in three stays at 0:0. The others get 0 to 3 right and 0 to 2 wrong,
            // so scores run from -4 to 3 and many words tie.
            const bool scored = random.bounded(3) != 0;
            const int right = scored ? random.bounded(4) : 0;
            const int wrong = scored ? random.bounded(3) : 0;
            const bool silent = random.bounded(10) == 0;
            const bool rejected = random.bounded(15) == 0;
            const int id = AddWord({QStringLiteral("w%1").arg(i), "custom3", right, wrong,
                                    rejected ? "bad_word" : "n/a", !silent});
            if (!silent && !rejected)
                scoreOf.insert(id, right - 2 * wrong);
            // Another level's word and another child's counts never count.
            const int other = AddWord({QStringLiteral("o%1").arg(i), "custom4", 0, int(random.bounded(3))});
            // Gives profile 2 a score of -10 for both words, lower than player 1 can have here, so
            // counts read from the wrong profile would upset the order.
            Fixtures::SetCounts(m_wdb->GetDB(), 2, id, 0, 5);
            Fixtures::SetCounts(m_wdb->GetDB(), 2, other, 0, 5);
        }
        QList<int> expected = scoreOf.values();
        std::sort(expected.begin(), expected.end());
        expected = expected.mid(0, limit);
        const auto selection = Queries().SelectGameWords(Fixtures::PLAYER_1, "custom3", limit);
        QList<int> got;
        // Compares scores and not ids, since words that tie may come in either order. An id
        // missing from scoreOf is a silent word, a rejected one or another level's.
        for (int id : selection.wordIDs) {
            QVERIFY2(scoreOf.contains(id), qPrintable(QString::number(id)));
            got << scoreOf.value(id);
        }
        QCOMPARE(got, expected);
        // A word chosen twice could still give the right list of scores when another ties with it,
        // so repeats are looked for separately.
        QCOMPARE(QSet<int>(selection.wordIDs.begin(), selection.wordIDs.end()).size(), selection.wordIDs.size());
    }

    // LevelScores stays what WordStats and the words' levels make it, through
    // every kind of write to the counts, the app's and any other.
    void levelScoresFollowTheCounts_data()
    {
        // A write is a verb and its arguments: answer takes profile, word id and 1 for right; set
        // takes profile, text, right and wrong; reset and delete take a profile; sql takes a
        // statement. Ids 1 to 3 are the words a, b and c, in the order the test adds them to an
        // empty table.
        QTest::addColumn<QStringList>("writes");
        QTest::newRow("answers") << QStringList{"answer 1 1 0", "answer 1 2 1", "answer 1 1 0", "answer 2 3 0"};
        QTest::newRow("set counts") << QStringList{"set 1 a 2 3", "set 1 a 5 0", "set 2 b 0 1"};
        QTest::newRow("reset of one child") << QStringList{"answer 1 1 0", "answer 2 1 0", "answer 1 3 0", "reset 1"};
        QTest::newRow("profile deleted") << QStringList{"answer 2 1 0", "answer 2 2 0", "answer 1 2 0", "delete 2"};
        // These go past QuizQueries, so the scores have to follow inside the database. The second
        // statement replaces a row that is already there, where an old score could be left behind
        // or doubled.
        QTest::newRow("rows written directly")
            << QStringList{"sql INSERT OR REPLACE INTO WordStats VALUES (1, 2, 1, 4)",
                           "sql INSERT OR REPLACE INTO WordStats VALUES (1, 2, 3, 0)",
                           "sql UPDATE WordStats SET nWrongAnswers = 7 WHERE fk_question = 2",
                           "sql DELETE FROM WordStats WHERE fk_question = 2 AND fk_profile = 1"};
        QTest::newRow("word deleted") << QStringList{"answer 1 3 0", "sql DELETE FROM Questions WHERE pk_ID = 3"};
    }
    void levelScoresFollowTheCounts()
    {
        QFETCH(QStringList, writes);
        AddWord({"a", "1"});
        AddWord({"b", "custom2"});
        AddWord({"c", "custom2"});
        QSqlQuery query(m_wdb->GetDB());
        QVERIFY(query.exec("INSERT INTO Profiles (pk_ID, name) VALUES (2, 'Second')"));
        QuizQueries q = Queries();
        // The lists are compared after each write, because a later write could cover up a wrong
        // score left by an earlier one. A raw statement has spaces of its own, so it is cut from
        // the write after "sql " and not taken from the split fields.
        for (const QString& write : writes) {
            const QStringList f = write.split(' ');
            if (f[0] == "answer")
                QVERIFY(q.RecordAnswer(f[1].toInt(), f[2].toInt(), f[3] == "1"));
            else if (f[0] == "set")
                QVERIFY(q.SetWordCounts(f[1].toInt(), f[2], f[3].toInt(), f[4].toInt()));
            else if (f[0] == "reset")
                QVERIFY(q.DeleteWordStats(f[1].toInt()));
            else if (f[0] == "delete")
                QVERIFY(query.exec("DELETE FROM WordStats WHERE fk_profile = " + f[1]));
            else
                QVERIFY2(query.exec(write.mid(4)), qPrintable(query.lastError().text()));
            QCOMPARE(LevelScores(), ExpectedLevelScores());
        }
        // Two empty lists are equal as well, so scores must be left at the end unless the last
        // write was one that removes rows.
        QVERIFY(!LevelScores().isEmpty() || writes.last().contains("DELETE") || writes.last().startsWith("reset")
                || writes.last().startsWith("delete"));
    }

    // A version 3 file from before LevelScores gets it at the next start,
    // filled from its counts; later starts leave it as it is.
    void levelScoresAreBuiltOnUpgrade()
    {
        const int a = AddWord({"a", "1", 2, 0});
        const int b = AddWord({"b", "custom5", 0, 3});
        // Adds a second profile's row for the same word. The three scores are now 2 for a, -6 for
        // b and, for profile 2, -2 for a.
        Fixtures::SetCounts(m_wdb->GetDB(), 2, a, 0, 1);
        const QStringList expected = ExpectedLevelScores();
        QCOMPARE(expected.size(), 3);
        const QString path = m_dir.filePath("q.db");
        {
            // The block ends the query before m_wdb is reset, so that no statement still holds the
            // connection when the file is reopened.
            QSqlQuery query(m_wdb->GetDB());
            QVERIFY(query.exec("DROP TABLE LevelScores"));
        }
        // The first start has to build the missing table, the second has to find it and add
        // nothing to it.
        for (int start = 0; start < 2; ++start) {
            m_wdb.reset();
            m_wdb = std::make_unique<WordDatabase>();
            QVERIFY(m_wdb->Open(path));
            QVERIFY(m_wdb->SetUp());
            QCOMPARE(LevelScores(), expected);
        }
        QCOMPARE(Selected("custom5", 1), Texts{"b"});
        // The rebuilt table must also go on following the counts: this answer takes b from -6 to 1
        // - 2*3 = -5.
        QVERIFY(Queries().RecordAnswer(Fixtures::PLAYER_1, b, true));
        QCOMPARE(LevelScores(), ExpectedLevelScores());
    }

    // A custom list's game reads its scores from the per-level index and its
    // unanswered words from the level index, never every word or every score.
    void selectionReadsFromTheIndexes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("custom list") << "custom3";
        QTest::newRow("grade level") << "3";
    }
    void selectionReadsFromTheIndexes()
    {
        QFETCH(QString, key);
        // Half the words go to the level under test and half to another, so reading the level and
        // reading the whole table are different work.
        for (int i = 0; i < 50; ++i)
            AddWord({QStringLiteral("w%1").arg(i), i % 2 ? key : QStringLiteral("custom9"), i % 3, i % 2});
        // The app never gathers statistics: the plans are those without them.
        const QVariantMap binds{{":topic", key}, {":profile", 1}, {":limit", 15}, {":decoy", "decoy"}, {":badWord", "bad_word"}};
        using Range = QuizQueries::ScoreRange;
        // Scores below and above zero are read in index order, by profile, level and score range.
        // "TEMP B-TREE" in a plan would mean a separate sort, and "SCAN" a walk through a whole
        // table or index.
        for (Range range : {Range::Below0, Range::Above0}) {
            const QString plan = Plan(QuizQueries::GameSelectionSQL(false, range), binds);
            QVERIFY2(plan.contains("USING INDEX idx_LevelScores_profile_topic_score (fk_profile=? AND topic=? AND score"),
                     qPrintable(plan));
            QVERIFY2(!plan.contains("TEMP B-TREE") && !plan.contains("SCAN"), qPrintable(plan));
        }
        // A word never answered scores 0 too, so this range has to start from the level's words
        // and not from the stored scores.
        const QString unscored = Plan(QuizQueries::GameSelectionSQL(false, Range::At0), binds);
        QVERIFY2(unscored.contains("INDEX idx_Questions_topic_type"), qPrintable(unscored));
        QVERIFY2(!unscored.contains("TEMP B-TREE") && !unscored.contains("SCAN"), qPrintable(unscored));
    }

    // A list's count stops where it is asked to.
    void countsStopWhereAsked_data()
    {
        QTest::addColumn<int>("upTo");
        QTest::addColumn<int>("expected");
        // -1 stands for no stop, while 0 is a real stop and gives 0.
        QTest::newRow("no stop") << -1 << 12;
        QTest::newRow("stops at 1") << 1 << 1;
        QTest::newRow("stops at a game") << 7 << 7;
        QTest::newRow("fewer than the stop") << 15 << 12;
        QTest::newRow("stop at 0") << 0 << 0;
    }
    void countsStopWhereAsked()
    {
        QFETCH(int, upTo);
        for (int i = 0; i < 12; ++i)
            AddWord({QStringLiteral("w%1").arg(i), "custom6"});
        // A thirteenth word, which the expected 12 leaves out: in this count a word without a
        // sound doesn't add to the list.
        AddWord({"silent", "custom6", 0, 0, "n/a", false});
        QTEST(Queries().GetNumberOfWordsForTopic("custom6", upTo), "expected");
    }
};

// The test class is declared in a .cpp file, so the code moc makes for it is included here, after
// the class it needs to see.
PELLORIN_TEST_MAIN(TestQuizQueries)
#include "tst_quizqueries.moc"
