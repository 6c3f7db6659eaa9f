// What a child's answer log tells: Smart practice's choice of words over
// seeded databases, the word wall's tiles and the progress chart's days.
#include "support/TestMain.h"
#include "support/WordRows.h"
#include "data/AnswerLog.h"
#include "data/LevelData.h"
#include "data/PracticeQueries.h"
#include "data/WordDatabase.h"
#include "platform/Random.h"
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
constexpr int PROFILE = 1;
// A fixed "now" from which all histories are counted back, so the results don't depend on the day
// the tests run.
const QDateTime TODAY(QDate(2026, 4, 20), QTime(10, 0));
int Today() { return AnswerLog::LocalDay(TODAY); }

// The order is used: the lists in smartMix_data are indexed by these values.
enum Kind { DUE, KNOWN, LEARNING, NEW };
}

class TestPracticeQueries : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<WordDatabase> m_wdb;
    // The kind each word was made as, by its key; AddWord() fills it and Mix() reads it.
    QHash<int, Kind> m_kinds;
    int m_files = 0;

    // Adds a word with a recording and with the answers that make it the wanted kind. The
    // recording is named after the word, which lets the tests tell whose sound a page or tile has.
    int AddWord(const QString& text, const QString& topic, Kind kind)
    {
        const int id = Fixtures::InsertWord(m_wdb->GetDB(), text, topic, "n/a");
        QSqlQuery query(m_wdb->GetDB());
        query.prepare("INSERT INTO MediaFiles (topic, type, fileName, fk_questionTable) VALUES (:t, 'mp3', :f, :id)");
        query.bindValue(":t", topic);
        query.bindValue(":f", text);
        query.bindValue(":id", id);
        // QVERIFY can't be used here: it leaves by a plain return, and this method has to return
        // the key.
        if (!query.exec())
            qFatal("sound row");
        AnswerLog log(m_wdb->GetDB());
        // One right answer in 900 ms. The game number rises with the day and differs for each: 6
        // days ago gives game 94, today game 100.
        auto quick = [&](int daysAgo) { log.Log(PROFILE, {id, 100 - daysAgo, TODAY.addDays(-daysAgo), true, true, 900}); };
        // Right answers on three different days make a word known. DUE and KNOWN differ only in
        // how long ago those days were; one right answer is still learning, and a new word has
        // none.
        switch (kind) {
        case DUE: for (int d : {6, 5, 4}) quick(d); break;        // due two days ago
        case KNOWN: for (int d : {2, 1, 0}) quick(d); break;      // due tomorrow
        case LEARNING: quick(0); break;
        case NEW: break;
        }
        m_kinds.insert(id, kind);
        return id;
    }
    void AddWords(const QString& topic, Kind kind, int n)
    {
        // The text is made of level, kind and number, so no two words are alike: the fifth known
        // word of level 3 is "31w4".
        for (int i = 0; i < n; ++i)
            AddWord(QStringLiteral("%1%2w%3").arg(topic).arg(int(kind)).arg(i), topic, kind);
    }
    QMap<Kind, int> Mix(const QList<int>& ids) const
    {
        QMap<Kind, int> mix;
        // A key that AddWord() never saw would count as DUE, the kind with the value 0.
        for (int id : ids)
            ++mix[m_kinds.value(id)];
        return mix;
    }

