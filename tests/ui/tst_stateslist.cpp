/*
 * Checks a list of named states with optional time limits, and the helpers that turn millisecond
 * spans into hours and days. States are declared with AddValidState, then entered with change,
 * whose result tells whether the state really changed. Tests of timing create a ManualClock first
 * and move it by hand, so limits are checked to the millisecond without waiting. Blocking both
 * refuses changes and, once lifted, takes the blocked time off the state's age.
 */
#include "support/TestMain.h"
#include "platform/Clock.h"
#include "ui/StatesList.h"
#include "ui/TimeSpan.h"

class TestStatesList : public QObject
{
    Q_OBJECT
private slots:
    // Declaring a state does not enter it. Until the first change there is no name, no timeout and
    // no previous state for PREV to return to.
    void startsWithoutState()
    {
        StatesList list("owner");
        list.AddValidState("a");
        QCOMPARE(list.GetCurrentStateName(), QString());
        QVERIFY(!list.IsStateName("a"));
        QVERIFY(!list.IsCurrentStateTimedout());
        QVERIFY(!list.change("PREV"));
        QVERIFY(list.change("a"));
        QVERIFY(list.IsStateName("a"));
    }

    // Entering the current state again is refused and must not restart its timer. The clock starts
    // at 5000, so elapsed time has to be counted from the change and not from zero.
    void reenteringCurrentStateKeepsElapsedTime()
    {
        ManualClock clock(5000);
        StatesList list("owner");
        list.AddValidState("a");
        QVERIFY(list.change("a"));
        clock.Advance(300);
        QVERIFY(!list.change("a"));
        QCOMPARE(list.GetStateElapsedTime(), qint64(300));
    }

    // A refused name must leave the previous state alone as well as the current one; otherwise
    // PREV would no longer lead back to a.
    void undeclaredNameLeavesStatesAlone()
    {
        StatesList list("owner");
        list.AddValidState("a");
        list.AddValidState("b");
        QVERIFY(list.change("a"));
        QVERIFY(list.change("b"));
        QVERIFY(!list.change("missing"));
        QCOMPARE(list.GetCurrentStateName(), QString("b"));
        QVERIFY(list.change("PREV"));
        QCOMPARE(list.GetCurrentStateName(), QString("a"));
    }

    // Lookup stops at the first match, so the second limit of 5000 is not reached by name. No time
    // has passed, hence the full 100 remains.
    void duplicateNamesFindTheFirst()
    {
        ManualClock clock;
        StatesList list("owner");
        list.AddValidState("a", 100);
        list.AddValidState("a", 5000);
        QVERIFY(list.change("a"));
        QCOMPARE(list.GetStateRemainingTime(), qint64(100));
    }

    // PREV swaps current and previous and is not a walk back through history, so a second PREV
    // returns to where the first began.
    void prevGoesBackAndForth()
    {
        StatesList list("owner");
        list.AddValidState("first");
        list.AddValidState("second");
        QVERIFY(list.change("first"));
        QVERIFY(list.change("second"));
        QVERIFY(list.change("PREV"));
        QCOMPARE(list.GetCurrentStateName(), QString("first"));
        QVERIFY(list.change("PREV"));
        QCOMPARE(list.GetCurrentStateName(), QString("second"));
    }

    void timeout_data()
    {
        QTest::addColumn<int>("maxDuration");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<bool>("timedOut");
        // The casts matter: Qt Test wants each value to have exactly its column's type, and a
        // plain 999 is an int.
        QTest::newRow("1000 at 999") << 1000 << qint64(999) << false;
        // A state times out only once its age exceeds the limit; reaching it is not enough. The
        // same holds for a limit of 0, which lasts through its first millisecond reading.
        QTest::newRow("1000 at 1000") << 1000 << qint64(1000) << false;
        QTest::newRow("1000 at 1001") << 1000 << qint64(1001) << true;
        QTest::newRow("0 at 0") << 0 << qint64(0) << false;
        QTest::newRow("0 at 1") << 0 << qint64(1) << true;
        QTest::newRow("no limit at a day") << -1 << TimeSpan::MILLISECONDS_IN_DAY << false;
    }
    void timeout()
    {
        QFETCH(int, maxDuration);
        QFETCH(qint64, elapsed);
        QFETCH(bool, timedOut);
        ManualClock clock(250);
        StatesList list("owner");
        list.AddValidState("s", maxDuration);
        QVERIFY(list.change("s"));
        clock.Advance(elapsed);
        QCOMPARE(list.GetStateElapsedTime(), elapsed);
        QCOMPARE(list.IsCurrentStateTimedout(), timedOut);
        // Remaining time is plain subtraction, not clamped at zero: 1000 at 1001 gives -1.
        QCOMPARE(list.GetStateRemainingTime(), qint64(maxDuration) - elapsed);
        // Without a limit the remainder is -1 minus the elapsed time, so it is negative though the
        // state has not timed out. A negative remainder alone therefore doesn't prove a timeout.
        if (maxDuration < 0)
            QVERIFY(list.GetStateRemainingTime() < 0);
    }

