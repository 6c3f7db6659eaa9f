// Sound loading, like with like. For a set of MP3s:
//   - one decoding thread: a SoundManager created over the set until 100 %
//     ready, with the thread pool held to one thread, against bare libmpg123
//     reading and decoding the same files one after the other on one thread;
//   - the pool: the same SoundManager on the pool's N threads, against the
//     bare decode spread over N plain threads.
// Both decode to 44.1 kHz stereo float, as the app does. A sound that fails to
// load, or is not ready within the time-out, ends the run with an error.
//
// Tuning set: the first 15 shipped word sounds by name. Held out (do not tune
// against): the last 15 word sounds by name and the 32 interface sounds.
//
//   bench_sound [--runs N]
#include "BenchStats.h"
#include "media/SoundManager.h"
#include "platform/Paths.h"
#include "platform/audio/Mp3Decoder.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThreadPool>
#include <QTimer>
#include <mpg123.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {
constexpr int SET_SIZE = 15;
constexpr int READY_TIMEOUT_MS = 10000;

// Ends at once: a worker stuck on a file must not hold the exit up.
[[noreturn]] void Fail(const QString& what)
{
    std::fprintf(stderr, "bench_sound: %s\n", qPrintable(what));
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(1);
}

// Ends the run with an error when one step (a decode, a manager getting
// ready) takes longer than STEP_TIMEOUT_MS, wherever it is stuck.
class Watchdog
{
public:
    static constexpr int STEP_TIMEOUT_MS = 15000;
    Watchdog()
        : m_thread([this] {
            std::unique_lock lock(m_mutex);
            while (!m_stop) {
                if (m_armed && std::chrono::steady_clock::now() > m_deadline)
                    Fail(QStringLiteral("time-out: %1 took more than %2 s").arg(m_what).arg(STEP_TIMEOUT_MS / 1000));
                m_wake.wait_for(lock, std::chrono::milliseconds(100));
            }
        })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void Arm(const QString& what)
    {
        std::lock_guard lock(m_mutex);
        m_what = what;
        m_deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(STEP_TIMEOUT_MS);
        m_armed = true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    QString m_what;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_armed = false;
    bool m_stop = false;
    std::thread m_thread;
};
Watchdog* g_watchdog = nullptr;
void Step(const QString& what) { g_watchdog->Arm(what); }

using BenchStats::Median;

double MsSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

struct SoundSet
{
    const char* label;
    QString dir;
    QStringList ids;  // file names without ".mp3"
    QString Path(const QString& id) const { return dir + QLatin1Char('/') + id + QStringLiteral(".mp3"); }
};

// The floor for one file: the file read whole with stdio, fed to libmpg123
// and decoded frame by frame to 44.1 kHz stereo float, the frames counted and
// dropped. Returns the frames decoded.
long long BareDecode(const QString& path)
{
    std::vector<unsigned char> bytes;
    if (FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb")) {
        unsigned char chunk[1 << 16];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(f);
    }
    if (bytes.empty())
        Fail(QStringLiteral("cannot read %1").arg(path));
    int err = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh)
        Fail(QStringLiteral("mpg123_new failed"));
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_param(mh, MPG123_FORCE_RATE, 44100, 0);
    mpg123_format_none(mh);
    // The app's decoded form: 16-bit, mono files kept mono.
    mpg123_format(mh, 44100, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    long long frames = 0;
    if (mpg123_open_feed(mh) == MPG123_OK && mpg123_feed(mh, bytes.data(), bytes.size()) == MPG123_OK) {
        for (;;) {
            off_t frameNumber = 0;
            unsigned char* audio = nullptr;
            size_t done = 0;
            const int rc = mpg123_decode_frame(mh, &frameNumber, &audio, &done);
            long rate = 0;
            int channels = 2;
            int encoding = 0;
            if (done > 0 && mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK)
                frames += (long long)(done / (2 * size_t(std::max(1, channels))));
            if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT)
                break;
        }
    }
    mpg123_delete(mh);
    return frames;
}

