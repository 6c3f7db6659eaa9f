#include "support/TestMain.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "ui/GrownUpPuzzle.h"
#include <QRandomGenerator>
#include <algorithm>

// The grown-up check's rule on its own: the questions it asks, what taps
// pass, the lock after three failures on the app's clock, and how rarely
// random taps get through.
class TestGrownUpPuzzle : public QObject
{
    Q_OBJECT
    using Answer = GrownUpPuzzle::Answer;

    // A digit that is not the one asked for next.
    static int Wrong(const GrownUpPuzzle& p) { return (p.Current().digits[p.Progress()] + 1) % GrownUpPuzzle::KEYS; }
    // Taps the whole question right; the last answer.
    static Answer TapAllRight(GrownUpPuzzle& p)
    {
        Answer last = Answer::Next;
        for (int digit : p.Current().digits)
            last = p.Tap(digit);
        return last;
    }

private slots:
    void init() { Random::Seed(20261225); }

    void numberWords_data()
    {
        QTest::addColumn<int>("digit");
        QTest::addColumn<QString>("word");
        QTest::newRow("0") << 0 << "zero";
        QTest::newRow("4") << 4 << "four";
        QTest::newRow("7") << 7 << "seven";
        QTest::newRow("9") << 9 << "nine";
        QTest::newRow("not a digit") << 10 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void numberWords()
    {
        QFETCH(int, digit);
        QFETCH(QString, word);
        QCOMPARE(GrownUpPuzzle::NumberWord(digit), word);
    }

    void wordingListsTheDigitsInOrder()
    {
        QCOMPARE(GrownUpPuzzle::Wording({4, 9, 2, 7}), QStringLiteral("four, nine, two, seven"));
    }

    // Four different digits over all ten keys, each key once.
    void questionsAskFourDifferentDigitsOverTenKeys()
    {
        GrownUpPuzzle puzzle;
        QList<int> all;
        for (int d = 0; d < GrownUpPuzzle::KEYS; ++d)
            all << d;
        QSet<QList<int>> orders;
        for (int i = 0; i < 1000; ++i) {
            const GrownUpPuzzle::Question& q = puzzle.NewQuestion();
            QCOMPARE(q.digits.size(), GrownUpPuzzle::DIGITS);
            QCOMPARE(QSet<int>(q.digits.begin(), q.digits.end()).size(), GrownUpPuzzle::DIGITS);
            for (int d : q.digits)
                QVERIFY(d >= 0 && d < GrownUpPuzzle::KEYS);
            QList<int> keys = q.keys;
            std::sort(keys.begin(), keys.end());
            QCOMPARE(keys, all);
            orders.insert(q.keys);
            QCOMPARE(puzzle.Progress(), 0);
        }
        QVERIFY(orders.size() > 990);  // the keys are shuffled anew each time
    }

    // Whether a question comes by opening the box or after a wrong tap.
    void neverTheSameTwiceInARow_data()
    {
        QTest::addColumn<bool>("byWrongTaps");
        QTest::newRow("openings") << false;
        QTest::newRow("wrong taps") << true;
    }
    void neverTheSameTwiceInARow()
    {
        QFETCH(bool, byWrongTaps);
        ManualClock clock;
        GrownUpPuzzle puzzle;
        QList<int> previous = puzzle.NewQuestion().digits;
        // One in 5,040 pairs would repeat by chance: about twenty in this run.
        for (int i = 0; i < 100000; ++i) {
            if (byWrongTaps) {
                if (puzzle.Tap(Wrong(puzzle)) == Answer::Locked) {
                    clock.Advance(GrownUpPuzzle::LOCK_MS);
                    puzzle.NewQuestion();
                }
            } else {
                puzzle.NewQuestion();
            }
            QVERIFY2(puzzle.Current().digits != previous, qPrintable(QString::number(i)));
            previous = puzzle.Current().digits;
        }
    }

    void rightTapsPass()
    {
        GrownUpPuzzle puzzle;
        const QList<int> digits = puzzle.NewQuestion().digits;
        for (int i = 0; i < GrownUpPuzzle::DIGITS - 1; ++i) {
            QCOMPARE(puzzle.Tap(digits[i]), Answer::Next);
            QCOMPARE(puzzle.Progress(), i + 1);
        }
        QCOMPARE(puzzle.Tap(digits.last()), Answer::Passed);
        QCOMPARE(puzzle.Progress(), 0);
    }

    // Steps: 'w' a wrong tap, 'r' a right one, 'p' the whole question right,
    // 'o' the box opened again (a new question). Answers: N next, P passed,
    // W wrong, L locked.
    void failuresInARow_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<bool>("locked");
        QTest::newRow("three wrong taps lock") << "www" << "WWL" << true;
        QTest::newRow("a wrong tap after right ones fails the try") << "rrwrrwrw" << "NNWNNWNL" << true;
        QTest::newRow("two failures then a pass") << "wwp" << "WWP" << false;
        QTest::newRow("a pass starts the count again") << "wwpww" << "WWPWW" << false;
        QTest::newRow("opening the box again buys no tries") << "wowow" << "WWL" << true;
        QTest::newRow("taps while locked stay locked") << "wwwrp" << "WWLLL" << true;
    }
    void failuresInARow()
    {
        QFETCH(QString, steps);
        QFETCH(QString, answers);
        QFETCH(bool, locked);
        ManualClock clock;
        GrownUpPuzzle puzzle;
        puzzle.NewQuestion();
        QString got;
        auto note = [&got](Answer a) {
            got += a == Answer::Next ? 'N' : a == Answer::Passed ? 'P' : a == Answer::Wrong ? 'W' : 'L';
        };
        for (QChar step : steps) {
            switch (step.toLatin1()) {
            case 'w': note(puzzle.Tap(Wrong(puzzle))); break;
            case 'r': note(puzzle.Tap(puzzle.Current().digits[puzzle.Progress()])); break;
            case 'p': note(TapAllRight(puzzle)); break;
            default: puzzle.NewQuestion(); break;
            }
        }
        QCOMPARE(got, answers);
        QCOMPARE(puzzle.IsLocked(), locked);
    }