    // PREV is refused like a named change. The refusals leave the previous state as it was, so
    // PREV works again after unblocking.
    void blockedRefusesEveryChange()
    {
        StatesList list("owner");
        list.AddValidState("a");
        list.AddValidState("b");
        QVERIFY(list.change("a"));
        QVERIFY(list.change("b"));
        list.BlockStateChanges(true);
        QVERIFY(!list.change("a"));
        QVERIFY(!list.change("PREV"));
        QCOMPARE(list.GetCurrentStateName(), QString("b"));
        list.BlockStateChanges(false);
        QVERIFY(list.change("PREV"));
        QCOMPARE(list.GetCurrentStateName(), QString("a"));
    }

    void blockedLapseCountsOnlyOnceUnblocked()
    {
        ManualClock clock;
        StatesList list("owner");
        list.AddValidState("s", 1000);
        QVERIFY(list.change("s"));
        clock.Set(100);
        list.BlockStateChanges(true);
        clock.Set(1500);
        QVERIFY(list.IsCurrentStateTimedout()); // still blocked: the lapse is not yet deducted
        clock.Set(1600);
        // Blocked from 100 to 1600, so 1500 ms come off: the age is now 100, at 2500 it is exactly
        // 1000, and at 2501 it passes the limit.
        list.BlockStateChanges(false);          // blocked for 1500 ms
        QVERIFY(!list.IsCurrentStateTimedout());
        clock.Set(2500);
        QVERIFY(!list.IsCurrentStateTimedout());
        clock.Set(2501);
        QVERIFY(list.IsCurrentStateTimedout());
    }

    // A new blocked interval replaces the one before it. At 1200 the age is 1200 - 200 = 1000,
    // still within the limit; 1201 goes past it.
    void onlyTheLastBlockedIntervalCounts()
    {
        ManualClock clock;
        StatesList list("owner");
        list.AddValidState("s", 1000);
        QVERIFY(list.change("s"));
        clock.Set(100);
        list.BlockStateChanges(true);
        clock.Set(600);
        list.BlockStateChanges(false);  // 500 ms
        clock.Set(700);
        list.BlockStateChanges(true);
        clock.Set(900);
        list.BlockStateChanges(false);  // 200 ms: only these are deducted
        clock.Set(1200);
        QVERIFY(!list.IsCurrentStateTimedout());
        clock.Set(1201);
        QVERIFY(list.IsCurrentStateTimedout());  // both summed would leave 499 ms
    }

    // The 500 ms blocked in state a must not carry over to b. If they did, b's age after 1001 ms
    // would count as 501 and the timeout would not show.
    void changeForgetsBlockedLapse()
    {
        ManualClock clock;
        StatesList list("owner");
        list.AddValidState("a", 1000);
        list.AddValidState("b", 1000);
        QVERIFY(list.change("a"));
        list.BlockStateChanges(true);
        clock.Set(500);
        list.BlockStateChanges(false);
        QVERIFY(list.change("b"));
        clock.Advance(1001);
        QVERIFY(list.IsCurrentStateTimedout());
    }

    // The text starts with a space, and the duration is added only for a limit above zero; 0 and
    // -1 read alike.
    void textForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maxDuration");
        QTest::addColumn<QString>("text");
        QTest::newRow("limit") << "intro" << 1000 << " *intro* (duration=1000)";
        QTest::newRow("zero") << "idle" << 0 << " *idle*";
        QTest::newRow("none") << "idle" << -1 << " *idle*";
    }
    void textForm()
    {
        QFETCH(QString, name);
        QFETCH(int, maxDuration);
        QFETCH(QString, text);
        QCOMPARE(State(name, maxDuration).ToString(), text);
    }

    // Equality looks at the name and ignores the limit, 10 against 99 here; a null state matches
    // nothing.
    void sameStateByName()
    {
        const State a("a", 10);
        const State otherA("a", 99);
        const State b("b", 10);
        QVERIFY(a.isSameState(&otherA));
        QVERIFY(!a.isSameState(&b));
        QVERIFY(!a.isSameState(nullptr));
    }

    void timeSpan_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("days");
        const qint64 t0 = 1767225600000; // 2026-01-01 UTC
        QTest::newRow("90 minutes") << t0 << t0 + 90 * TimeSpan::MILLISECONDS_IN_MINUTE << 1.5 << 1.5 / 24;
        // Differences are signed and keep their fraction: 36 hours back is -36 hours and -1.5
        // days.
        QTest::newRow("backwards") << t0 + 36 * TimeSpan::MILLISECONDS_IN_HOUR << t0 << -36.0 << -1.5;
    }
    void timeSpan()
    {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(double, hours);
        QFETCH(double, days);
        QCOMPARE(TimeSpan::GetHoursDifference(from, to), hours);
        QCOMPARE(TimeSpan::GetDaysDifference(from, to), days);
    }
};

PELLORIN_TEST_MAIN(TestStatesList)
#include "tst_stateslist.moc"
