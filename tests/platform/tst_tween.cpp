/*
 * Drives tweens, tween chains, the tween tracker, the frame ticker and timers on a clock moved by
 * hand, so that each expectation is tied to an exact millisecond. A test starts a motion on a
 * Target or starts a timer, then calls Advance() in steps that stop just short of an edge and then
 * land on it. Between steps it compares written values, callback counts and running state. The
 * clock and driver are rebuilt around every test row, so they must be in place before a motion
 * starts.
 */
#include "support/TestMain.h"
#include "platform/AnimationDriver.h"
#include "platform/Clock.h"
#include "platform/FrameTicker.h"
#include "platform/Timer.h"
#include "platform/Tween.h"
#include <memory>

// A tweenable object that remembers every value written to it.
class Target : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qreal value READ Value WRITE SetValue)
    Q_PROPERTY(qreal other READ Other WRITE SetOther)
public:
    qreal Value() const { return m_value; }
    // Appends even when the value is unchanged, so an empty history proves that nothing wrote to
    // the object. Writes made by a test itself are recorded too.
    void SetValue(qreal v) { m_value = v; m_history.append(v); }
    qreal Other() const { return m_other; }
    void SetOther(qreal v) { m_other = v; }
    const QList<qreal>& History() const { return m_history; }

private:
    qreal m_value = 0;
    qreal m_other = 0;
    QList<qreal> m_history;
};

// The slots ending in _data supply the rows for the slot of the same name without the suffix;
// init() and cleanup() run around each row.
class TestTween : public QObject
{
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    // Holds a raw pointer to m_clock, so the clock must be created before it and destroyed after
    // it.
    std::unique_ptr<ManualAnimationDriver> m_driver;