// The bare decode of the whole set on `threads` plain threads, each taking the
// next file until none is left.
long long BareDecodeSet(const SoundSet& set, int threads)
{
    std::atomic<int> next{0};
    std::atomic<long long> frames{0};
    auto work = [&] {
        for (int i = next++; i < set.ids.size(); i = next++)
            frames += BareDecode(set.Path(set.ids[i]));
    };
    if (threads <= 1) {
        work();
        return frames;
    }
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(work);
    for (std::thread& t : pool)
        t.join();
    return frames;
}

// Creates a SoundManager over the set and waits until it is 100 % ready;
// a failed load or the time-out ends the run. Returns ms and the frames held.
std::pair<double, long long> TimeManager(const SoundSet& set)
{
    QElapsedTimer t;
    t.start();
    SoundManager manager(set.dir, set.ids, SoundAsset::KIND_SOUND);
    if (manager.Assets().size() != set.ids.size())
        Fail(QStringLiteral("%1: the manager holds %2 sounds, expected %3")
                 .arg(set.label).arg(manager.Assets().size()).arg(set.ids.size()));
    QEventLoop loop;
    QString failed;
    for (SoundAsset* asset : manager.Assets()) {
        QObject::connect(asset, &SoundAsset::Loaded, &loop, [&] {
            if (manager.GetCacheAssestsPercentageReady() >= 100.0)
                loop.quit();
        });
        QObject::connect(asset, &SoundAsset::LoadFailed, &loop, [&, asset] {
            failed = asset->FileURL();
            loop.quit();
        });
    }
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(READY_TIMEOUT_MS);
    if (manager.GetCacheAssestsPercentageReady() < 100.0)
        loop.exec();
    const double ms = MsSince(t);
    if (!failed.isEmpty())
        Fail(QStringLiteral("%1: %2 failed to load").arg(set.label, failed));
    if (manager.GetCacheAssestsPercentageReady() < 100.0)
        Fail(QStringLiteral("%1: time-out, not ready after %2 s: %3")
                 .arg(set.label).arg(READY_TIMEOUT_MS / 1000).arg(manager.GetCacheMissingAssests()));
    long long frames = 0;
    for (const SoundAsset* asset : manager.Assets())
        frames += asset->Sound()->Frames();
    return {ms, frames};
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot read %1").arg(path));
    return file.readAll();
}

