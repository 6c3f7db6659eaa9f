// The rule that says how well a child knows a word, over a table of
// histories, and the answer log that keeps each word's standing beside its
// answers.
#include "support/TestMain.h"
#include "support/AnswerHistories.h"
#include "support/WordRows.h"
#include "data/AnswerLog.h"
#include "data/DataEvents.h"
#include "data/WordDatabase.h"
#include "data/WordStateRule.h"
#include "data/WordStateStore.h"
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>

using State = WordStateRule::State;
// Lets the enum travel in a QVariant, which is how addColumn and QFETCH hand the expected state
// from a table row to the test.
Q_DECLARE_METATYPE(WordStateRule::State)

using Fixtures::History;
using SqlRows::Rows;

// The table test runs the rule alone, without a database. The log tests each open a file of their
// own name in m_dir, so no rows leak from one to the next; the directory goes away with the
// object.
class TestWordStateRule : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // In a history the number is the day and the letter the kind of answer: q quick, s slow, m a
    // miss, r a later tap, Q and S the two sides of the 3 second limit.
    void stateOfHistory_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<int>("today");
        QTest::addColumn<State>("state");
        QTest::addColumn<int>("dueDay");  // -1: not known

        QTest::newRow("never asked") << "" << 10 << State::New << -1;
        QTest::newRow("one quick answer") << "1q" << 1 << State::Learning << -1;
        QTest::newRow("three quick on one day") << "1q 1q 1q" << 2 << State::Learning << -1;
        QTest::newRow("three quick on three days") << "1q 2q 3q" << 3 << State::Known << 4;
        // Same history as the row above, one day on: the standing is unchanged, and only the day
        // asked about turns Known into Due.
        QTest::newRow("known comes due after a day") << "1q 2q 3q" << 4 << State::Due << 4;
        QTest::newRow("days need not follow each other") << "1q 5q 9q" << 9 << State::Known << 10;
        QTest::newRow("slow answers do not count") << "1s 2s 3s" << 3 << State::Learning << -1;
        QTest::newRow("3.0 s is quick") << "1Q 2Q 3Q" << 3 << State::Known << 4;
        QTest::newRow("3.001 s is slow") << "1Q 2Q 3S" << 3 << State::Learning << -1;
        // The slow answer on day 3 drops days 1 and 2, so only 4 and 5 count. The next row adds
        // day 6 as the third.
        QTest::newRow("a slow answer starts the days again") << "1q 2q 3s 4q 5q" << 5 << State::Learning << -1;
        QTest::newRow("three days after the slow one") << "1q 2q 3s 4q 5q 6q" << 6 << State::Known << 7;
        QTest::newRow("a miss starts the days again") << "1q 2q 3m 3r 4q 5q" << 5 << State::Learning << -1;
        // Were 2q counted in spite of the miss that day, days 2, 3 and 4 would make the word
        // known.
        QTest::newRow("the day of a miss never counts") << "1q 2m 2q 3q 4q" << 4 << State::Learning << -1;
        QTest::newRow("later taps of a question do not count") << "1m 1r 2m 2r 3m 3r" << 3 << State::Learning << -1;
        QTest::newRow("a miss after known sends it back") << "1q 2q 3q 5m" << 6 << State::Learning << -1;
        QTest::newRow("a slow review sends it back") << "1q 2q 3q 4s" << 4 << State::Learning << -1;
        QTest::newRow("known again after three more days") << "1q 2q 3q 5m 6q 7q 8q" << 8 << State::Known << 9;
        // Answering on due day 4 passes the review, and the next one falls on 4 + 3 = 7.
        QTest::newRow("first review passed: 3 days") << "1q 2q 3q 4q" << 6 << State::Known << 7;
        QTest::newRow("due on the third day") << "1q 2q 3q 4q" << 7 << State::Due << 7;
        // The answers on days 5 and 6 come before due day 7, so they neither move it nor use up a
        // review step.
        QTest::newRow("practice before the due day changes nothing") << "1q 2q 3q 4q 5q 6q" << 6 << State::Known << 7;
        // The review was due on day 4 but came on day 10: the next is 10 + 3 = 13, not 4 + 3 = 7.
        QTest::newRow("a late review counts from its own day") << "1q 2q 3q 10q" << 12 << State::Known << 13;
        QTest::newRow("second review: 7 days") << "1q 2q 3q 4q 7q" << 13 << State::Known << 14;
        QTest::newRow("third review: 14 days") << "1q 2q 3q 4q 7q 14q" << 27 << State::Known << 28;
        QTest::newRow("fourth review: 30 days") << "1q 2q 3q 4q 7q 14q 28q" << 57 << State::Known << 58;
        // The 30-day step repeats: 28 + 30 = 58, 58 + 30 = 88, 88 + 30 = 118.
        QTest::newRow("then every 30 days") << "1q 2q 3q 4q 7q 14q 28q 58q 88q" << 117 << State::Known << 118;
        QTest::newRow("due after 30 days") << "1q 2q 3q 4q 7q 14q 28q 58q" << 88 << State::Due << 88;
        QTest::newRow("clock set back: no day counted twice") << "5q 6q 5q 6q" << 6 << State::Learning << -1;
        // Day 4 lies before the last day seen and is passed over, so day 7 is the third day and
        // the due day is 8. Had day 4 counted, 7q would already be a review.
        QTest::newRow("clock set back, then on") << "5q 6q 4q 7q" << 7 << State::Known << 8;
        // The word is known on day 3 and due on 4. The answer dated day 2 doesn't pass that
        // review, so the word is still due.
        QTest::newRow("clock set back after known: no review") << "1q 2q 3q 2q" << 4 << State::Due << 4;
    }
    void stateOfHistory()
    {
        QFETCH(QString, history);
        QFETCH(int, today);
        QFETCH(State, state);
        QFETCH(int, dueDay);
        const WordStanding standing = WordStateRule::Fold(History(history));
        QCOMPARE(WordStateRule::StateOn(standing, today), state);
        // The due day means something only while the word is known; otherwise the table's -1
        // stands in for it.
        QCOMPARE(standing.known ? standing.dueDay : -1, dueDay);
        // The one-call form must agree with folding first and asking for the day afterwards.
        QCOMPARE(WordStateRule::StateOf(History(history), today), state);
    }

    // The log keeps, beside each answer, the standing the rule gives its
    // history so far; a word's state is read from there.
    void logKeepsTheRulesStanding()
    {
        WordDatabase wdb;
        QVERIFY(wdb.Open(m_dir.filePath("log.db")));
        QVERIFY(wdb.SetUp());
        const int the = Fixtures::InsertWord(wdb.GetDB(), "the", "1", "n/a");
        const int and_ = Fixtures::InsertWord(wdb.GetDB(), "and", "1", "n/a");
        AnswerLog log(wdb.GetDB(), &wdb.Events());
        QSignalSpy logged(&wdb.Events(), &DataEvents::AnswerLogged);
        // The fixed seed gives the same answers on every run, so a failure can be repeated.
        QRandomGenerator random(7);
        const QDateTime start(QDate(2026, 3, 1), QTime(10, 0));
        QList<AnswerFact> theHistory;
        for (int i = 0; i < 300; ++i) {
            const int word = random.bounded(2) ? the : and_;
            // Mostly forward, now and then a clock set back a day.
            const QDateTime at = start.addSecs(qint64(i) * 7 * 3600 - (random.bounded(10) == 0 ? 86400 : 0));
            // Fifteen taps share a game number. Times run from 0 to 4999 ms, on both sides of the
            // 3000 ms limit, and misses and later taps are mixed in.
            AnswerLog::Tap tap{word, 1000 + i / 15, at, random.bounded(5) != 0, random.bounded(4) != 0,
                               int(random.bounded(5000))};
            const auto result = log.Log(1, tap);
            QVERIFY(result.has_value());
            // One word's history is also kept by hand, as a check on HistoryOf that doesn't rely
            // on the log itself.
            if (word == the)
                theHistory.append({AnswerLog::LocalDay(at), tap.right, tap.firstTap, tap.responseMs});
        }
        QCOMPARE(logged.count(), 300);
        QCOMPARE(log.HistoryOf(1, the), theHistory);
        QCOMPARE(log.StandingOf(1, the), WordStateRule::Fold(theHistory));
        QCOMPARE(log.StandingOf(1, and_), WordStateRule::Fold(log.HistoryOf(1, and_)));
        // Another child's log is apart.
        QCOMPARE(log.StandingOf(2, the), WordStanding());
        // The same word for another child: it must start a history of its own and leave the first
        // child's standing as it was.
        QVERIFY(log.Log(2, {the, 5, start, true, true, 500}).has_value());
        QCOMPARE(log.HistoryOf(2, the).size(), 1);
        QCOMPARE(log.StandingOf(1, the), WordStateRule::Fold(theHistory));
        // The derived states the log kept are the ones a rebuild from the log gives.
        const QStringList derived = Fixtures::DerivedRows(wdb.GetDB());
        // One row for each child and word answered; child 2 never met the second word and so has
        // no row for it.
        QCOMPARE(Rows(wdb.GetDB(), "SELECT profileId, wordId FROM WordState ORDER BY profileId, wordId"),
                 QStringList({QStringLiteral("1|%1").arg(the), QStringLiteral("1|%1").arg(and_),
                              QStringLiteral("2|%1").arg(the)}));
        // Rebuild works on one child at a time, so both are rebuilt before the rows are compared
        // with those taken above.
        QVERIFY(WordStateStore(wdb.GetDB()).Rebuild(1));
        QVERIFY(WordStateStore(wdb.GetDB()).Rebuild(2));
        QCOMPARE(Fixtures::DerivedRows(wdb.GetDB()), derived);
    }

    // BecameKnown marks the change, not the state: it is true for the answer on the third day, and
    // false on the fourth, when the word is already known.
    void logReportsTheWordBecomingKnown()
    {
        WordDatabase wdb("becoming");
        QVERIFY(wdb.Open(m_dir.filePath("known.db")));
        QVERIFY(wdb.SetUp());
        const int word = Fixtures::InsertWord(wdb.GetDB(), "see", "2", "n/a");
        AnswerLog log(wdb.GetDB());
        QList<bool> became;
        for (int day = 0; day < 4; ++day) {
            const auto result = log.Log(1, {word, day, QDateTime(QDate(2026, 5, 1 + day), QTime(9, 0)), true, true, 800});
            QVERIFY(result);
            became << result->BecameKnown();
        }
        QCOMPARE(became, QList<bool>({false, false, true, false}));
    }

    void failedWriteStoresNothing()
    {
        WordDatabase wdb("failing");
        QVERIFY(wdb.Open(m_dir.filePath("fail.db")));
        QVERIFY(wdb.SetUp());
        // Dropping the table after SetUp makes the write fail. Log must then return no value, and
        // Count must give 0 although its table is gone.
        QSqlQuery(wdb.GetDB()).exec("DROP TABLE AnswerLog");
        AnswerLog log(wdb.GetDB());
        QVERIFY(!log.Log(1, {3, 1, QDateTime::currentDateTime(), true, true, 800}).has_value());
        QCOMPARE(log.Count(1), 0);
    }
};

// The .moc include has to follow, since a Q_OBJECT class defined in a .cpp file gets its
// meta-object code that way.
PELLORIN_TEST_MAIN(TestWordStateRule)
#include "tst_wordstaterule.moc"
