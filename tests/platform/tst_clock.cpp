/*
 * Checks that a manual clock drives both time sources and that a seed fixes the random sequence.
 */
#include "support/TestMain.h"
#include "platform/Clock.h"
#include "platform/Random.h"

class TestClock : public QObject
{
    Q_OBJECT
private slots:
    void manualClockDrivesBothSources()
    {
        ManualClock clock(500);
        const QDateTime wall0 = Clock::WallNow();
        clock.Advance(1500);
        QCOMPARE(Clock::NowMs(), qint64(2000));
        // Exactly 1500 ms apart, which real wall time could not promise; 500 + 1500 gives the 2000
        // above.
        QCOMPARE(wall0.msecsTo(Clock::WallNow()), qint64(1500));
    }
    void seededRandomRepeats()
    {
        Random::Seed(7);
        const double a = Random::Uniform();
        Random::Seed(7);
        QCOMPARE(Random::Uniform(), a);
        QVERIFY(a >= 0.0 && a < 1.0);
    }
};

PELLORIN_TEST_MAIN(TestClock)
#include "tst_clock.moc"