void Measure(const SoundSet& set, int runs, int threads)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    std::vector<double> bareOne, bareN, managerOne, managerN, perWord;
    long long bareFrames = 0, managerFrames = 0, decoderFrames = 0;
    qint64 bytes = 0;
    for (const QString& id : set.ids)
        bytes += QFileInfo(set.Path(id)).size();
    for (int run = 0; run < runs; ++run) {
        // Alternate floor and manager inside each run so drift hits both.
        Step(QStringLiteral("%1: the bare decode on one thread").arg(set.label));
        QElapsedTimer t;
        t.start();
        bareFrames = BareDecodeSet(set, 1);
        bareOne.push_back(MsSince(t));

        Step(QStringLiteral("%1: the manager on one thread").arg(set.label));
        pool->setMaxThreadCount(1);
        auto [oneMs, oneFrames] = TimeManager(set);
        managerOne.push_back(oneMs);
        pool->setMaxThreadCount(threads);

        Step(QStringLiteral("%1: the bare decode on %2 threads").arg(set.label).arg(threads));
        t.restart();
        if (BareDecodeSet(set, threads) != bareFrames)
            Fail(QStringLiteral("%1: the threaded bare decode gave other frames").arg(set.label));
        bareN.push_back(MsSince(t));

        Step(QStringLiteral("%1: the manager on %2 threads").arg(set.label).arg(threads));
        auto [nMs, nFrames] = TimeManager(set);
        managerN.push_back(nMs);
        if (oneFrames != nFrames)
            Fail(QStringLiteral("%1: the manager's frames differ between runs").arg(set.label));
        managerFrames = nFrames;

        Step(QStringLiteral("%1: Mp3Decoder file by file").arg(set.label));
        decoderFrames = 0;
        for (const QString& id : set.ids) {
            t.restart();
            const Mp3Decoder::Result r = Mp3Decoder::Decode(ReadFile(set.Path(id)));
            perWord.push_back(MsSince(t));
            if (!r.sound)
                Fail(QStringLiteral("%1: %2 does not decode: %3").arg(set.label, id, r.error));
            decoderFrames += r.sound->Frames();
        }
    }
    // Same audio out of both, or the comparison means nothing (a few frames
    // per file may differ by how a decoder treats encoder padding).
    if (bareFrames <= 0 || std::abs(double(managerFrames - bareFrames)) > 0.02 * double(bareFrames))
        Fail(QStringLiteral("%1: frames decoded differ: manager %2, bare %3")
                 .arg(set.label).arg(managerFrames).arg(bareFrames));

    const double b1 = Median(bareOne), m1 = Median(managerOne), bN = Median(bareN), mN = Median(managerN);
    std::printf("%s: %lld files, %lld bytes, %.0f ms of audio; medians of %d runs\n", set.label,
                qlonglong(set.ids.size()), qlonglong(bytes), double(managerFrames) / 44.1, runs);
    const BenchStats::FloorFormat format{.width = 8};
    std::printf("  one thread:  %s (budget 3)\n",
                qPrintable(BenchStats::BesideFloor("SoundManager -> 100%", m1, "bare libmpg123", b1, format)));
    std::printf("  %2d threads:  %s (budget 3)\n", threads,
                qPrintable(BenchStats::BesideFloor("SoundManager -> 100%", mN, "bare libmpg123", bN, format)));
    std::printf("  Mp3Decoder per file (read + decode) %.3f ms; bare per file on one thread %.3f ms\n",
                Median(perWord), b1 / double(set.ids.size()));
    std::printf("  frames: manager %lld, Mp3Decoder %lld, bare %lld\n", managerFrames, decoderFrames, bareFrames);
    std::fflush(stdout);
}

SoundSet FromFolder(const char* label, const QString& dir, int first, int count)
{
    QStringList files = QDir(dir).entryList({QStringLiteral("*.mp3")}, QDir::Files | QDir::System, QDir::Name);
    if (files.isEmpty())
        Fail(QStringLiteral("no sounds in %1: build the project first").arg(dir));
    if (first < 0)
        first = int(files.size()) - count;
    if (count <= 0)
        count = int(files.size());
    if (first < 0 || first + count > files.size())
        Fail(QStringLiteral("%1 holds %2 sounds, fewer than %3").arg(dir).arg(files.size()).arg(count));
    SoundSet set{label, dir, {}};
    for (const QString& f : files.mid(first, count))
        set.ids << QFileInfo(f).completeBaseName();
    return set;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 25;
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--runs"))
        runs = std::max(1, args[1].toInt());
    else if (!args.isEmpty())
        Fail(QStringLiteral("usage: bench_sound [--runs N]"));
    mpg123_init();
    Watchdog watchdog;
    g_watchdog = &watchdog;
    Step(QStringLiteral("listing the sounds"));

    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    const QString words = Paths::PackagedFile(QStringLiteral("audio/SightWords"));
    std::printf("bench_sound: %d pool threads\n", threads);
    Measure(FromFolder("word sounds, first 15", words, 0, SET_SIZE), runs, threads);
    std::printf("held out (do not tune against):\n");
    Measure(FromFolder("word sounds, last 15", words, -1, SET_SIZE), runs, threads);
    Measure(FromFolder("interface sounds, all", Paths::PackagedFile(QStringLiteral("audio/Interface")), 0, 0), runs,
            threads);
    return 0;
}