private slots:
    void init()
    {
        m_wdb.reset();
        // Keys start again from 1 in each new database, so old entries would describe the wrong
        // words.
        m_kinds.clear();
        m_wdb = std::make_unique<WordDatabase>();
        // The counter is never reset, so each test row gets a file of its own.
        QVERIFY(m_wdb->Open(m_dir.filePath(QStringLiteral("p%1.db").arg(++m_files))));
        QVERIFY(m_wdb->SetUp());
        // The same seed each time makes the random choices repeatable.
        Random::Seed(11);
    }

    void smartMix_data()
    {
        QTest::addColumn<QList<int>>("available");  // due, known, learning, new words in the level
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<int>>("picked");     // due, known, learning, new in the game
        QTest::newRow("7 known to 3 being learnt") << QList<int>{0, 12, 6, 6} << 10 << QList<int>{0, 7, 3, 0};
        QTest::newRow("due ones first") << QList<int>{3, 12, 6, 6} << 10 << QList<int>{3, 4, 3, 0};
        // The 7 places for known words all go to due ones; two due words and all the known ones
        // are left out.
        QTest::newRow("more due than the known share") << QList<int>{9, 5, 6, 0} << 10 << QList<int>{7, 0, 3, 0};
        QTest::newRow("learning before new") << QList<int>{0, 10, 2, 9} << 10 << QList<int>{0, 7, 2, 1};
        // Only 2 of the 7 known places can be filled, so the other 5 go to learning: 3 + 5 = 8.
        // New words wait until learning ones run out.
        QTest::newRow("few known: filled from learning") << QList<int>{0, 2, 9, 9} << 10 << QList<int>{0, 2, 8, 0};
        // Due and known fill 2 places. Of the 8 left, learning has 2 words, and new ones take the
        // other 6.
        QTest::newRow("few known and learning: new ones") << QList<int>{1, 1, 2, 9} << 10 << QList<int>{1, 1, 2, 6};
        QTest::newRow("nothing learnt yet") << QList<int>{0, 0, 0, 20} << 7 << QList<int>{0, 0, 0, 7};
        // Here it works the other way: with one learning word and no new ones, 2 of the 3 places
        // go back to known words, 5 + 2 = 7.
        QTest::newRow("too few being learnt: more known") << QList<int>{2, 10, 1, 0} << 10 << QList<int>{2, 7, 1, 0};
        QTest::newRow("a level smaller than a game") << QList<int>{1, 1, 1, 1} << 7 << QList<int>{1, 1, 1, 1};
        // 70 % of 15 is 10.5; the known share gets 11 places (4 due, 7 known) and learning the
        // other 4.
        QTest::newRow("15 questions") << QList<int>{4, 20, 10, 10} << 15 << QList<int>{4, 7, 4, 0};
    }
    void smartMix()
    {
        QFETCH(QList<int>, available);
        QFETCH(int, n);
        QFETCH(QList<int>, picked);
        for (Kind kind : {DUE, KNOWN, LEARNING, NEW})
            AddWords("3", kind, available[kind]);
        AddWords("4", KNOWN, 5);  // another level's words never come
        const QuizQueries::GameSelection game = PracticeQueries(m_wdb->GetDB()).SelectSmartGameWords(PROFILE, "3", n, Today());
        const QMap<Kind, int> mix = Mix(game.wordIDs);
        // value() gives 0 for a kind that wasn't picked. The outer parentheses keep the macro from
        // splitting the list at its commas.
        QCOMPARE((QList<int>{mix.value(DUE), mix.value(KNOWN), mix.value(LEARNING), mix.value(NEW)}), picked);
        // A set drops repeats, so equal sizes mean that no word comes twice in a game.
        QCOMPARE(QSet<int>(game.wordIDs.begin(), game.wordIDs.end()).size(), game.wordIDs.size());
        QCOMPARE(game.pages.size(), game.wordIDs.size());
        for (int i = 0; i < game.pages.size(); ++i) {
            // Pages and word keys are parallel lists: the same index must mean the same word.
            QCOMPARE(game.pages[i].m_ID, game.wordIDs[i]);
            QCOMPARE(game.pages[i].m_questionSound, game.pages[i].m_answerText);
        }
    }

    void smartGameIsShuffled()
    {
        AddWords("3", KNOWN, 10);
        AddWords("3", NEW, 10);
        PracticeQueries practice(m_wdb->GetDB());
        QSet<QList<int>> orders;
        for (int i = 0; i < 8; ++i)
            orders.insert(practice.SelectSmartGameWords(PROFILE, "3", 10, Today()).wordIDs);
        // Eight games that were all alike, in words and order, would leave one entry in the set.
        QVERIFY(orders.size() > 1);
    }

    void smartSelectionIsPerChild()
    {
        // The known words must be added first: their kind then marks the front of the level for a
        // child who has no answers.
        AddWords("3", KNOWN, 8);
        AddWords("3", NEW, 8);
        // For another child every word is new: the level's first words.
        const QuizQueries::GameSelection other =
            PracticeQueries(m_wdb->GetDB()).SelectSmartGameWords(2, "3", 5, Today());
        QList<int> ids = other.wordIDs;
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids.size(), 5);
        for (int id : ids)
            QCOMPARE(m_kinds.value(id), KNOWN);  // the first eight are the known ones, in the level's order
    }

    void wordWallTilesAndStates()
    {
        const int due = AddWord("due", "2", DUE);
        const int known = AddWord("known", "2", KNOWN);
        const int learning = AddWord("learning", "2", LEARNING);
        const int fresh = AddWord("fresh", "2", NEW);
        // A custom list's word: asking for all levels must leave it out, hence 4 tiles for 5
        // words.
        AddWord("custom", "custom1", KNOWN);
        // The extra right answers all fall on one day, so this word stays in learning although it
        // has four of them.
        AnswerLog log(m_wdb->GetDB());
        // Right first taps of 600, 900, 2000 and 4000 ms: the median is 1450.
        for (int ms : {4000, 600, 2000})
            log.Log(PROFILE, {learning, 200, TODAY, true, true, ms});
        log.Log(PROFILE, {learning, 200, TODAY, false, true, 300});  // a miss has no reading time
        const QList<PracticeQueries::WordTile> tiles =
            PracticeQueries(m_wdb->GetDB()).LevelWords(PROFILE, LevelData::ALL_LEVELS_KEY, Today());
        QCOMPARE(tiles.size(), 4);
        using State = WordStateRule::State;
        QCOMPARE(tiles[0].wordId, due);
        QCOMPARE(tiles[0].state, State::Due);
        QCOMPARE(tiles[1].wordId, known);
        QCOMPARE(tiles[1].state, State::Known);
        QCOMPARE(tiles[1].medianMs, 900);
        QCOMPARE(tiles[2].wordId, learning);
        QCOMPARE(tiles[2].text, QStringLiteral("learning"));
        QCOMPARE(tiles[2].state, State::Learning);
        QCOMPARE(tiles[2].medianMs, 1450);
        QCOMPARE(tiles[3].wordId, fresh);
        QCOMPARE(tiles[3].state, State::New);
        // -1 stands for no reading time, as the word was never answered.
        QCOMPARE(tiles[3].medianMs, -1);
        QCOMPARE(tiles[3].soundFile, QStringLiteral("fresh"));
    }

    // A known history: two words become known on days 10 and 5 before today,
    // one of them goes back to learning 3 days ago; games on their days.
    void chartDaysOfAKnownHistory()
    {
        const int a = AddWord("a", "1", NEW);
        const int b = AddWord("b", "1", NEW);
        const int other = AddWord("other", "2", NEW);
        AnswerLog log(m_wdb->GetDB());
        // Each call is one first tap of 800 ms. A failed QVERIFY leaves only this lambda, so the
        // test runs on but is marked as failed.
        auto tap = [&](int word, int daysAgo, bool right, qint64 game) {
            QVERIFY(log.Log(PROFILE, {word, game, TODAY.addDays(-daysAgo), right, true, 800}));
        };
        tap(a, 12, true, 1);
        tap(a, 11, true, 2);
        tap(a, 10, true, 3);  // a known
        tap(b, 10, true, 3);
        tap(b, 7, true, 4);
        tap(other, 7, true, 4);
        tap(b, 5, true, 5);   // b known
        tap(a, 3, false, 6);  // a back to learning
        tap(other, 3, true, 7);
        tap(other, 2, true, 8);
        tap(other, 1, true, 9);  // another level's word: not on this level's line
        tap(a, 40, true, 10);    // long ago, though logged late (a clock set back): not in the window
        const QList<PracticeQueries::ProgressDay> days = PracticeQueries(m_wdb->GetDB()).ProgressDays(PROFILE, "1", Today());
        // Today is included, so 30 days begin 29 days ago.
        QCOMPARE(days.size(), PracticeQueries::CHART_DAYS);
        QCOMPARE(days.last().day, Today());
        QCOMPARE(days.first().day, Today() - 29);
        QList<int> known, games;
        // Index 16 is the day 29 - 16 = 13 days ago, which leaves 14 days up to today.
        for (const auto& d : days.mid(16)) {  // 13 days ago to today
            known << d.known;
            games << d.games;
        }
        // Index 3 is 10 days ago, when "a" becomes known; index 8 is 5 days ago, when "b" joins
        // it; index 10 is 3 days ago, when the miss takes "a" away.
        QCOMPARE(known, (QList<int>{0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1}));
        // Games count by their number, not by answers: game 3 has two taps but counts once. Unlike
        // the known line they include other levels, so 3 days ago has two, games 6 and 7.
        QCOMPARE(games, (QList<int>{0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 2, 1, 1, 0}));
    }
};

PELLORIN_TEST_MAIN(TestPracticeQueries)
#include "tst_practicequeries.moc"
