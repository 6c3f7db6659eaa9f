/*
 * Checks how sounds and streams are mixed and how the shared output plays them, with a device or
 * silently. The mixer tests pull frames by hand through Mix, so positions and sample values are
 * exact. The output tests go through AudioOutput::Instance, which they share, so cleanup resets it
 * after each one. Where the silent output is used, a ManualClock sets the time and the event loop
 * carries it to the playbacks. Finished is delivered from the event loop in both cases, which is
 * why the tests wait or retry before counting it.
 */
#include "platform/Clock.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/AudioMixer.h"
#include "platform/ModuleLoader.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioOutput.h"
#include "support/TestMain.h"
#include <QAudioDevice>
#include <QMediaDevices>
#include <vector>

namespace {
// Samples are interleaved, left then right, so a sound of n frames holds 2n floats. At 44100
// frames a second, 2205 frames last 50 ms.
DecodedSoundPtr Constant(long long frames, float left, float right)
{
    std::vector<float> samples;
    for (long long i = 0; i < frames; ++i) {
        samples.push_back(left);
        samples.push_back(right);
    }
    return std::make_shared<const DecodedSound>(std::move(samples));
}

// A stream of `total` frames of value 0.1, recording the size of each request.
class CountingSource : public FrameSource
{
public:
    explicit CountingSource(long long total) : m_left(total) {}
    long long ReadFrames(float* out, long long maxFrames) override
    {
        requests.push_back(maxFrames);
        // Gives fewer frames than asked when the stream runs low and 0 once it is used up, which
        // marks its end. The buffer must hold two floats for each frame requested.
        const long long n = std::min(maxFrames, m_left);
        std::fill(out, out + n * 2, 0.1f);
        m_left -= n;
        return n;
    }
    std::vector<long long> requests;

private:
    long long m_left;
};

std::vector<float> Mix(AudioMixer& mixer, long long frames)
{
    // Starts from 99 so that a sample the mixer failed to write shows up. A check for silence
    // would pass by accident on a zeroed buffer.
    std::vector<float> out(size_t(frames * 2), 99.0f);
    mixer.Mix(out.data(), frames);
    return out;
}
} // namespace

class TestAudioOutput : public QObject
{
    Q_OBJECT
private slots:
    // Each test gets an output of its own: a silent switch or a playback
    // left running can't reach the next one.
    void cleanup()
    {
        AudioOutput::ResetForTests();
        AudioModule::SetPathOverride(QString());
    }

    // The devices come from the audio module, loaded on a worker: a playback
    // asked before it is there waits for it and plays to its end, and so
    // does one after the output was opened ahead. Without the module the
    // output keeps time silently.
    void devicesFromTheModule_data()
    {
        QTest::addColumn<bool>("module");
        QTest::addColumn<bool>("openAhead");  // opened ahead, else the playback comes first
        QTest::newRow("module, playback first") << true << false;
        QTest::newRow("module, opened ahead") << true << true;
        QTest::newRow("module missing, playback first") << false << false;
        QTest::newRow("module missing, opened ahead") << false << true;
    }
    void devicesFromTheModule()
    {
        QFETCH(bool, module);
        QFETCH(bool, openAhead);
        QTemporaryDir scratch;
        // A path in a fresh temporary folder, so the file can't exist. The loader's error must
        // name this path.
        const QString missing = scratch.filePath(QStringLiteral("no-such-module.so"));
        // The override is set before the output is asked for anything, so the loading started by
        // OpenAhead or Play already uses it.
        AudioModule::SetPathOverride(module ? QString() : missing);
        AudioOutput::ResetForTests();
        AudioOutput& output = AudioOutput::Instance();
        if (openAhead)
            output.OpenAhead();
        PlaybackChannelPtr channel = output.Play(Constant(2205, 0.0f, 0.0f));
        QSignalSpy done(channel.get(), &PlaybackChannel::Finished);
        // The wait only sees a signal that arrives while it runs; the count accepts a report that
        // the spy had recorded by the end.
        QVERIFY(done.wait(5000) || done.size() == 1);
        QCOMPARE(channel->PositionFrames(), 2205LL);
        QVERIFY(!output.IsWaitingForModule());
        QVERIFY(AudioModule::Loader().IsSettled());
        // Devices are there exactly when the module is.
        QCOMPARE(AudioModule::Devices() != nullptr, module);
        if (!module) {
            QVERIFY2(AudioModule::Loader().Error().contains(missing), qPrintable(AudioModule::Loader().Error()));
            QVERIFY(output.IsSilent() && !output.IsDeviceOpen());
        } else if (QMediaDevices::audioOutputs().isEmpty()) {
            // The module loaded but the machine lists no output, so playback still falls back to
            // silent timekeeping.
            QVERIFY(output.IsSilent() && !output.IsDeviceOpen());
        } else {
            // A listed device may still fail to open, so either state is accepted, but not both or
            // neither.
            QCOMPARE(output.IsDeviceOpen(), !output.IsSilent());
        }
    }