    // The lock runs on the app's clock: 30 s from the third failure.
    void lockLastsThirtySecondsOnTheAppClock()
    {
        ManualClock clock(5000);
        GrownUpPuzzle puzzle;
        puzzle.NewQuestion();
        for (int i = 0; i < GrownUpPuzzle::TRIES; ++i)
            puzzle.Tap(Wrong(puzzle));
        QVERIFY(puzzle.IsLocked());
        QCOMPARE(puzzle.LockRemainingMs(), GrownUpPuzzle::LOCK_MS);
        clock.Advance(GrownUpPuzzle::LOCK_MS - 1);
        QVERIFY(puzzle.IsLocked());
        QCOMPARE(puzzle.LockRemainingMs(), qint64(1));
        puzzle.NewQuestion();
        QCOMPARE(TapAllRight(puzzle), Answer::Locked);  // even the right digits
        clock.Advance(1);
        QVERIFY(!puzzle.IsLocked());
        QCOMPARE(puzzle.LockRemainingMs(), qint64(0));
        // Three fresh tries after the lock.
        puzzle.NewQuestion();
        QCOMPARE(puzzle.Tap(Wrong(puzzle)), Answer::Wrong);
        QCOMPARE(puzzle.Tap(Wrong(puzzle)), Answer::Wrong);
        QCOMPARE(TapAllRight(puzzle), Answer::Passed);
    }

    // An attempt is one opening of the box up to its lock; a child tapping
    // keys at random gets through at most once in 500 attempts.
    void randomTapsPassAtMostOnceIn500()
    {
        constexpr int ATTEMPTS = 100000;
        ManualClock clock;
        GrownUpPuzzle puzzle;
        QRandomGenerator child(777);
        int passes = 0;
        for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
            puzzle.NewQuestion();
            for (;;) {
                const Answer answer = puzzle.Tap(int(child.bounded(GrownUpPuzzle::KEYS)));
                if (answer == Answer::Passed) {
                    ++passes;
                    break;
                }
                if (answer == Answer::Locked) {
                    clock.Advance(GrownUpPuzzle::LOCK_MS);
                    break;
                }
            }
        }
        qInfo("random taps passed %d of %d attempts", passes, ATTEMPTS);
        QVERIFY2(passes <= ATTEMPTS / 500, qPrintable(QString::number(passes)));
        QVERIFY(passes > 0);  // luck still gets through now and then: the taps reach the rule
    }
};

PELLORIN_TEST_MAIN(TestGrownUpPuzzle)
#include "tst_grownuppuzzle.moc"
