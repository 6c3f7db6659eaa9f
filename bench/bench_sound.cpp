// Word sound loading: time from creating a SoundManager over 15 word sounds to
// 100% ready, our decode time per word, and a bare libmpg123 decode of the same
// files for comparison (budget: the manager within 3x the bare decode).
#include "media/SoundManager.h"
#include "platform/Paths.h"
#include "platform/audio/Mp3Decoder.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <lame/lame.h>
#include <mpg123.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr int WORDS = 15;
constexpr int RUNS = 25;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double MsSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// A 1 s spoken-word stand-in: a tone, mono 44.1 kHz at 64 kbit/s like a recorded word.
QByteArray EncodeTone(double hz)
{
    std::vector<float> pcm(44100);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = float(0.5 * std::sin(2 * M_PI * hz * double(i) / 44100.0));
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, 44100);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    lame_init_params(lame);
    std::vector<unsigned char> buffer(pcm.size() * 5 / 4 + 7200);
    int n = lame_encode_buffer_ieee_float(lame, pcm.data(), pcm.data(), int(pcm.size()), buffer.data(), int(buffer.size()));
    QByteArray mp3(reinterpret_cast<const char*>(buffer.data()), n);
    n = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
    mp3.append(reinterpret_cast<const char*>(buffer.data()), n);
    const size_t tag = lame_get_lametag_frame(lame, buffer.data(), buffer.size());
    if (tag > 0 && qsizetype(tag) <= mp3.size())
        mp3.replace(0, qsizetype(tag), QByteArray(reinterpret_cast<const char*>(buffer.data()), qsizetype(tag)));
    lame_close(lame);
    return mp3;
}

// The floor: libmpg123 reading a file and decoding it to 44.1 kHz stereo float.
long long BareDecode(const QString& path)
{
    int err = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(mh);
    mpg123_format(mh, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    long long frames = 0;
    if (mpg123_open(mh, QFile::encodeName(path).constData()) == MPG123_OK) {
        std::vector<unsigned char> out(1 << 16);
        for (;;) {
            size_t done = 0;
            const int rc = mpg123_read(mh, out.data(), out.size(), &done);
            frames += (long long)(done / 8);
            if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT)
                break;
        }
    }
    mpg123_delete(mh);
    return frames;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    mpg123_init();

    // The shipped word sounds when present (the first 15 by name), else generated ones.
    QString dir = Paths::PackagedFile(QStringLiteral("audio/SightWords"));
    QStringList files = QDir(dir).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
    QTemporaryDir generated;
    const bool shipped = files.size() >= WORDS;
    if (shipped) {
        files = files.mid(0, WORDS);
    } else {
        dir = generated.path();
        files.clear();
        for (int i = 0; i < WORDS; ++i) {
            const QString name = QStringLiteral("word%1.mp3").arg(i, 2, 10, QLatin1Char('0'));
            QFile out(generated.filePath(name));
            if (!out.open(QIODevice::WriteOnly) || out.write(EncodeTone(300.0 + 40 * i)) <= 0)
                return 1;
            files << name;
        }
    }
    QStringList ids;
    qint64 totalBytes = 0;
    for (const QString& f : files) {
        ids << QFileInfo(f).completeBaseName();
        totalBytes += QFileInfo(dir + "/" + f).size();
    }

    auto timeManager = [&] {
        QElapsedTimer t;
        t.start();
        SoundManager manager(dir, ids, SoundAsset::KIND_SOUND);
        while (manager.GetCacheAssestsPercentageReady() < 100.0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return MsSince(t);
    };
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    std::vector<double> bare, ours, managerReady, managerOneThread;
    long long bareFrames = 0, ourFrames = 0;
    for (int run = 0; run < RUNS; ++run) {
        QElapsedTimer t;
        t.start();
        bareFrames = 0;
        for (const QString& f : files)
            bareFrames += BareDecode(dir + "/" + f);
        bare.push_back(MsSince(t));

        ourFrames = 0;
        for (const QString& f : files) {
            t.restart();
            const Mp3Decoder::Result r = Mp3Decoder::Decode(ReadFile(dir + "/" + f));
            ours.push_back(MsSince(t));
            ourFrames += r.sound ? r.sound->Frames() : 0;
        }

        managerReady.push_back(timeManager());
        // The same with one decoding thread: the overhead without the parallelism.
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        managerOneThread.push_back(timeManager());
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
    }

    const double bareMs = Median(bare);
    const double readyMs = Median(managerReady);
    std::printf("bench_sound: %d %s word sounds (%lld bytes, %.0f ms of audio), %d runs, %d threads\n",
                WORDS, shipped ? "shipped" : "generated", (long long)totalBytes, ourFrames / 44.1, RUNS,
                threads);
    std::printf("  SoundManager created -> 100%% ready:  median %8.3f ms\n", readyMs);
    std::printf("  the same, one decoding thread:       median %8.3f ms\n", Median(managerOneThread));
    std::printf("  Mp3Decoder per word (read + decode):  median %8.3f ms\n", Median(ours));
    std::printf("  bare libmpg123, all %d words:         median %8.3f ms (%.3f ms per word)\n", WORDS, bareMs,
                bareMs / WORDS);
    std::printf("  ratio ready / bare:                   %8.2f (budget 3.00)\n", readyMs / bareMs);
    std::printf("  frames decoded: ours %lld, bare %lld\n", ourFrames, bareFrames);
    return 0;
}
