// Saving a recorded word: time from starting the save (the recorder entering
// "saving") to its rows committed, for a 3 s take (the MP3 encoding and the
// synced atomic file write on a worker, then the row transaction), beside a bare LAME
// encode of the same samples in the same run. Budget: within 1.5x of the bare
// encode. Also the longest time the event loop was held by one step of the
// save (budget 2 ms in every run, the step holding the commit included),
// probed by a zero-interval timer running beside it.
// A 1 s take and a noisy 3 s take are held out of the tuning.
#include "BenchStats.h"
#include "data/WordDatabase.h"
#include "editor/CustomWordStorage.h"
#include "platform/audio/Mp3Encoder.h"
#include "platform/audio/WavWriter.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTimer>
#include <lame/lame.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr int RUNS = 21;

using BenchStats::Max;
using BenchStats::UpperMedian;

QVector<float> Voice(int ms, bool noisy)
{
    QVector<float> s(ms * 44100 / 1000);
    quint32 seed = 12345;
    for (int i = 0; i < s.size(); ++i) {
        const double t = i / 44100.0;
        const double env = std::sin(M_PI * double(i) / s.size());
        double v = 0.6 * std::sin(2 * M_PI * 180 * t) + 0.3 * std::sin(2 * M_PI * 360 * t)
            + 0.1 * std::sin(2 * M_PI * 720 * t);
        if (noisy) {
            seed = seed * 1664525u + 1013904223u;
            v = 0.5 * v + 0.5 * (double(seed >> 8) / double(1u << 24) * 2.0 - 1.0);
        }
        s[i] = float(0.6 * env * v);
    }
    return s;
}

// The floor: LAME straight over the float samples, one call, same settings.
double BareEncodeMs(const QVector<float>& samples)
{
    QElapsedTimer t;
    t.start();
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, 44100);
    lame_set_out_samplerate(lame, 44100);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    lame_set_quality(lame, 5);
    lame_init_params(lame);
    std::vector<unsigned char> buffer(size_t(samples.size()) * 5 / 4 + 7200);
    int n = lame_encode_buffer_ieee_float(lame, samples.constData(), samples.constData(), int(samples.size()),
                                          buffer.data(), int(buffer.size()));
    n += lame_encode_flush(lame, buffer.data() + n, int(buffer.size()) - n);
    lame_close(lame);
    if (n <= 0)
        std::printf("bare encode failed\n");
    return t.nsecsElapsed() / 1e6;
}

// A second floor: the same two rows inserted and committed by hand, and the
// same bytes written through QSaveFile, on the same disk.
double BareRowsMs(QSqlDatabase db, int n)
{
    QElapsedTimer t;
    t.start();
    db.transaction();
    QSqlQuery q(db);
    q.prepare("INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers) "
              "VALUES ('2025-01-01T00:00:00.000', :w, :w, 'n/a', 'custom9', 0, 0)");
    q.bindValue(":w", QStringLiteral("bare%1").arg(n));
    q.exec();
    const QVariant pk = q.lastInsertId();
    q.prepare("INSERT INTO MediaFiles (created_ts, topic, type, fileName, fk_questionTable) "
              "VALUES ('2025-01-01T00:00:00.000', 'custom9', 'mp3', :f, :pk)");
    q.bindValue(":f", QStringLiteral("bare%1").arg(n));
    q.bindValue(":pk", pk);
    q.exec();
    db.commit();
    return t.nsecsElapsed() / 1e6;
}

double BareFileMs(const QString& path, const QByteArray& bytes)
{
    QElapsedTimer t;
    t.start();
    QSaveFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.commit();
    return t.nsecsElapsed() / 1e6;
}

struct SaveFigures
{
    double encodedMs = 0; // the last progress report (100%)
    double totalMs = 0;
    double longestStepMs = 0;
    bool ok = false;
};

