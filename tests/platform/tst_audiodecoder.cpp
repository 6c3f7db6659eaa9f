/*
 * Tests the way from MP3 bytes to a decoded sound, first in Mp3Decoder alone and then through
 * SoundLoader, which takes a path or file URL and answers later by signal. Fixture tones of known
 * pitch and length are decoded and measured with Stats, while damaged or foreign bytes built by
 * the helpers must give an error and no sound. The loader tests need a running event loop, which
 * the QTRY macros provide while they wait.
 */
#include "TestPaths.h"
#include "platform/audio/AudioFormat.h"
#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/SoundLoader.h"
#include "support/TestMain.h"
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <cmath>

namespace {
QString Fixture(const QString& name) { return QStringLiteral(PELLORIN_FIXTURES_DIR "/audio/") + name; }

// A file that cannot be opened gives the same empty array as an empty file, so callers that need
// the content must check for it.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same seed gives the same bytes on every run, so a failing row can be repeated.
QByteArray RandomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

// A RIFF/WAVE file of a 16-bit 440 Hz tone: real audio, but not MP3.
QByteArray WaveFile()
{
    // 1600 samples at 8000 a second make 0.2 s; at 2 bytes each, pcm ends up 3200 bytes long.
    const int rate = 8000, samples = 1600;
    QByteArray pcm;
    for (int i = 0; i < samples; ++i) {
        const qint16 s = qint16(16000 * std::sin(2 * M_PI * 440 * i / rate));
        pcm.append(char(s & 0xff)).append(char((s >> 8) & 0xff));
    }
    // Writes the low byte first, as RIFF requires: le(0x1234, 2) gives 34 12 in hex.
    auto le = [](quint32 v, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out.append(char((v >> (8 * i)) & 0xff));
        return out;
    };
    auto le32 = [&](quint32 v) { return le(v, 4); };
    auto le16 = [&](quint16 v) { return le(v, 2); };
    // The RIFF size leaves out its own 8 leading bytes: 36 + 3200 = 3236 in a file of 3244 bytes.
    return "RIFF" + le32(36 + pcm.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(rate)
           + le32(rate * 2) + le16(2) + le16(16) + "data" + le32(pcm.size()) + pcm;
}

struct ChannelStats
{
    double rms = 0;
    double crossingsPerSecond = 0;
};

// Measures loudness as the root of the mean square, and pitch by counting sign changes. A sine
// changes sign twice per cycle, so 440 Hz gives about 880 crossings a second, or 440 in a 500 ms
// file. The sound must have at least one frame, since the sum is divided by the frame count.
ChannelStats Stats(const DecodedSound& sound, int channel)
{
    ChannelStats stats;
    int crossings = 0;
    for (long long f = 0; f < sound.Frames(); ++f) {
        const float s = sound.Sample(f, channel);
        stats.rms += double(s) * s;
        if (f > 0 && (sound.Sample(f - 1, channel) < 0) != (s < 0))
            ++crossings;
    }
    stats.rms = std::sqrt(stats.rms / double(sound.Frames()));
    stats.crossingsPerSecond = crossings * 1000.0 / sound.LengthMs();
    return stats;
}
} // namespace

class TestAudioDecoder : public QObject
{
    Q_OBJECT
private slots:
    void decodesToStereo44k_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("lengthMs");
        QTest::addColumn<bool>("rightSilent");
        QTest::addColumn<int>("channels");  // mono files stay mono: a quarter of the memory
        QTest::newRow("44.1 kHz mono, 1 s") << "tone440_1000ms_44k_mono.mp3" << 1000.0 << false << 1;
        QTest::newRow("44.1 kHz stereo, left only") << "tone440_500ms_44k_left.mp3" << 500.0 << true << 2;
        QTest::newRow("22.05 kHz resampled") << "tone440_500ms_22k_mono.mp3" << 500.0 << false << 1;
        QTest::newRow("48 kHz resampled") << "tone440_500ms_48k_mono.mp3" << 500.0 << false << 1;
    }
    void decodesToStereo44k()
    {
        QFETCH(QString, file);
        QFETCH(double, lengthMs);
        QFETCH(bool, rightSilent);
        QFETCH(int, channels);
        const Mp3Decoder::Result result = Mp3Decoder::Decode(ReadFile(Fixture(file)));
        QVERIFY2(result.sound, qPrintable(result.error));
        QCOMPARE(result.sound->Channels(), channels);
        // An MP3 frame at 44.1 kHz lasts about 26 ms, so even one frame too many or too few fails.
        QVERIFY2(std::abs(result.sound->LengthMs() - lengthMs) < 2.0,
                 qPrintable(QString::number(result.sound->LengthMs())));
        // Extract gives the same number of bytes per frame for mono and stereo sounds.
        QCOMPARE(result.sound->Extract(0, result.sound->Frames()).size(),
                 result.sound->Frames() * AudioFormat::BYTES_PER_FRAME);

        // A half-amplitude 440 Hz sine, at the right speed, in the right channel.
        const ChannelStats left = Stats(*result.sound, 0);
        // Channel 1 is read for mono sounds too, where it must match the left one.
        const ChannelStats right = Stats(*result.sound, 1);
        // A sine's RMS is its peak over the root of 2, here about 0.354.
        QVERIFY2(std::abs(left.rms - 0.5 / std::sqrt(2.0)) < 0.05, qPrintable(QString::number(left.rms)));
        QVERIFY2(std::abs(left.crossingsPerSecond - 880) < 20, qPrintable(QString::number(left.crossingsPerSecond)));
        if (rightSilent)
            QVERIFY(right.rms < 0.01);
        else
            QVERIFY(std::abs(right.rms - left.rms) < 0.01);
    }

