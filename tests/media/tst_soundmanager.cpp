/*
 * Exercises SoundManager and its SoundAssets with real files in temporary folders: loading,
 * readiness figures, lookup, playback and file URLs. By default a manager starts loading when it
 * is built, but results arrive through the event loop, so a test can look at the state before
 * loading and then wait for the end. With Decoding::OnDemand nothing is decoded until playSound or
 * CheckOneByOne asks for it, and the last two tests follow when samples appear and go.
 */
#include "TestPaths.h"
#include "media/SoundManager.h"
#include "platform/Paths.h"
#include "platform/audio/AudioOutput.h"
#include "support/TestMain.h"
#include <QDir>
#include <algorithm>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// One second of sound; loadsFromEachKindOfFolder relies on its exact length of 1000 ms, or 44100
// frames.
const QString TONE = QStringLiteral(PELLORIN_FIXTURES_DIR "/audio/tone440_1000ms_44k_mono.mp3");

// False if the file can't be opened or not all bytes are taken. The QFile closes on return, which
// flushes the bytes before a manager reads them.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// No sound loading any more, asked of the sounds themselves.
bool AllSettled(const SoundManager& manager)
{
    // A manager without assets counts as settled.
    for (const SoundAsset* asset : manager.Assets())
        if (asset->IsLoading())
            return false;
    return true;
}
} // namespace

// The tests share m_dir, which initTestCase fills once and the tests then only read, so they don't
// depend on each other's order. IDs such as "nope" have no file there on purpose.
class TestSoundManager : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir; // a word folder: cat, dog, sun, run, a, "?" and two broken files