    void resetStartsAFreshOutput()
    {
        AudioOutput::Instance().UseSilentOutput();
        ManualClock clock(0);
        PlaybackChannelPtr left = AudioOutput::Instance().Play(Constant(44100, 0.1f, 0.1f));
        QSignalSpy done(left.get(), &PlaybackChannel::Finished);
        AudioOutput::ResetForTests();
        QVERIFY(!AudioOutput::Instance().IsSilent());  // will try the device again
        // 2000 ms would be twice the length of the one-second sound, so a surviving playback would
        // have finished by now.
        clock.Advance(2000);
        QTest::qWait(50);
        QCOMPARE(done.size(), 0);  // the old playback went with its output
        QCOMPARE(left->PositionFrames(), 0LL);
    }

    // Whatever this machine has, a device or none, playbacks run out and report it.
    void defaultOutputCompletesPlaybacks()
    {
        PlaybackChannelPtr channel = AudioOutput::Instance().Play(Constant(2205, 0.0f, 0.0f));
        QSignalSpy done(channel.get(), &PlaybackChannel::Finished);
        QVERIFY(done.wait(5000) || done.size() == 1);
        QCOMPARE(channel->PositionFrames(), 2205LL);
    }

    void mixesPlaybacksAndReportsEachEnd()
    {
        AudioMixer mixer;
        PlaybackChannelPtr a = mixer.AddSound(Constant(100, 0.25f, -0.5f));
        PlaybackChannelPtr b = mixer.AddSound(Constant(50, 0.5f, 0.125f));
        QSignalSpy aDone(a.get(), &PlaybackChannel::Finished);
        QSignalSpy bDone(b.get(), &PlaybackChannel::Finished);

        const std::vector<float> out = Mix(mixer, 120);
        // 0.25 + 0.5 on the left, -0.5 + 0.125 on the right. Frame 60 lies past the end of b, and
        // frame 110 past both.
        QCOMPARE(out[0], 0.75f);           // both, left
        QCOMPARE(out[1], -0.375f);         // both, right
        QCOMPARE(out[2 * 60], 0.25f);      // first only
        QCOMPARE(out[2 * 110 + 1], 0.0f);  // after both: silence
        // 120 frames were mixed, but a position stops at the sound's own length.
        QCOMPARE(a->PositionFrames(), 100LL);
        QCOMPARE(b->PositionMs(), AudioFormat::FramesToMs(50));
        QVERIFY(!a->IsFinished());         // reported from the event loop, not inside Mix
        QTRY_COMPARE(aDone.size(), 1);
        QTRY_COMPARE(bDone.size(), 1);
        QVERIFY(a->IsFinished() && mixer.IsIdle());
    }

    void monoSoundPlaysOnBothChannels()
    {
        AudioMixer mixer;
        // 16-bit samples are divided by 32768, giving 0.5, -0.25 and 0.125, and go to both sides.
        // Frame 0 is then 0.5 + 0.25 on the left and 0.5 - 0.5 on the right; frame 1 is -0.25 +
        // 0.25 and -0.25 - 0.5.
        mixer.AddSound(std::make_shared<const DecodedSound>(std::vector<qint16>{16384, -8192, 4096}, 1));
        mixer.AddSound(Constant(2, 0.25f, -0.5f));
        const std::vector<float> out = Mix(mixer, 4);
        QCOMPARE(out[0], 0.75f);
        QCOMPARE(out[1], 0.0f);
        QCOMPARE(out[2], 0.0f);
        QCOMPARE(out[3], -0.75f);
        QCOMPARE(out[4], 0.125f);  // the mono one alone
        QCOMPARE(out[5], 0.125f);
        QCOMPARE(out[6], 0.0f);
    }

