/*
 * Checks the path from float samples to WAV and MP3 bytes, and the microphones that supply such
 * samples. Tone makes repeatable sine input; WavWriter turns it into a PCM stream that its own
 * Parse and the MP3 encoder read, and Mp3Decoder confirms the length of the result. Mp3Encoder
 * objects work from the event loop, so those tests attach signal spies before Start and then wait.
 * The synthetic microphone follows a manually advanced animation driver, which makes its sample
 * counts exact. A function ending in _data supplies the rows for the test of the same name.
 */
#include "support/SyntheticMicrophone.h"
#include "support/TestMain.h"
#include "platform/AnimationDriver.h"
#include "platform/audio/Microphone.h"
#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/Mp3Encoder.h"
#include "platform/audio/Mp3Stream.h"
#include "platform/audio/WavWriter.h"
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QtEndian>
#include <algorithm>

namespace {
// Mono sine at 44100 Hz. The length is an integer division: 20 ms gives 882 samples, 3000 ms gives
// 132300. The phase depends on the sample index alone, so equal arguments give equal samples,
// which the byte comparisons between encodings rely on.
QVector<float> Tone(int ms, float amplitude = 0.5f, double hz = 440)
{
    QVector<float> s(ms * 44100 / 1000);
    for (int i = 0; i < s.size(); ++i)
        s[i] = float(amplitude * std::sin(2 * M_PI * hz * i / 44100.0));
    return s;
}
// These readers take a byte offset and do no bounds check, so the caller must know that the field
// lies inside the array. WAV fields are little-endian, hence the conversion whatever the host's
// byte order.
quint32 U32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 U16(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
qint16 S16(const QByteArray& b, int at) { return qFromLittleEndian<qint16>(b.constData() + at); }
}

class TestAudioEncoding : public QObject
{
    Q_OBJECT

private slots:
    void wavHeaderDescribesMono16BitPcm()
    {
        // 1000 samples of two bytes make 2000 data bytes behind a 44-byte header. The RIFF size
        // leaves out the first eight bytes of the stream, so it is 36 + 2000.
        const QByteArray wav = WavWriter::FromFloat(QVector<float>(1000, 0.25f));
        QCOMPARE(wav.size(), 44 + 2000);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(U32(wav, 4), 36u + 2000u);
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(U32(wav, 16), 16u);
        QCOMPARE(U16(wav, 20), 1);       // PCM
        QCOMPARE(U16(wav, 22), 1);       // mono
        QCOMPARE(U32(wav, 24), 44100u);
        QCOMPARE(U32(wav, 28), 88200u);  // byte rate
        QCOMPARE(U16(wav, 32), 2);       // block align
        QCOMPARE(U16(wav, 34), 16);
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        QCOMPARE(U32(wav, 40), 2000u);
        const auto info = WavWriter::Parse(wav);
        QVERIFY(info.valid);
        QCOMPARE(info.channels, 1);
        QCOMPARE(info.sampleRate, 44100);
        QCOMPARE(info.dataOffset, 44);
        QCOMPARE(info.dataBytes, 2000);
    }

    void wavSamples_data()
    {
        QTest::addColumn<float>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("zero") << 0.0f << 0;
        QTest::newRow("full positive") << 1.0f << 32767;
        QTest::newRow("full negative") << -1.0f << -32767;
        // 0.5 x 32767 is 16383.5, which has to be rounded to 16384, not cut off.
        QTest::newRow("half") << 0.5f << 16384;
        QTest::newRow("clipped above") << 1.7f << 32767;
        // -1 maps to -32767 but -3 reaches -32768, so the limit is applied to the scaled value, at
        // the ends of the 16-bit range, and not to the float.
        QTest::newRow("clipped below") << -3.0f << -32768;
        // NaN compares false with everything, so a plain range clamp would not settle it; the
        // required result is silence.
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
    }
    void wavSamples()
    {
        QFETCH(float, in);
        QFETCH(int, out);
        const QByteArray wav = WavWriter::FromFloat({0.0f, in});
        // The sample under test is the second one: 44 header bytes plus 2 for the leading zero.
        QCOMPARE(int(S16(wav, 46)), out);
    }

    void emptyWavIsAHeaderOnly()
    {
        const QByteArray wav = WavWriter::FromFloat({});
        QCOMPARE(wav.size(), 44);
        QVERIFY(WavWriter::Parse(wav).valid);
        QCOMPARE(WavWriter::Parse(wav).dataBytes, 0);
    }