    // Includes files that begin with real frames: a cut or damaged file must be refused whole, not
    // returned as a shorter sound.
    void rejectsWhatIsNotMp3_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray mp3 = ReadFile(Fixture("tone440_1000ms_44k_mono.mp3"));
        QVERIFY(!mp3.isEmpty());
        QTest::newRow("zero bytes") << QByteArray();
        QTest::newRow("random bytes") << RandomBytes(4096, 1);
        QTest::newRow("random bytes, 64 KB") << RandomBytes(65536, 2);
        QTest::newRow("a WAV file") << WaveFile();
        QTest::newRow("cut inside its first frame") << mp3.left(60);
        QTest::newRow("a few frames, then junk") << mp3.left(2000) + RandomBytes(30000, 3);
        QTest::newRow("cut in half") << mp3.left(mp3.size() / 2);
        QTest::newRow("last 100 bytes missing") << mp3.left(mp3.size() - 100);
    }
    void rejectsWhatIsNotMp3()
    {
        QFETCH(QByteArray, bytes);
        const Mp3Decoder::Result result = Mp3Decoder::Decode(bytes);
        QVERIFY(!result.sound);
        QVERIFY(!result.error.isEmpty());
    }

    void completeFileWithTrailingTagDecodes()
    {
        const QByteArray mp3 = ReadFile(Fixture("tone440_1000ms_44k_mono.mp3"));
        // 3 + 125 bytes make the 128 of an ID3v1 tag.
        const QByteArray tagged = mp3 + "TAG" + QByteArray(125, ' ');  // an ID3v1 tag after the frames
        const Mp3Decoder::Result result = Mp3Decoder::Decode(tagged);
        QVERIFY2(result.sound, qPrintable(result.error));
        QVERIFY(std::abs(result.sound->LengthMs() - 1000) < 2.0);
    }

    // Plain paths come back unchanged, file URLs lose their scheme and escapes, and a web URL
    // gives "".
    void localPath_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("path");
        QTest::newRow("absolute path") << "/data/a b.mp3" << "/data/a b.mp3";
        QTest::newRow("relative path") << "audio/x.mp3" << "audio/x.mp3";
        QTest::newRow("file URL") << "file:///data/don't_1.mp3" << "/data/don't_1.mp3";
        QTest::newRow("file URL, escaped") << "file:///data/a%20b.mp3" << "/data/a b.mp3";
        QTest::newRow("web URL") << "http://host/x.mp3" << "";
    }
    void localPath()
    {
        QFETCH(QString, input);
        QFETCH(QString, path);
        QCOMPARE(SoundLoader::LocalPath(input), path);
    }

    void loaderReportsOnTheUiThread_data()
    {
        QTest::addColumn<QString>("name");    // file made in a temporary folder, "" for none
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("asUrl");
        QTest::addColumn<int>("failure");     // -1: loads
        const QByteArray mp3 = ReadFile(Fixture("tone440_1000ms_44k_mono.mp3"));
        QTest::newRow("by path") << "a.mp3" << mp3 << false << -1;
        QTest::newRow("by file URL") << "b c.mp3" << mp3 << true << -1;
        QTest::newRow("missing") << "" << QByteArray() << false << int(SoundLoader::Failure::NotFound);
        QTest::newRow("zero bytes") << "e.mp3" << QByteArray() << false << int(SoundLoader::Failure::Empty);
        QTest::newRow("corrupt") << "r.mp3" << RandomBytes(4096, 4) << true << int(SoundLoader::Failure::NotMp3);
    }
    void loaderReportsOnTheUiThread()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, asUrl);
        QFETCH(int, failure);
        QTemporaryDir dir;
        QString path = dir.filePath(name.isEmpty() ? QStringLiteral("missing.mp3") : name);
        // With no name the file is never made, which gives the missing case. The inner block
        // closes the file, so its bytes are on disk before loading starts.
        if (!name.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        SoundLoader loader;
        QThread* uiThread = QThread::currentThread();
        QThread* loadedOn = nullptr;
        DecodedSoundPtr sound;
        // Stays -1 unless Failed arrives, matching the -1 of rows that should load.
        int failedWith = -1;
        int reports = 0;
        connect(&loader, &SoundLoader::Loaded, this, [&](DecodedSoundPtr s) {
            sound = s;
            loadedOn = QThread::currentThread();
            ++reports;
        });
        connect(&loader, &SoundLoader::Failed, this, [&](SoundLoader::Failure f) {
            failedWith = int(f);
            loadedOn = QThread::currentThread();
            ++reports;
        });
        loader.Start(asUrl ? QUrl::fromLocalFile(path).toString() : path);
        // Holds for a missing file as well, since failures are also reported later.
        QVERIFY(loader.IsLoading());
        QCOMPARE(reports, 0); // never from inside Start
        QTRY_COMPARE_WITH_TIMEOUT(reports, 1, 10000);
        QCOMPARE(loadedOn, uiThread);
        QCOMPARE(failedWith, failure);
        QCOMPARE(bool(sound), failure == -1);
        // Every row that loads uses the one-second fixture.
        if (sound)
            QCOMPARE(sound->Frames(), 44100LL);
        QVERIFY(!loader.IsLoading());
    }

    // A second Start replaces the first, whose failure must then stay unreported.
    void restartReportsOnlyTheLastLoad()
    {
        SoundLoader loader;
        QSignalSpy loaded(&loader, &SoundLoader::Loaded);
        QSignalSpy failed(&loader, &SoundLoader::Failed);
        loader.Start(Fixture("no-such-file.mp3")); // fails at once, before the decode below ends
        loader.Start(Fixture("tone440_500ms_22k_mono.mp3"));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 10000);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(loaded.size(), 1);
    }
};

PELLORIN_TEST_MAIN(TestAudioDecoder)
#include "tst_audiodecoder.moc"