private slots:
    void initTestCase()
    {
        AudioOutput::Instance().UseSilentOutput();
        // The last name is the file that the ID "?" leads to in playsOnlyWhenLoaded.
        for (const char* id : {"cat", "dog", "sun", "run", "a", "punctuation_questionMark"})
            QVERIFY(QFile::copy(TONE, m_dir.filePath(QString::fromLatin1(id) + ".mp3")));
        // These two files exist but can't be decoded, which is a different failure from a file
        // that isn't there.
        QVERIFY(Write(m_dir.filePath("empty.mp3"), QByteArray()));
        QVERIFY(Write(m_dir.filePath("noise.mp3"), QByteArray(3000, '\x5a')));
    }

    // The percentage is ready assets over assets made. Empty IDs make no asset, while a repeated
    // ID makes one each time.
    void readiness_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("assets");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("missing");
        QTest::newRow("empty list") << QStringList() << 0 << 100.0 << "";
        QTest::newRow("empty IDs only") << QStringList{"", ""} << 0 << 100.0 << "";
        QTest::newRow("all load") << QStringList{"cat", "dog", "sun", "run"} << 4 << 100.0 << "";
        // Three of four are ready, so 75. The missing list puts each failed ID between asterisks.
        QTest::newRow("one of four missing") << QStringList{"cat", "dog", "nope", "run"} << 4 << 75.0 << "*nope*";
        QTest::newRow("duplicated ID") << QStringList{"cat", "", "cat"} << 2 << 100.0 << "";
        // One of three is ready. The failed IDs follow each other in asset order with nothing
        // between them.
        QTest::newRow("empty and corrupt files")
            << QStringList{"empty", "cat", "noise"} << 3 << 100.0 / 3 << "*empty**noise*";
        // Out of the assets made, not out of the names asked for.
        QTest::newRow("failed, empty and repeated IDs mixed")
            << QStringList{"cat", "", "nope", "", "dog", "cat"} << 4 << 75.0 << "*nope*";
    }
    void readiness()
    {
        QFETCH(QStringList, ids);
        QFETCH(int, assets);
        QFETCH(double, percent);
        QFETCH(QString, missing);
        SoundManager manager(m_dir.path(), ids, SoundAsset::KIND_SOUND);
        // Connecting after construction loses nothing, because Settled is not sent before the
        // event loop runs.
        QSignalSpy settled(&manager, &SoundManager::Settled);
        QCOMPARE(manager.Assets().size(), assets);
        // Loads complete only after construction, and so does settling, even with nothing to load.
        QCOMPARE(manager.GetCacheAssestsPercentageReady(), assets == 0 ? 100.0 : 0.0);
        QVERIFY(!manager.IsSettled());
        // Settled once, when every sound has loaded or failed.
        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 10000);
        QVERIFY(AllSettled(manager));
        QVERIFY(manager.IsSettled());
        // Keeps the event loop running a little longer, so that a second Settled signal would be
        // counted below.
        QTest::qWait(50);
        QCOMPARE(settled.count(), 1);
        QCOMPARE(manager.GetCacheAssestsPercentageReady(), percent);
        QCOMPARE(manager.GetCacheMissingAssests(), missing);
        // For the row that lists "cat" twice, this shows that a lookup gives the first of the two
        // assets.
        if (assets > 0)
            QCOMPARE(manager.GetAsset(ids.first()), manager.Assets().first());
    }

    void loadsAtMost1000()
    {
        QStringList ids;
        // IDs m0 to m1000, one more than the limit. None has a file, which doesn't matter here, as
        // the test looks at the assets made and doesn't wait for loads.
        for (int i = 0; i < 1001; ++i)
            ids << QStringLiteral("m%1").arg(i);
        SoundManager manager(m_dir.path(), ids, SoundAsset::KIND_SOUND);
        QCOMPARE(manager.SoundsCacheSize(), 1000);
        QCOMPARE(manager.Assets().size(), 1000);
        QVERIFY(manager.GetAsset("m999"));
        // The ID past the limit gets no asset at all, so its lookup gives null.
        QVERIFY(!manager.GetAsset("m1000"));
    }

    // "dog" has a file in the folder but isn't in the manager's list, while "nope" is listed but
    // has no file. Both must be refused.
    void playsOnlyWhenLoaded_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("plays");
        QTest::newRow("word") << "cat" << true;
        QTest::newRow("question mark") << "?" << true;
        QTest::newRow("other single letter") << "a" << true;
        QTest::newRow("full stop, not listed") << "." << false;
        QTest::newRow("not listed") << "dog" << false;
        QTest::newRow("missing file") << "nope" << false;
        QTest::newRow("empty ID") << "" << false;
    }
    void playsOnlyWhenLoaded()
    {
        QFETCH(QString, id);
        QFETCH(bool, plays);
        SoundManager manager(m_dir.path(), {"cat", "punctuation_questionMark", "a", "nope"}, SoundAsset::KIND_SOUND);
        // Holds even for "cat": the event loop hasn't run since construction, so no load has
        // completed.
        QVERIFY(!manager.playSound(id)); // before loading
        QTRY_VERIFY_WITH_TIMEOUT(AllSettled(manager), 10000);
        const PlaybackChannelPtr channel = manager.playSound(id);
        QCOMPARE(bool(channel), plays);
        if (channel) // sounds mix: a second playback does not stop the first
            QVERIFY(manager.playSound(id) && !channel->IsStopped());
    }

    // A packaged folder is given without a closing slash and gets one before the ID; the custom
    // folders already end in one. The .mp3 ending is added in each case.
    void fileURL_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("url");
        QTest::newRow("sound") << "audio/SightWords" << "cat" << "sound" << "audio/SightWords/cat.mp3";
        QTest::newRow("custom sound") << "file:///home/u/.local/share/Pellorin/" << "dog_2026"
                                      << "custom_sound" << "file:///home/u/.local/share/Pellorin/dog_2026.mp3";
        // A recorded word's name is percent-encoded; in a URL its "%" is escaped once more.
        QTest::newRow("custom sound, encoded name")
            << "file:///home/u/.local/share/Pellorin/" << "caf%C3%A9_2026" << "custom_sound"
            << "file:///home/u/.local/share/Pellorin/caf%25C3%25A9_2026.mp3";
        QTest::newRow("custom sound, plain folder")
            << "/home/u/.local/share/Pellorin/" << "caf%C3%A9_2026" << "custom_sound"
            << "/home/u/.local/share/Pellorin/caf%C3%A9_2026.mp3";
    }
    void fileURL()
    {
        QFETCH(QString, dir);
        QFETCH(QString, id);
        QFETCH(QString, kind);
        QFETCH(QString, url);
        SoundAsset asset(dir, id, kind);
        QCOMPARE(asset.FileURL(), url);
        QVERIFY(!asset.IsReady());
        QVERIFY(!asset.IsLoading()); // nothing loads before PreloadAsset
    }

    // The same tone is loaded once from a relative folder below the packaged files and once
    // through the storage folder's URL. The apostrophe in the name must survive both ways of
    // finding the file.
    void loadsFromEachKindOfFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("sound, folder relative to the packaged files") << "sound";
        QTest::newRow("custom sound, storage folder URL") << "custom_sound";
    }
    void loadsFromEachKindOfFolder()
    {
        QFETCH(QString, kind);
        QTemporaryDir packaged;
        // Makes relative sound folders resolve inside the temporary folder instead of the real
        // packaged files.
        Paths::SetPackagedDirOverride(packaged.path());
        QString dir;
        if (kind == SoundAsset::KIND_SOUND) {
            QVERIFY(QDir(packaged.path()).mkpath("audio/Words"));
            QVERIFY(QFile::copy(TONE, packaged.filePath("audio/Words/don't_1.mp3")));
            dir = "audio/Words";
        } else {
            // QFile::copy refuses to overwrite, so a copy left by an earlier run has to go first.
            // The result is ignored because there may be nothing to remove.
            QFile::remove(Paths::StorageDir() + "/don't_1.mp3");
            QVERIFY(QFile::copy(TONE, Paths::StorageDir() + "/don't_1.mp3"));
            dir = Paths::StorageDirUrl();
        }
        SoundManager manager(dir, {"don't_1"}, kind);
        QTRY_COMPARE_WITH_TIMEOUT(manager.GetCacheAssestsPercentageReady(), 100.0, 10000);
        QCOMPARE(manager.Assets().first()->LengthMs(), 1000.0);
        QCOMPARE(manager.Assets().first()->Sound()->Frames(), 44100LL);
        // An empty override ends the redirection, so the tests that follow don't look in a
        // temporary folder that is about to be deleted.
        Paths::SetPackagedDirOverride(QString());
    }

    // Decoded on demand: nothing is decoded up front, every sound that has not
    // failed counts as ready, and CheckOneByOne finds the failing files.
    void onDemandReadiness_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("missing");
        QTest::newRow("all decode") << QStringList{"cat", "dog", "sun", "run"} << 100.0 << "";
        QTest::newRow("one of four missing") << QStringList{"cat", "dog", "nope", "run"} << 75.0 << "*nope*";
        QTest::newRow("empty and corrupt files") << QStringList{"empty", "cat", "noise"} << 100.0 / 3 << "*empty**noise*";
    }
    void onDemandReadiness()
    {
        QFETCH(QStringList, ids);
        QFETCH(double, percent);
        QFETCH(QString, missing);
        SoundManager manager(m_dir.path(), ids, SoundAsset::KIND_SOUND, SoundManager::Decoding::OnDemand);
        QSignalSpy settled(&manager, &SoundManager::Settled);
        // Even the rows with bad files start at 100 with nothing missing, since no failure has
        // been found yet.
        QCOMPARE(manager.GetCacheAssestsPercentageReady(), 100.0);
        QCOMPARE(manager.GetCacheMissingAssests(), QString());
        for (const SoundAsset* asset : manager.Assets())
            QVERIFY(!asset->IsLoading() && !asset->IsReady());
        QTest::qWait(50);
        QCOMPARE(settled.count(), 0);  // nothing decodes without being asked
        // The first decode starts within this call, so the count below finds one asset loading
        // before the event loop runs again.
        manager.CheckOneByOne();
        // One at a time.
        QCOMPARE(std::count_if(manager.Assets().cbegin(), manager.Assets().cend(),
                               [](const SoundAsset* a) { return a->IsLoading(); }), 1);
        // Settled comes once here too, after the last file has been tried, and only then are the
        // figures final.
        QTRY_COMPARE_WITH_TIMEOUT(settled.count(), 1, 10000);
        QVERIFY(manager.IsSettled());
        QCOMPARE(manager.GetCacheAssestsPercentageReady(), percent);
        QCOMPARE(manager.GetCacheMissingAssests(), missing);
        // The check keeps no samples.
        for (const SoundAsset* asset : manager.Assets())
            QVERIFY(!asset->Sound());
    }

    // A sound not decoded yet plays in full once its samples arrive; the
    // samples go when the last playback has played out.
    void onDemandPlaysBeforeDecoding_data()
    {
        QTest::addColumn<bool>("checkedFirst");
        QTest::newRow("never decoded") << false;
        QTest::newRow("decoded once by the check") << true;
    }
    void onDemandPlaysBeforeDecoding()
    {
        QFETCH(bool, checkedFirst);
        SoundManager manager(m_dir.path(), {"cat", "nope"}, SoundAsset::KIND_SOUND, SoundManager::Decoding::OnDemand);
        // After the check "cat" has been decoded once and its samples dropped, so playing it must
        // decode it again. The check has also found by then that "nope" fails.
        if (checkedFirst) {
            manager.CheckOneByOne();
            QTRY_VERIFY_WITH_TIMEOUT(manager.IsSettled(), 10000);
        }
        // The channel is returned at once, although there are no samples to play yet.
        const PlaybackChannelPtr channel = manager.playSound("cat");
        QVERIFY(channel);
        QSignalSpy finished(channel.get(), &PlaybackChannel::Finished);
        QTRY_VERIFY_WITH_TIMEOUT(manager.GetAsset("cat")->Sound(), 10000);
        // Copied now, because the samples are gone by the time the count is compared again.
        const long long frames = manager.GetAsset("cat")->Sound()->Frames();
        QVERIFY(frames > 40000);  // one second
        // A second playback meanwhile shares the samples.
        const PlaybackChannelPtr second = manager.playSound("cat");
        QVERIFY(second && !channel->IsStopped());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        // Every frame of the sound was played, after the wait for it.
        QVERIFY2(channel->PositionFrames() >= frames, qPrintable(QString::number(channel->PositionFrames())));
        // The second playback started later and still holds the samples, so their release can be
        // checked only after it has finished too.
        QTRY_VERIFY_WITH_TIMEOUT(second->IsFinished(), 10000);
        QVERIFY(!manager.GetAsset("cat")->Sound());
        // A file that fails plays nothing: a playback asked before its failure
        // is known ends when it is, with no sound; later ones are refused.
        if (!checkedFirst) {
            // Only without the check is the failure still unknown, so the request gets a channel.
            // After the check, playSound would return null here.
            const PlaybackChannelPtr failing = manager.playSound("nope");
            QVERIFY(failing);
            QSignalSpy failingFinished(failing.get(), &PlaybackChannel::Finished);
            QTRY_COMPARE_WITH_TIMEOUT(failingFinished.count(), 1, 10000);
            QVERIFY(failing->PositionFrames() < frames);
        }
        // Known by now in both rows, either from the check or from the failed playback above.
        QVERIFY(manager.GetAsset("nope")->HasFailed());
        QVERIFY(!manager.playSound("nope"));
        QCOMPARE(manager.GetCacheMissingAssests(), QString("*nope*"));
    }
};

PELLORIN_TEST_MAIN(TestSoundManager)
#include "tst_soundmanager.moc"