    // The QPointer turns null when the animation is destroyed, so a stopped tween and a deleted
    // one both count as not running.
    static bool Running(const QPointer<QAbstractAnimation>& a)
    {
        return a && a->state() == QAbstractAnimation::Running;
    }

private slots:
    void init()
    {
        m_clock = std::make_unique<ManualClock>();
        m_driver = std::make_unique<ManualAnimationDriver>(m_clock.get());
        m_driver->Install();
    }
    void cleanup()
    {
        m_driver.reset();
        m_clock.reset();
        // deleteLater() only queues an event. A null receiver delivers the queued deletions of all
        // objects, so that none is left over for the next row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void easingReachesTargetExactlyAtDuration_data()
    {
        // Each row pairs an ease with the Qt curve whose values it must reproduce.
        QTest::addColumn<Ease>("ease");
        QTest::addColumn<QEasingCurve::Type>("curve");
        QTest::newRow("linear") << Ease::Linear << QEasingCurve::Linear;
        QTest::newRow("quad in") << Ease::QuadIn << QEasingCurve::InQuad;
        QTest::newRow("quad out") << Ease::QuadOut << QEasingCurve::OutQuad;
        QTest::newRow("quad in-out") << Ease::QuadInOut << QEasingCurve::InOutQuad;
        QTest::newRow("cubic in") << Ease::CubicIn << QEasingCurve::InCubic;
        QTest::newRow("cubic out") << Ease::CubicOut << QEasingCurve::OutCubic;
        QTest::newRow("cubic in-out") << Ease::CubicInOut << QEasingCurve::InOutCubic;
        QTest::newRow("sine in") << Ease::SineIn << QEasingCurve::InSine;
        QTest::newRow("sine out") << Ease::SineOut << QEasingCurve::OutSine;
        QTest::newRow("sine in-out") << Ease::SineInOut << QEasingCurve::InOutSine;
        QTest::newRow("expo in") << Ease::ExpoIn << QEasingCurve::InExpo;
        QTest::newRow("expo out") << Ease::ExpoOut << QEasingCurve::OutExpo;
        QTest::newRow("expo in-out") << Ease::ExpoInOut << QEasingCurve::InOutExpo;
        QTest::newRow("circ in") << Ease::CircIn << QEasingCurve::InCirc;
        QTest::newRow("circ out") << Ease::CircOut << QEasingCurve::OutCirc;
        QTest::newRow("circ in-out") << Ease::CircInOut << QEasingCurve::InOutCirc;
        QTest::newRow("bounce in") << Ease::BounceIn << QEasingCurve::InBounce;
        QTest::newRow("bounce out") << Ease::BounceOut << QEasingCurve::OutBounce;
        QTest::newRow("bounce in-out") << Ease::BounceInOut << QEasingCurve::InOutBounce;
    }
    // Splits the 800 ms into 200 + 599 + 1, to test one point on the curve, the last millisecond
    // before the end and the end itself.
    void easingReachesTargetExactlyAtDuration()
    {
        QFETCH(Ease, ease);
        QFETCH(QEasingCurve::Type, curve);
        Target target;
        target.SetValue(100);
        int finished = 0;
        QPointer<QAbstractAnimation> tween =
            Tween::To(&target, "value", 300.0, 0.8, ease, 0, [&] { ++finished; });

        m_driver->Advance(200);
        // 200 of 800 ms is progress 0.25. Linear gives 100 + 200 * 0.25 = 150, while quad in gives
        // 100 + 200 * 0.0625 = 112.5.
        QCOMPARE(target.Value(), 100 + 200 * QEasingCurve(curve).valueForProgress(0.25));
        // Now at 799 ms: the target value and the callback must both wait for the final
        // millisecond.
        m_driver->Advance(599);
        QVERIFY(Running(tween));
        QVERIFY(target.Value() != 300.0);
        QCOMPARE(finished, 0);
        m_driver->Advance(1);
        QCOMPARE(target.Value(), 300.0);
        QVERIFY(!Running(tween));
        QCOMPARE(finished, 1);
        // Time past the end must neither repeat the callback nor move the value.
        m_driver->Advance(500);
        QCOMPARE(finished, 1);
        QCOMPARE(target.Value(), 300.0);
    }

    // The delay takes 250 ms and the motion 500 ms, so the end falls at 750 ms.
    void delayIsHonoured()
    {
        Target target;
        target.SetValue(5);
        int finished = 0;
        Tween::To(&target, "value", 10.0, 0.5, Ease::Linear, 0.25, [&] { ++finished; });
        m_driver->Advance(200);
        target.SetValue(0); // the motion starts from the value the delay ends with
        m_driver->Advance(50);
        QCOMPARE(target.Value(), 0.0);
        // Halfway through the motion. Starting from 0 gives 5; had To() kept the 5 that was set
        // before the call, this would be 7.5.
        m_driver->Advance(250);
        QCOMPARE(target.Value(), 5.0);
        // 200 + 50 + 250 + 249 = 749 ms, one short of the end.
        m_driver->Advance(249);
        QCOMPARE(finished, 0);
        m_driver->Advance(1);
        QCOMPARE(target.Value(), 10.0);
        QCOMPARE(finished, 1);
    }

    void fromToShowsStartDuringDelay()
    {
        Target target;
        target.SetValue(42);
        // The start value replaces 42 during the call itself, before the one-second delay has
        // begun to pass.
        Tween::FromTo(&target, "value", 0.0, 1.0, 0.1, Ease::Linear, 1.0);
        QCOMPARE(target.Value(), 0.0);
        // A single step crosses the delay, and the 50 ms left over must count towards the motion:
        // 50 of 100 ms is 0.5.
        m_driver->Advance(1050);
        QCOMPARE(target.Value(), 0.5);
    }

    void severalPropertiesTogether()
    {
        Target target;
        // One tween moves both properties from their current value of 0, so halfway they stand at
        // 5 and -5.
        Tween::To(&target, {{"value", 10.0}, {"other", -10.0}}, 0.2, Ease::Linear);
        m_driver->Advance(100);
        QCOMPARE(target.Value(), 5.0);
        QCOMPARE(target.Other(), -5.0);
        m_driver->Advance(100);
        QCOMPARE(target.Other(), -10.0);
    }

    void valueTweenReportsEveryStep()
    {
        QObject context;
        QList<int> shown;
        bool done = false;
        Tween::Value(&context, 0, 100, 2.0, Ease::QuadOut,
                     [&](const QVariant& v) { shown.append(v.toInt()); }, [&] { done = true; });
        m_driver->Advance(1000);
        // Quad out has covered 1 - 0.5 * 0.5 = 0.75 of the way at half time.
        QCOMPARE(shown.last(), 75);
        m_driver->Advance(1000);
        QCOMPARE(shown.last(), 100);
        QVERIFY(done);
        // The curve only rises, so a reported value smaller than the one before it would be a step
        // backwards.
        QVERIFY(std::is_sorted(shown.begin(), shown.end()));
    }

    // The chain lasts 100 + 50 + 100 = 250 ms, and the checks fall at 100, 149, 249 and 250.
    void chainRunsInOrderThenCallsBack()
    {
        Target a, b;
        QStringList events;
        Tween::Sequence({Tween::Step(&a, "value", 10.0, 0.1, Ease::Linear),
                         Tween::Pause(0.05),
                         Tween::Step(&b, "value", 20.0, 0.1, Ease::QuadIn)},
                        [&] { events << "done"; });
        m_driver->Advance(100);
        QCOMPARE(a.Value(), 10.0);
        // A waiting step must not write even its start value, which the history would show.
        QVERIFY(b.History().isEmpty());
        m_driver->Advance(49);
        QVERIFY(b.History().isEmpty()); // the pause keeps the second step waiting
        // At 249 ms the second step is 99 ms into its 100, so its value is close to 20 but not
        // there, and the chain's callback is still due.
        m_driver->Advance(100);
        QVERIFY(events.isEmpty());
        QVERIFY(b.Value() > 0 && b.Value() < 20.0);
        m_driver->Advance(1);
        QCOMPARE(b.Value(), 20.0);
        QCOMPARE(events, QStringList({"done"}));
    }

    void yoyoKeepsGoingBackAndForth()
    {
        Target target;
        // The duration of 1.0 covers one direction, so a full cycle takes 2000 ms.
        QPointer<QAbstractAnimation> pulse = Tween::Yoyo(&target, "value", 1.0, 1.1, 1.0, Ease::QuadInOut);
        QCOMPARE(target.Value(), 1.0);
        for (int cycle = 0; cycle < 5; ++cycle) {
            m_driver->Advance(500);
            // Quad in-out is at exactly one half at half time, in both directions: 1.0 + 0.1 * 0.5
            // = 1.05.
            QCOMPARE(target.Value(), 1.05);
            m_driver->Advance(500);
            QCOMPARE(target.Value(), 1.1);
            m_driver->Advance(500);
            QCOMPARE(target.Value(), 1.05);
            m_driver->Advance(500);
            QCOMPARE(target.Value(), 1.0);
        }
        QVERIFY(Running(pulse));
        // The history covers the steps between the sampled times as well, so an overshoot anywhere
        // would show in these extremes.
        const qreal highest = *std::max_element(target.History().begin(), target.History().end());
        const qreal lowest = *std::min_element(target.History().begin(), target.History().end());
        QCOMPARE(highest, 1.1);
        QCOMPARE(lowest, 1.0);
        // Five cycles have not ended the pulse, so the test has to stop it.
        pulse->stop();
    }

    void yoyoReturnsAlongTheSamePath()
    {
        // With an asymmetric easing the way back retraces the way out.
        Target target;
        QPointer<QAbstractAnimation> pulse = Tween::Yoyo(&target, "value", 0.0, 100.0, 1.0, Ease::QuadOut);
        m_driver->Advance(250);
        const qreal out = target.Value();
        // Brings the time to 1750 ms, 250 before the cycle ends, which mirrors the first sample at
        // 43.75. Easing afresh from 100 down to 0 would give 6.25 here instead.
        m_driver->Advance(1500);
        QCOMPARE(target.Value(), out);
        pulse->stop();
    }

    void trackerStopsEverything()
    {
        Target a, b, c;
        int callbacks = 0;
        TweenTracker tracker;
        tracker.Track(Tween::To(&a, "value", 100.0, 1.0, Ease::Linear, 0, [&] { ++callbacks; }));
        tracker.Track(Tween::Sequence({Tween::Pause(0.2), Tween::Step(&b, "value", 100.0, 1.0, Ease::Linear)},
                                      [&] { ++callbacks; }));
        // Track() hands back the animation it was given, so a call can be wrapped around the
        // creation of a tween.
        QPointer<QAbstractAnimation> yoyo = tracker.Track(Tween::Yoyo(&c, "value", 0.0, 100.0, 1.0, Ease::SineInOut));
        m_driver->Advance(500);
        // The sequence counts as one animation, whatever number of steps it has.
        QCOMPARE(tracker.RunningCount(), 3);
        // The tween is halfway, the sequence 300 ms into its step after the pause, and the yoyo on
        // its way out, so any later movement would show.
        const qreal aAt = a.Value(), bAt = b.Value(), cAt = c.Value();

        tracker.StopAll();
        QCOMPARE(tracker.RunningCount(), 0);
        QVERIFY(!Running(yoyo));
        // Well past 1000 and 1200 ms, where the tween and the sequence would have ended and called
        // back.
        m_driver->Advance(3000);
        QCOMPARE(a.Value(), aAt);
        QCOMPARE(b.Value(), bAt);
        QCOMPARE(c.Value(), cAt);
        QCOMPARE(callbacks, 0);
    }

    void trackerForgetsFinishedTweens()
    {
        Target a, b;
        int ended = 0;
        TweenTracker tracker;
        QPointer<QAbstractAnimation> done = tracker.Track(Tween::To(&a, "value", 1.0, 0.1, Ease::Linear, 0, [&] { ++ended; }));
        QPointer<QAbstractAnimation> later = tracker.Track(Tween::To(&b, "value", 100.0, 1.0, Ease::Linear));
        m_driver->Advance(100);
        // The finished tween no longer counts, even before its queued deletion has been carried
        // out.
        QCOMPARE(tracker.RunningCount(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!done);  // the finished tween is gone...
        // Takes the second tween to 500 of its 1000 ms, so StopAll() has a live animation to stop
        // beside the deleted one.
        m_driver->Advance(400);
        tracker.StopAll();  // ...and stopping passes over it to the running one
        QVERIFY(!Running(later));
        const qreal bAt = b.Value();
        m_driver->Advance(1000);
        QCOMPARE(b.Value(), bAt);
        QCOMPARE(a.Value(), 1.0);
        QCOMPARE(ended, 1);
        QCOMPARE(tracker.RunningCount(), 0);
    }

    void targetDeletedMidTween_data()
    {
        // Picks the way the tween is built in the switch below.
        QTest::addColumn<int>("kind");
        QTest::newRow("to") << 0;
        QTest::newRow("delayed from-to") << 1;
        QTest::newRow("sequence") << 2;
        QTest::newRow("yoyo") << 3;
    }
    void targetDeletedMidTween()
    {
        QFETCH(int, kind);
        // On the heap, so that it can be destroyed while the tween still refers to it.
        auto* target = new Target;
        Target survivor;
        bool called = false;
        auto done = [&] { called = true; };
        QPointer<QAbstractAnimation> tween;
        switch (kind) {
        case 0: tween = Tween::To(target, "value", 1.0, 1.0, Ease::BounceOut, 0, done); break;
        case 1: tween = Tween::FromTo(target, "value", 0.0, 1.0, 1.0, Ease::Linear, 0.3, done); break;
        case 2:
            tween = Tween::Sequence({Tween::Step(target, "value", 1.0, 0.5, Ease::Linear),
                                     Tween::Step(&survivor, "value", 1.0, 0.5, Ease::Linear),
                                     Tween::Step(target, "other", 1.0, 0.5, Ease::Linear)},
                                    done);
            break;
        default: tween = Tween::Yoyo(target, "value", 0.0, 1.0, 0.5, Ease::CircOut); break;
        }
        // At 200 ms the plain tween and the yoyo are moving, the from-to is still inside its 300
        // ms delay, and the sequence is in its first step.
        m_driver->Advance(200);
        delete target;
        m_driver->Advance(3000);
        QVERIFY(!Running(tween));
        QVERIFY(!called);
        // Losing one target ends the whole chain: the second step must not start, although its own
        // target is alive.
        QVERIFY(survivor.History().isEmpty());
    }

    void frameTickerFollowsTheDriver()
    {
        FrameTicker ticker;
        QList<qint64> tickTimes;
        connect(&ticker, &FrameTicker::Tick, this, [&] { tickTimes.append(Clock::NowMs()); });
        ticker.Start();
        m_driver->Advance(16);
        QVERIFY(tickTimes.isEmpty());
        // At 60 ticks a second the first is due after 16.67 ms, so 16 is too early and 17 is the
        // first whole millisecond to reach it.
        m_driver->Advance(1);
        QCOMPARE(tickTimes, QList<qint64>({17}));
        // One step must deliver all 59 remaining ticks of the second, the last of them exactly at
        // 1000.
        m_driver->Advance(983);
        QCOMPARE(tickTimes.size(), 60);
        QCOMPARE(tickTimes.last(), qint64(1000));
        ticker.Stop();
        m_driver->Advance(1000);
        QCOMPARE(tickTimes.size(), 60);
    }

    void frameTickerMayBeDeletedFromItsTick()
    {
        auto* ticker = new FrameTicker;
        int ticks = 0;
        // The slot destroys the sender while its signal is being emitted, so the ticker must not
        // touch its own members once Tick returns.
        connect(ticker, &FrameTicker::Tick, this, [&] { ++ticks; delete ticker; });
        ticker->Start();
        // Long enough for twelve ticks, of which only the first may happen.
        m_driver->Advance(200);
        QCOMPARE(ticks, 1);
    }

    void timers_data()
    {
        QTest::addColumn<bool>("singleShot");
        QTest::addColumn<int>("interval");
        // Clock readings counted from 0, up to the 15000 ms that the test runs. The 2000 row
        // therefore stops at 14000, as the next firing would be at 16000.
        QTest::addColumn<QList<qint64>>("firings");
        QTest::newRow("one-shot 100") << true << 100 << QList<qint64>({100});
        QTest::newRow("repeating 5000") << false << 5000 << QList<qint64>({5000, 10000, 15000});
        QTest::newRow("repeating 2000") << false << 2000 << QList<qint64>({2000, 4000, 6000, 8000, 10000, 12000, 14000});
    }
    void timers()
    {
        QFETCH(bool, singleShot);
        QFETCH(int, interval);
        QFETCH(QList<qint64>, firings);
        Timer timer;
        timer.SetSingleShot(singleShot);
        QList<qint64> fired;
        connect(&timer, &Timer::Timeout, this, [&] { fired.append(Clock::NowMs()); });
        timer.Start(interval);
        m_driver->Advance(interval - 1);
        QVERIFY(fired.isEmpty());
        m_driver->Advance(1);
        QCOMPARE(fired, firings.mid(0, 1));
        // A firing lands on the step that reaches its time: advance to each one exactly.
        for (qint64 t = Clock::NowMs(); t < 15000; t = Clock::NowMs())
            m_driver->Advance(qMin<qint64>(interval, 15000 - t));
        m_driver->Advance(1);
        QCOMPARE(fired, firings);
        // A one-shot timer switches itself off when it fires; a repeating one stays active until
        // stopped.
        QCOMPARE(timer.IsActive(), !singleShot);
    }

    // The list is appended to before its size is read, so the first timeout restarts with 100 ms
    // and the second with 200, giving firings at 100, 200 and 400. The third leaves the timer
    // idle.
    void timerRestartFromItsOwnTimeout()
    {
        Timer timer;
        timer.SetSingleShot(true);
        QList<qint64> fired;
        connect(&timer, &Timer::Timeout, this, [&] {
            fired.append(Clock::NowMs());
            if (fired.size() < 3)
                timer.Start(fired.size() * 100);
        });
        timer.Start(100);
        m_driver->Advance(100);
        m_driver->Advance(100);
        // 399 ms, one short of the third firing.
        m_driver->Advance(199);
        QCOMPARE(fired, QList<qint64>({100, 200}));
        m_driver->Advance(1);
        m_driver->Advance(1000);
        QCOMPARE(fired, QList<qint64>({100, 200, 400}));
    }

    void singleShotCallsOnce()
    {
        int calls = 0;
        QObject context;
        Timer::SingleShot(300, &context, [&] { ++calls; });
        auto* gone = new QObject;
        // Adds 100 rather than 1, so a callback that outlived its context would show up as 101
        // calls.
        Timer::SingleShot(300, gone, [&] { calls += 100; });
        delete gone;
        m_driver->Advance(299);
        QCOMPARE(calls, 0);
        m_driver->Advance(1000);
        QCOMPARE(calls, 1);
    }
};

PELLORIN_TEST_MAIN(TestTween)
#include "tst_tween.moc"