    void parseRefusesWhatIsNot16BitPcm_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The two altered streams start out valid and have one header field overwritten, the
        // format code at 20 or the bit depth at 34, so only that field can cause the refusal.
        QByteArray floatWav = WavWriter::FromFloat(QVector<float>(10, 0.1f));
        qToLittleEndian<quint16>(3, floatWav.data() + 20); // IEEE float
        QByteArray eightBit = WavWriter::FromFloat(QVector<float>(10, 0.1f));
        qToLittleEndian<quint16>(8, eightBit.data() + 34);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not riff") << QByteArray("RIFX0000WAVEfmt ");
        // 30 bytes stop short of the bit depth at 34 and of the data chunk at 36.
        QTest::newRow("header cut") << WavWriter::FromFloat(QVector<float>(10, 0.1f)).left(30);
        QTest::newRow("float samples") << floatWav;
        QTest::newRow("8 bit") << eightBit;
    }
    void parseRefusesWhatIsNot16BitPcm()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!WavWriter::Parse(bytes).valid);
    }

    void encoderWorksInSlicesWithRisingProgress()
    {
        Mp3Encoder encoder;
        QSignalSpy progress(&encoder, &Mp3Encoder::Progress);
        QSignalSpy finished(&encoder, &Mp3Encoder::Finished);
        encoder.Start(WavWriter::FromFloat(Tone(3000)));
        QCOMPARE(progress.count(), 0); // nothing happens inside Start
        QVERIFY(encoder.IsRunning());
        // The wait runs the event loop, which is where the slices get encoded.
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QVERIFY(!encoder.IsRunning());
        // One report per slice, rising to 100, the last one just before Finished.
        QCOMPARE(progress.count(), encoder.SliceCount());
        QVERIFY2(encoder.SliceCount() > 1, "a 3 s take is encoded over several slices");
        int last = -1;
        for (const auto& args : progress) {
            // Equal neighbours pass; only a step back fails.
            QVERIFY(args.at(0).toInt() >= last);
            last = args.at(0).toInt();
        }
        QCOMPARE(last, 100);

        // The bytes are an MP3 of the take's length at about 64 kbit/s.
        const QByteArray mp3 = encoder.Bytes();
        // 64 kbit/s is 8000 bytes a second, so 3 s comes to about 24000 bytes; a size between
        // 21000 and 27000 passes.
        QVERIFY(qAbs(mp3.size() - 3 * 8000) < 3000);
        const auto decoded = Mp3Decoder::Decode(mp3);
        QVERIFY2(decoded.sound, qPrintable(decoded.error));
        QVERIFY(qAbs(decoded.sound->LengthMs() - 3000.0) < 80.0);
        // Slicing must leave no trace: the same input encoded in one call gives identical bytes.
        QCOMPARE(mp3, Mp3Encoder::EncodeNow(WavWriter::FromFloat(Tone(3000))));
    }

    void encoderReportsABadStreamFromTheEventLoop()
    {
        Mp3Encoder encoder;
        QSignalSpy finished(&encoder, &Mp3Encoder::Finished);
        encoder.Start(QByteArray("not a wav"));
        // Start does not report the failure itself. It comes later through Finished, as false plus
        // a message, so the caller's slot isn't entered while Start is still running.
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(2000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QVERIFY(!finished.at(0).at(1).toString().isEmpty());
        QVERIFY(encoder.Bytes().isEmpty());
    }

    void cancelledEncoderNeverReports()
    {
        Mp3Encoder encoder;
        QSignalSpy finished(&encoder, &Mp3Encoder::Finished);
        // Connected before the cancelling slot below, so the spy records the report first and the
        // count reaches 1 even though that report cancels the work.
        QSignalSpy progress(&encoder, &Mp3Encoder::Progress);
        // Cancelled from its own first progress report, and before it started.
        connect(&encoder, &Mp3Encoder::Progress, &encoder, [&encoder] { encoder.Cancel(); });
        encoder.Start(WavWriter::FromFloat(Tone(3000)));
        QTRY_COMPARE(progress.count(), 1);
        // Leaves time for further slices; one that still ran would raise the counts checked below.
        QTest::qWait(50);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(progress.count(), 1);
        QVERIFY(!encoder.IsRunning());

        Mp3Encoder second;
        QSignalSpy finished2(&second, &Mp3Encoder::Finished);
        // Left alone, this input would end in a failed Finished. Silence after Cancel shows that
        // the pending first step was dropped as well.
        second.Start(QByteArray("bad"));
        second.Cancel();
        QTest::qWait(20);
        QCOMPARE(finished2.count(), 0);
    }

    void aShortStreamFinishesInOneSlice()
    {
        Mp3Encoder encoder;
        QSignalSpy finished(&encoder, &Mp3Encoder::Finished);
        QSignalSpy progress(&encoder, &Mp3Encoder::Progress);
        encoder.Start(WavWriter::FromFloat(Tone(20)));
        QVERIFY(finished.wait(2000));
        // Even a single slice reports, and its only report is already 100.
        QCOMPARE(progress.count(), 1);
        QCOMPARE(progress.at(0).at(0).toInt(), 100);
        QVERIFY(!encoder.Bytes().isEmpty());
    }

    // Float samples straight to MP3, chunk by chunk, reporting each chunk.
    void floatSamplesEncodeChunkByChunk_data()
    {
        QTest::addColumn<int>("ms");
        QTest::newRow("short") << 20;
        QTest::newRow("one second") << 1000;
        QTest::newRow("three seconds") << 3000;
    }
    void floatSamplesEncodeChunkByChunk()
    {
        QFETCH(int, ms);
        const QVector<float> tone = Tone(ms);
        QList<int> reports;
        QString error;
        const QByteArray mp3 = Mp3Encoder::EncodeSamples(tone.constData(), tone.size(), 44100, 64,
                                                         [&](int percent) { reports.append(percent); return true; },
                                                         &error);
        QVERIFY2(!mp3.isEmpty(), qPrintable(error));
        // Rounds up, so a last partial chunk counts as one and has its own report.
        const int chunks = int((tone.size() + Mp3Encoder::CHUNK_SAMPLES - 1) / Mp3Encoder::CHUNK_SAMPLES);
        QCOMPARE(reports.size(), chunks);
        QCOMPARE(reports.last(), 100);
        QVERIFY(std::is_sorted(reports.begin(), reports.end()));
        const auto decoded = Mp3Decoder::Decode(mp3);
        QVERIFY2(decoded.sound, qPrintable(decoded.error));
        QVERIFY(qAbs(decoded.sound->LengthMs() - ms) < 60.0);
        // Chunks change nothing in the stream.
        QCOMPARE(Mp3Encoder::EncodeSamples(tone.constData(), tone.size(), 44100, 64, {}), mp3);
    }

    // A stream fed in pieces of any size makes the bytes of one encoding
    // fed in the encoder's own chunks, also when it outgrows the size it was
    // made for.
    void streamPiecesChangeNothing_data()
    {
        QTest::addColumn<int>("piece");
        QTest::addColumn<int>("madeFor");
        // Made for one second of samples but given three, so the stream has to grow.
        QTest::newRow("one sample at a time") << 1 << 44100;
        QTest::newRow("10 ms blocks") << 441 << 132300;
        // 997 does not divide 132300: 132 full pieces are followed by one of 696 samples.
        QTest::newRow("odd blocks, sized for nothing") << 997 << 0;
        QTest::newRow("all at once") << 132300 << 132300;
    }
    void streamPiecesChangeNothing()
    {
        QFETCH(int, piece);
        QFETCH(int, madeFor);
        const QVector<float> tone = Tone(3000);
        Mp3Stream stream(1, 44100, 64, madeFor);
        QVERIFY(stream.IsOpen());
        for (qsizetype at = 0; at < tone.size(); at += piece)
            QVERIFY(stream.Add(tone.constData() + at, int(std::min<qsizetype>(piece, tone.size() - at))));
        QCOMPARE(stream.SamplesAdded(), tone.size());
        const QByteArray mp3 = stream.Finish();
        QVERIFY(!mp3.isEmpty());
        QCOMPARE(mp3, Mp3Encoder::EncodeSamples(tone.constData(), tone.size(), 44100, 64, {}));
        // Finished once: nothing more goes in.
        QVERIFY(!stream.Add(tone.constData(), 10));
        // Finish hands out the bytes once; a second call gives an empty array.
        QVERIFY(stream.Finish().isEmpty());
    }

    void floatEncodingStopsWhenTold()
    {
        const QVector<float> tone = Tone(3000);
        int reports = 0;
        QString error;
        // The callback's return value decides whether encoding goes on. It is true for the first
        // report (1 < 2) and false for the second, so the work stops there. A stopped encoding
        // gives no bytes, not a partial stream, and sets the error text.
        const QByteArray mp3 = Mp3Encoder::EncodeSamples(tone.constData(), tone.size(), 44100, 64,
                                                         [&](int) { return ++reports < 2; }, &error);
        QVERIFY(mp3.isEmpty());
        QCOMPARE(reports, 2);
        QVERIFY(!error.isEmpty());
    }

    void syntheticMicrophoneFollowsAnimationTime()
    {
        ManualAnimationDriver driver;
        // Installed before the microphone starts; from then on samples arrive as Advance moves the
        // time, with no real waiting.
        driver.Install();
        SyntheticMicrophone mic(SyntheticMicrophone::SpokenWord(0, 100, 0, 0.5f));
        QVector<float> heard;
        connect(&mic, &IMicrophoneSource::SamplesReady, this, [&heard](QVector<float> s) { heard += s; });
        QVERIFY(mic.Start());
        QVERIFY(mic.IsActive());
        driver.Advance(200);
        // 200 ms is 8820 samples: 4410 for the 100 ms word and as many of silence.
        QCOMPARE(heard.size(), qsizetype(200 * 44100 / 1000));
        // The word, then silence.
        QCOMPARE(heard.mid(0, 4410), SyntheticMicrophone::SpokenWord(0, 100, 0, 0.5f));
        QCOMPARE(mic.ActivityLevel(), 0); // the last block was silence
        mic.Stop();
        driver.Advance(100);
        // Time went on but the count did not, so Stop ends the delivery.
        QCOMPARE(heard.size(), qsizetype(200 * 44100 / 1000));
        driver.Uninstall();
    }

    void activityLevelIsThePeakOfTheLastBlock_data()
    {
        QTest::addColumn<float>("peak");
        QTest::addColumn<int>("level");
        QTest::newRow("silence") << 0.0f << 0;
        QTest::newRow("quiet") << 0.015f << 1;
        // 99.5 has to give 99: the level is cut down to a whole percent, not rounded.
        QTest::newRow("0.99") << 0.995f << 99;
        QTest::newRow("full") << 1.0f << 100;
        QTest::newRow("over full") << 1.5f << 100;
    }
    void activityLevelIsThePeakOfTheLastBlock()
    {
        QFETCH(float, peak);
        ManualAnimationDriver driver;
        driver.Install();
        QVector<float> samples(44100, 0.0f);
        // Sample 10 falls within the first quarter of a millisecond, so the 16 ms step below
        // covers it.
        samples[10] = -peak; // negative peaks count as well
        SyntheticMicrophone mic(samples);
        mic.Start();
        driver.Advance(16);
        QTEST(mic.ActivityLevel(), "level");
        driver.Uninstall();
    }

    void realMicrophoneOpensWhenOneIsListed()
    {
        // The answer depends on the machine, so it is compared with what Qt lists and not with a
        // fixed value.
        QCOMPARE(IMicrophoneSource::IsAnyPresent(), !QMediaDevices::audioInputs().isEmpty());
        QVERIFY(IMicrophoneSource::IsPermissionGranted());
        QtMicrophone mic;
        mic.SetGain(1.7);
        // A gain above 1 is limited to 1.
        QCOMPARE(mic.Gain(), 1.0);
        mic.SetGain(0.8);
        if (!IMicrophoneSource::IsAnyPresent()) {
            // Without an input, Start must return false and leave the microphone inactive. What
            // follows needs a device and is skipped.
            QVERIFY(!mic.Start());
            QVERIFY(!mic.IsActive());
            QSKIP("no audio input on this machine");
        }
        QSignalSpy ready(&mic, &IMicrophoneSource::SamplesReady);
        QVERIFY(mic.Start());
        QVERIFY(ready.wait(3000));
        mic.Stop();
        QVERIFY(!mic.IsActive());
        // Stopping also resets the level, which would otherwise keep showing the last block.
        QCOMPARE(mic.ActivityLevel(), 0);
    }
};

PELLORIN_TEST_MAIN(TestAudioEncoding)
#include "tst_audioencoding.moc"