// One save, with a zero-interval probe measuring the longest gap between two
// turns of the event loop while it runs.
SaveFigures TimedSave(CustomWordStorage& storage, const QString& word, const QVector<float>& take)
{
    SaveFigures f;
    QEventLoop loop;
    QElapsedTimer total, gap;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        f.longestStepMs = std::max(f.longestStepMs, gap.nsecsElapsed() / 1e6);
        gap.restart();
    });
    total.start();
    WordSaveJob* job = storage.StartAdd("custom1", word, take);
    QObject::connect(job, &WordSaveJob::Progress, [&](int percent, const QString&) {
        if (percent == 100)
            f.encodedMs = total.nsecsElapsed() / 1e6;
    });
    QObject::connect(job, &WordSaveJob::Finished, [&](WordSaveJob::Result r, const QString&) {
        f.totalMs = total.nsecsElapsed() / 1e6;
        f.ok = r == WordSaveJob::Result::Done;
        f.longestStepMs = std::max(f.longestStepMs, gap.nsecsElapsed() / 1e6);
        loop.quit();
    });
    gap.start();
    probe.start();
    loop.exec();
    probe.stop();
    job->deleteLater();
    return f;
}

double LongestEncoderSliceMs(const QVector<float>& take)
{
    Mp3Encoder encoder;
    QEventLoop loop;
    QObject::connect(&encoder, &Mp3Encoder::Finished, &loop, &QEventLoop::quit);
    encoder.Start(WavWriter::FromFloat(take));
    loop.exec();
    return encoder.LongestSliceNs() / 1e6;
}

void RunCase(const char* name, const QVector<float>& take, CustomWordStorage& storage, int& counter)
{
    std::vector<double> bare, save, encoded, steps, slices, rows, files;
    const QByteArray mp3 = Mp3Encoder::EncodeNow(WavWriter::FromFloat(take));
    for (int i = 0; i < RUNS; ++i) {
        bare.push_back(BareEncodeMs(take));
        rows.push_back(BareRowsMs(storage.Database(), counter));
        files.push_back(BareFileMs(storage.StorageDir() + "/bare.mp3", mp3));
        const SaveFigures f = TimedSave(storage, QStringLiteral("w%1").arg(counter++), take);
        if (!f.ok)
            std::printf("  save %d failed\n", i);
        save.push_back(f.totalMs);
        encoded.push_back(f.encodedMs);
        steps.push_back(f.longestStepMs);
        slices.push_back(LongestEncoderSliceMs(take));
    }
    const double ratio = UpperMedian(save) / UpperMedian(bare);
    const BenchStats::FloorFormat format{.width = 6, .precision = 2, .ratioWidth = 0, .floorFirst = true};
    std::printf("%-22s %s (budget 1.5) %s\n", name,
                qPrintable(BenchStats::BesideFloor("save to rows committed", UpperMedian(save), "bare LAME",
                                                   UpperMedian(bare), format)),
                ratio <= 1.5 ? "met" : "MISSED");
    const double floor = UpperMedian(bare) + UpperMedian(rows) + UpperMedian(files);
    std::printf("%-22s of which sliced encode %.2f ms | bare commit of two rows %.2f ms, bare atomic file write "
                "%.2f ms | save / (bare encode + commit + write) %.2f\n",
                "", UpperMedian(encoded), UpperMedian(rows), UpperMedian(files), UpperMedian(save) / floor);
    // No UI slice over 2 ms in any run: judged on the worst encoder slice and
    // the worst event-loop step (the commit's included) of every run.
    const double worstStep = Max(steps);
    const double worstSlice = Max(slices);
    const bool slicesMet = worstSlice <= 2.0 && worstStep <= 2.0;
    std::printf("%-22s longest encoder slice: median of runs %.2f ms, worst %.2f ms | longest event-loop step of a "
                "save (the commit included): median %.2f ms, worst %.2f ms | worst of both %.2f ms (budget 2) %s\n",
                "", UpperMedian(slices), worstSlice, UpperMedian(steps), worstStep, std::max(worstSlice, worstStep),
                slicesMet ? "met" : "MISSED");
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    WordDatabase db;
    db.Open(dir.filePath("bench.db"));
    db.SetUp();
    QDir().mkpath(dir.filePath("store"));
    CustomWordStorage storage(db.GetDB(), dir.filePath("store"));
    int counter = 0;
    // Warm-up: the first save loads the driver's statements and the thread pool.
    TimedSave(storage, QStringLiteral("warm"), Voice(300, false));

    RunCase("3 s take", Voice(3000, false), storage, counter);
    std::printf("held out:\n");
    RunCase("1 s take", Voice(1000, false), storage, counter);
    RunCase("3 s noisy take", Voice(3000, true), storage, counter);
    return 0;
}
