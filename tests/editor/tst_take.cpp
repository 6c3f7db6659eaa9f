#include "support/SyntheticMicrophone.h"
#include "support/TestMain.h"
#include "editor/BadWordDetector.h"
#include "editor/Take.h"
#include "platform/AnimationDriver.h"
#include <QSignalSpy>

class TestTake : public QObject
{
    Q_OBJECT

private slots:
    void leadingSilenceIsDropped()
    {
        // One second of room noise below the threshold, then the word.
        QVector<float> heard(44100, 0.009f);
        heard[500] = -0.01f; // exactly at the threshold: still silence
        const QVector<float> word = SyntheticMicrophone::SpokenWord(0, 400, 200);
        heard += word;
        Take take;
        // Delivered in uneven blocks, as a device does.
        for (qsizetype at = 0; at < heard.size(); at += 1000)
            take.Append(heard.mid(at, 1000));
        QVERIFY(take.IsSpeechStarted());
        // The take starts at the word's first sample louder than 0.01 and
        // keeps everything after it, trailing silence included.
        qsizetype first = 0;
        while (std::fabs(word[first]) <= 0.01f)
            ++first;
        QCOMPARE(take.Samples(), word.mid(first));
        QCOMPARE(take.DurationMs(), take.SampleCount() * 1000.0 / 44100);
        QCOMPARE(take.Bytes().size(), take.SampleCount() * 4);
    }

    void recordingStopsAtThreeSeconds()
    {
        ManualAnimationDriver driver;
        driver.Install();
        // The word starts after 0.5 s and would run on for 4 s.
        SyntheticMicrophone mic(SyntheticMicrophone::SpokenWord(500, 4000, 0));
        Take take;
        connect(&mic, &IMicrophoneSource::SamplesReady, &take, &Take::Append);
        QSignalSpy limit(&take, &Take::LimitReached);
        mic.Start();
        driver.Advance(2990);
        QCOMPARE(limit.count(), 0);
        driver.Advance(1000);
        QCOMPARE(limit.count(), 1);
        QVERIFY(take.IsLimitReached());
        // Three seconds listened to, the first half second of it silence
        // (and the word's first few quiet milliseconds).
        QCOMPARE(take.ListenedMs(), 3000.0);
        QVERIFY2(take.DurationMs() > 2450.0 && take.DurationMs() <= 2500.0, qPrintable(QString::number(take.DurationMs())));
        driver.Advance(1000);
        QCOMPARE(limit.count(), 1); // once only
        QVERIFY(take.SampleCount() <= Take::MAX_SAMPLES);
        driver.Uninstall();
    }

    void aTakeWithoutSoundIsEmpty()
    {
        Take take;
        QVERIFY(take.IsEmpty());
        QCOMPARE(take.DurationMs(), 0.0);
        take.Append(QVector<float>(44100, 0.005f));
        QVERIFY(take.IsEmpty());
        QVERIFY(!take.IsSpeechStarted());
        QCOMPARE(take.DurationMs(), 0.0);
        QVERIFY(take.Bytes().isEmpty());
        take.Append({0.0f, 0.5f, 0.0f});
        QCOMPARE(take.SampleCount(), 2);
        take.Clear();
        QVERIFY(take.IsEmpty());
        QVERIFY(!take.IsSpeechStarted());
        QCOMPARE(take.ListenedMs(), 0.0);
    }

    void badWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        QTest::newRow("ordinary") << "cat" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("entry") << "shit" << "shit";
        QTest::newRow("capitals") << "ShIt" << "shit";
        QTest::newRow("plural") << "bitches" << "bitch";
        QTest::newRow("verb form") << "fucking" << "fuck";
        QTest::newRow("look-alike digits") << "5h1t" << "shit";
        QTest::newRow("look-alike 4 and 5") << "455" << "ass";
        QTest::newRow("look-alike symbols") << "|<" << "";
        QTest::newRow("dollar") << "a$$" << "ass";
        QTest::newRow("accented") << QString::fromUtf8("fück") << "fuck";
        QTest::newRow("apostrophe splits words") << "ass's" << "ass";
        // Ordinary words that merely contain an entry are kept.
        QTest::newRow("class") << "class" << "";
        QTest::newRow("grass") << "grass" << "";
        QTest::newRow("assume") << "assume" << "";
        QTest::newRow("Scunthorpe") << "Scunthorpe" << "";
        QTest::newRow("passed") << "passed" << "";
        QTest::newRow("digits in an ordinary word") << "b4" << "";
        QTest::newRow("look-alikes in an ordinary word") << "cl455" << "";
        // An entry inside a longer word is caught too.
        QTest::newRow("look-alikes hiding an entry") << "c1a55" << "ass";
        QTest::newRow("compound") << "bullshit" << "shit";
        // The first entry in the list's order is the one reported.
        QTest::newRow("two entries") << "ass shit" << "shit";
    }
    void badWords()
    {
        QFETCH(QString, text);
        QTEST(BadWordDetector::CheckText(text), "found");
    }

    void lookAlikeTableRunsInItsOrder()
    {
        // "|/|" must become "m" before "||" could take part of it.
        QCOMPARE(BadWordDetector::Normalise("|/|"), QStringLiteral("m"));
        QCOMPARE(BadWordDetector::Normalise("||"), QStringLiteral("n"));
        QCOMPARE(BadWordDetector::Normalise("!<"), QStringLiteral("k"));
        QCOMPARE(BadWordDetector::Normalise("@0123457 89"), QStringLiteral("aoireast bg"));
        QCOMPARE(BadWordDetector::Normalise(QString::fromUtf8("ÄÉ§£€ÿÕ")), QStringLiteral("aesleyo"));
        QCOMPARE(BadWordDetector::Entries().size(), 7);
        QCOMPARE(BadWordDetector::LookAlikes().first().first, QStringLiteral("@"));
        QCOMPARE(BadWordDetector::LookAlikes().last().first, QStringLiteral("!<"));
    }
};

PELLORIN_TEST_MAIN(TestTake)
#include "tst_take.moc"