    void clampsTheSum()
    {
        AudioMixer mixer;
        mixer.AddSound(Constant(10, 0.75f, -0.75f));
        mixer.AddSound(Constant(10, 0.75f, -0.75f));
        const std::vector<float> out = Mix(mixer, 10);
        // The sum of 1.5 is limited to 1, and -1.5 to -1.
        QCOMPARE(out[0], 1.0f);
        QCOMPARE(out[1], -1.0f);
    }

    void stoppedPlaybackIsSilentAndUnreported()
    {
        AudioMixer mixer;
        PlaybackChannelPtr a = mixer.AddSound(Constant(100, 0.5f, 0.5f));
        QSignalSpy done(a.get(), &PlaybackChannel::Finished);
        Mix(mixer, 10);
        a->Stop();
        QCOMPARE(Mix(mixer, 10)[0], 0.0f);
        // Gives a queued report its chance to arrive before the count is checked: Finished means
        // played to the end, not stopped.
        QCoreApplication::processEvents();
        QCOMPARE(done.size(), 0);
        QVERIFY(mixer.IsIdle());
    }

    void streamsAreAskedForAtMost8192Frames_data()
    {
        QTest::addColumn<long long>("total");
        QTest::newRow("empty stream") << 0LL;
        QTest::newRow("one frame") << 1LL;
        QTest::newRow("20000 frames") << 20000LL;
    }
    void streamsAreAskedForAtMost8192Frames()
    {
        QFETCH(long long, total);
        AudioMixer mixer;
        auto source = std::make_shared<CountingSource>(total);
        PlaybackChannelPtr channel = mixer.AddStream(source);
        QSignalSpy done(channel.get(), &PlaybackChannel::Finished);
        long long mixed = 0;
        // The bound of 100000 frames ends the loop if the mixer never goes idle, so the test fails
        // instead of hanging.
        while (!mixer.IsIdle() && mixed < 100000) {
            const std::vector<float> out = Mix(mixer, 1000);
            // Only blocks that begin before the stream's end are checked. With 20000 frames the
            // last of these starts at 19000.
            if (mixed < total)
                QCOMPARE(out[0], 0.1f);
            mixed += 1000;
        }
        QVERIFY(mixer.IsIdle());
        QCOMPARE(channel->PositionFrames(), total);
        // Even an empty stream has to be asked once, since only a read shows that it has ended.
        QVERIFY(!source->requests.empty());
        for (long long r : source->requests)
            QVERIFY(r <= AudioMixer::STREAM_REQUEST_FRAMES);
        QTRY_COMPARE(done.size(), 1);
    }

    // Headless: the silent output keeps the app clock's time.
    void silentOutputKeepsTime()
    {
        AudioOutput::Instance().UseSilentOutput();
        QVERIFY(AudioOutput::Instance().IsSilent());
        ManualClock clock(1000);
        PlaybackChannelPtr channel = AudioOutput::Instance().Play(Constant(44100, 0.1f, 0.1f));
        QSignalSpy done(channel.get(), &PlaybackChannel::Finished);
        clock.Advance(400);
        // The position counts from the start of playback, not from the clock's 1000. It is retried
        // because the silent output catches up from the event loop.
        QTRY_COMPARE(channel->PositionMs(), 400.0);
        clock.Advance(599);
        // 999 ms is 44055.9 frames, cut to 44055. One more millisecond completes the 44100 and
        // ends the sound.
        QTRY_COMPARE(channel->PositionFrames(), 999LL * 44100 / 1000);
        QVERIFY(!channel->IsFinished());
        clock.Advance(1);
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(channel->PositionMs(), 1000.0);
    }

    void playbacksOverlapOnTheOutput()
    {
        AudioOutput::Instance().UseSilentOutput();
        ManualClock clock(0);
        // Each sound lasts 100 ms. The second starts at 50, so at 100 the first is done while the
        // second is halfway, and at 150 both are.
        PlaybackChannelPtr first = AudioOutput::Instance().Play(Constant(4410, 0.1f, 0.1f));
        clock.Advance(50);
        QTRY_COMPARE(first->PositionMs(), 50.0);
        PlaybackChannelPtr second = AudioOutput::Instance().Play(Constant(4410, 0.1f, 0.1f));
        clock.Advance(50);
        QTRY_VERIFY(first->IsFinished());
        QTRY_COMPARE(second->PositionMs(), 50.0);
        QVERIFY(!second->IsFinished());
        clock.Advance(50);
        QTRY_VERIFY(second->IsFinished());
    }
};

PELLORIN_TEST_MAIN(TestAudioOutput)
#include "tst_audiooutput.moc"
