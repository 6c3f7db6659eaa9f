/*
 * Turns raw mono float samples into stereo frames and plays them through a silent output. The
 * first test pulls frames straight from a RecordingFrameSource; the others go through
 * ByteArraySoundPlayer and follow the PlaybackChannel it hands out. A ManualClock sets how far
 * playback has got, and the QTRY macros run the event loop until the channel catches up with it.
 */
#include "media/ByteArraySoundPlayer.h"
#include "platform/Clock.h"
#include "platform/audio/AudioOutput.h"
#include "support/TestMain.h"
#include <vector>

namespace {
// Mono float samples 0, 1/n, 2/n, ...
QByteArray Ramp(int samples)
{
    QByteArray bytes;
    for (int i = 0; i < samples; ++i) {
        const float s = float(i) / float(samples);
        // The raw bytes of each float go in, so the array holds samples times sizeof(float) bytes
        // and no header.
        bytes.append(reinterpret_cast<const char*>(&s), sizeof s);
    }
    return bytes;
}
} // namespace

class TestByteArraySoundPlayer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { AudioOutput::Instance().UseSilentOutput(); }

    void readsMonoAsStereoInSlices()
    {
        const int samples = 20000;
        const QByteArray recording = Ramp(samples);
        RecordingFrameSource source(recording);
        // Two floats per frame, left then right, for the 10000 frames asked for in each read.
        std::vector<float> out(2 * 10000);
        std::vector<long long> slices;
        long long read = 0;
        while (long long n = source.ReadFrames(out.data(), 10000)) {
            for (long long i = 0; i < n; ++i) {
                const float expected = float(read + i) / float(samples);
                QCOMPARE(out[size_t(2 * i)], expected);
                QCOMPARE(out[size_t(2 * i + 1)], expected);
            }
            read += n;
            slices.push_back(n);
        }
        // One read gives at most 8192 frames even when 10000 are asked for: 8192 + 8192 + 3616 =
        // 20000.
        QCOMPARE(slices, (std::vector<long long>{8192, 8192, 3616}));
        QCOMPARE(source.ReadFrames(out.data(), 10000), 0LL);
    }

    void playsForTheRecordingsLength_data()
    {
        QTest::addColumn<int>("samples");
        QTest::newRow("half a second") << 22050;
        QTest::newRow("nothing") << 0;
    }
    void playsForTheRecordingsLength()
    {
        QFETCH(int, samples);
        // A start other than zero shows that the position counts from Play, not from the clock's
        // own zero.
        ManualClock clock(5000);
        const QByteArray recording = Ramp(samples);
        ByteArraySoundPlayer player(recording);
        QVERIFY(!player.GetSoundChannel());
        player.Play();
        const PlaybackChannelPtr channel = player.GetSoundChannel();
        QVERIFY(channel);
        QSignalSpy done(channel.get(), &PlaybackChannel::Finished);
        if (samples > 0) {
            clock.Advance(499);
            // Whole frames, rounded down: 499 * 44100 / 1000 = 22005, still short of 22050.
            QTRY_COMPARE(channel->PositionFrames(), 499LL * 44100 / 1000);
            QCoreApplication::processEvents();
            QCOMPARE(done.size(), 0);
            clock.Advance(1);
        }
        // With no samples this comes without moving the clock, and after Play has returned, or the
        // spy would miss it.
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(channel->PositionFrames(), (long long)samples);
    }

    void playingAgainStartsOver()
    {
        ManualClock clock(0);
        ByteArraySoundPlayer player(Ramp(4410));
        player.Play();
        const PlaybackChannelPtr first = player.GetSoundChannel();
        // 4410 frames last 100 ms, so this is halfway through.
        clock.Advance(50);
        QTRY_COMPARE(first->PositionMs(), 50.0);
        player.Play();
        QVERIFY(first->IsStopped());
        QCOMPARE(player.GetSoundChannel()->PositionFrames(), 0LL);
        clock.Advance(100);
        QTRY_VERIFY(player.GetSoundChannel()->IsFinished());
        QCOMPARE(player.GetSoundChannel()->PositionFrames(), 4410LL);
    }
};

PELLORIN_TEST_MAIN(TestByteArraySoundPlayer)
#include "tst_bytearraysoundplayer.moc"
