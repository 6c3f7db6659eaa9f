// When a question's response time starts: the later of the word's end and
// the answers' arrival; a tap before that took no time.
#include "support/TestMain.h"
#include "game/ResponseTimer.h"

class TestResponseTimer : public QObject
{
    Q_OBJECT

private slots:
    void responseTime_data()
    {
        QTest::addColumn<qint64>("flyInMs");
        QTest::addColumn<qint64>("wordLengthMs");  // -1: the word never played
        QTest::addColumn<qint64>("tapAfterMs");    // after the question was shown
        QTest::addColumn<int>("responseMs");
        QTest::newRow("word longer than the fly-in") << qint64(500) << qint64(900) << qint64(2000) << 1100;
        QTest::newRow("fly-in longer than the word") << qint64(500) << qint64(300) << qint64(2000) << 1500;
        QTest::newRow("tap while the word plays") << qint64(500) << qint64(900) << qint64(700) << 0;
        QTest::newRow("tap while the answers fly") << qint64(500) << qint64(200) << qint64(400) << 0;
        QTest::newRow("no word played") << qint64(500) << qint64(-1) << qint64(800) << 300;
        QTest::newRow("nothing to wait for") << qint64(0) << qint64(-1) << qint64(1234) << 1234;
    }
    void responseTime()
    {
        QFETCH(qint64, flyInMs);
        QFETCH(qint64, wordLengthMs);
        QFETCH(qint64, tapAfterMs);
        QFETCH(int, responseMs);
        ResponseTimer timer;
        timer.QuestionShown(10000, flyInMs);
        if (wordLengthMs >= 0)
            timer.WordPlayed(10000, wordLengthMs);
        QCOMPARE(timer.ResponseMs(10000 + tapAfterMs), responseMs);
    }

    void replayingTheWordDoesNotMoveTheStart()
    {
        ResponseTimer timer;
        timer.QuestionShown(0, 500);
        timer.WordPlayed(0, 800);
        timer.WordPlayed(3000, 800);  // the play button, later
        QCOMPARE(timer.ReadyAtMs(), qint64(800));
        QCOMPARE(timer.ResponseMs(4000), 3200);
        // The next question starts afresh.
        timer.QuestionShown(5000, 500);
        timer.WordPlayed(5000, 200);
        QCOMPARE(timer.ReadyAtMs(), qint64(5500));
    }
};

PELLORIN_TEST_MAIN(TestResponseTimer)
#include "tst_responsetimer.moc"
