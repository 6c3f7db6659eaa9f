// Saving a recorded word: time from starting the save (what the recorder
// does on entering "saving") to its rows committed, beside a bare LAME encode
// of the same samples in the same run. Budget: within 1.5x of the bare
// encode. The take is recorded first, as the recorder does it: its samples
// arrive in real time, 10 ms at a time, into a Take followed by a
// TakeEncoder, and the save starts the moment the last block is in (the
// recorder waits 100 ms more), so whatever the encoder has not caught up
// with counts against the save. A take handed whole to a save (tools and
// scenarios) is printed beside it, not judged.
// Also the longest time the UI thread was held by one step (budget 2 ms in
// every run): each recording block's handling, and each event-loop step
// during the save (the one holding the commit included) probed by a
// zero-interval timer. Each step is timed on the wall clock and on the
// thread's CPU clock; a step in which the thread never gave up the CPU of
// its own accord (no voluntary context switch: it did not block) is judged
// by its CPU time, since the rest of its wall time was spent waiting for a
// core; a step that blocked is judged by its wall time. A do-nothing probe
// of the same length shows the scheduling gaps of the machine. The encoder
// that reports chunk by chunk (Mp3Encoder), which saves do not go through,
// is judged the same way on a line of its own.
// A 1 s take and a noisy 3 s take are held out of the tuning.
#include "BenchStats.h"
#include "data/WordDatabase.h"
#include "editor/CustomWordStorage.h"
#include "editor/Take.h"
#include "editor/TakeEncoder.h"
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
#include <functional>
#include <vector>
#include <sys/resource.h>
#include <time.h>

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

// The UI thread's clocks: wall, its own CPU time, and how often it gave up
// the CPU of its own accord (blocked).
struct ThreadClocks
{
    qint64 wallNs = 0;
    qint64 cpuNs = 0;
    long blocked = 0;

    static ThreadClocks Now()
    {
        ThreadClocks c;
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        c.wallNs = qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        c.cpuNs = qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        c.blocked = usage.ru_nvcsw;
        return c;
    }
};

// The longest steps seen: by wall clock, by CPU clock, and by what is judged
// (CPU time of a step that never blocked, else its wall time).
struct Steps
{
    double wallMs = 0;
    double cpuMs = 0;
    double ownMs = 0;

    void Note(const ThreadClocks& from, const ThreadClocks& to)
    {
        const double wall = (to.wallNs - from.wallNs) / 1e6;
        const double cpu = (to.cpuNs - from.cpuNs) / 1e6;
        wallMs = std::max(wallMs, wall);
        cpuMs = std::max(cpuMs, cpu);
        ownMs = std::max(ownMs, to.blocked != from.blocked ? wall : cpu);
    }
};

// A zero-interval timer noting every gap between two turns of the event loop.
class LoopProbe
{
public:
    LoopProbe()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
    }
    void Start()
    {
        m_last = ThreadClocks::Now();
        m_timer.start();
    }
    void Tick()
    {
        const ThreadClocks now = ThreadClocks::Now();
        steps.Note(m_last, now);
        m_last = now;
    }
    void Stop()
    {
        Tick();
        m_timer.stop();
    }
    Steps steps;

private:
    QTimer m_timer;
    ThreadClocks m_last;
};

struct SaveFigures
{
    double encodedMs = 0; // the report of 100% encoded
    double totalMs = 0;
    Steps saveSteps;      // event-loop steps while saving
    Steps recordingSteps; // handling of each recorded block
    bool ok = false;
};

// The take recorded as the recorder records it: a Take followed by a
// TakeEncoder, LAME set up when the take starts, and the samples arriving
// 10 ms at a time in real time. Each block's handling is timed.
void Record(Take& take, const QVector<float>& voice, Steps& steps)
{
    take.Clear();
    QEventLoop loop;
    QElapsedTimer clock;
    QTimer mic;
    mic.setTimerType(Qt::PreciseTimer);
    mic.setInterval(10);
    qsizetype at = 0;
    QObject::connect(&mic, &QTimer::timeout, [&] {
        const qsizetype due = std::min<qsizetype>(voice.size(), clock.nsecsElapsed() * 44100 / 1000000000);
        if (due > at) {
            const QVector<float> block(voice.constBegin() + at, voice.constBegin() + due);
            at = due;
            const ThreadClocks from = ThreadClocks::Now();
            take.Append(block);
            steps.Note(from, ThreadClocks::Now());
        }
        if (at >= voice.size())
            loop.quit();
    });
    // The recorder waits 500 ms before it records; 50 ms here.
    QTimer::singleShot(50, &loop, [&] {
        clock.start();
        mic.start();
    });
    loop.exec();
}

// One save, with the probe running beside it. `encoded` is the take's
// encoding made while it was recorded (none: the save encodes it all).
SaveFigures TimedSave(CustomWordStorage& storage, const QString& word, const QVector<float>& take,
                      const std::function<std::shared_ptr<EncodedTake>()>& handOver = {})
{
    SaveFigures f;
    QEventLoop loop;
    QElapsedTimer total;
    LoopProbe probe;
    probe.Start();
    total.start();
    WordSaveJob* job = storage.StartAdd("custom1", word, take, nullptr, handOver ? handOver() : nullptr);
    QObject::connect(job, &WordSaveJob::Progress, [&](int percent, const QString&) {
        if (percent == 100)
            f.encodedMs = total.nsecsElapsed() / 1e6;
    });
    QObject::connect(job, &WordSaveJob::Finished, [&](WordSaveJob::Result r, const QString&) {
        f.totalMs = total.nsecsElapsed() / 1e6;
        f.ok = r == WordSaveJob::Result::Done;
        loop.quit();
    });
    loop.exec();
    probe.Stop();
    f.saveSteps = probe.steps;
    job->deleteLater();
    return f;
}

// Recorded, then saved the moment recording ends.
SaveFigures RecordThenSave(CustomWordStorage& storage, const QString& word, const QVector<float>& voice)
{
    Take take;
    TakeEncoder encoder(&take);
    Steps recording;
    Record(take, voice, recording);
    SaveFigures f = TimedSave(storage, word, take.Samples(), [&] { return encoder.HandOver(take.Samples()); });
    f.recordingSteps = recording;
    return f;
}

// The do-nothing probe: the event loop's gaps with nothing to do, for `ms`.
Steps IdleSteps(double ms)
{
    QEventLoop loop;
    LoopProbe probe;
    probe.Start();
    QTimer::singleShot(std::max(1, int(std::ceil(ms))), &loop, &QEventLoop::quit);
    loop.exec();
    probe.Stop();
    return probe.steps;
}

// The encoder that reports chunk by chunk (Mp3Encoder) run with the probe
// beside it: its longest step, judged as the save's are.
double LongestEncoderSliceMs(const QVector<float>& take)
{
    Mp3Encoder encoder;
    QEventLoop loop;
    QObject::connect(&encoder, &Mp3Encoder::Finished, &loop, &QEventLoop::quit);
    const QByteArray wav = WavWriter::FromFloat(take);
    LoopProbe probe;
    probe.Start();
    encoder.Start(wav);
    loop.exec();
    probe.Stop();
    return probe.steps.ownMs;
}

// What the Take keeps of the voice (the quiet start dropped): the samples
// the save and the bare encode both get.
QVector<float> Kept(const QVector<float>& voice)
{
    Take take;
    take.Append(voice);
    return take.Samples();
}
void RunCase(const char* name, const QVector<float>& voice, CustomWordStorage& storage, int& counter)
{
    std::vector<double> bare, save, encoded, whole, rows, files, slices;
    std::vector<double> ownSteps, wallSteps, cpuSteps, idleSteps;
    const QVector<float> take = Kept(voice);
    const QByteArray mp3 = Mp3Encoder::EncodeNow(WavWriter::FromFloat(take));
    for (int i = 0; i < RUNS; ++i) {
        bare.push_back(BareEncodeMs(take));
        rows.push_back(BareRowsMs(storage.Database(), counter));
        files.push_back(BareFileMs(storage.StorageDir() + "/bare.mp3", mp3));
        const SaveFigures f = RecordThenSave(storage, QStringLiteral("w%1").arg(counter++), voice);
        const SaveFigures w = TimedSave(storage, QStringLiteral("w%1").arg(counter++), take);
        if (!f.ok || !w.ok)
            std::printf("  save %d failed\n", i);
        save.push_back(f.totalMs);
        encoded.push_back(f.encodedMs);
        whole.push_back(w.totalMs);
        ownSteps.push_back(std::max(f.saveSteps.ownMs, f.recordingSteps.ownMs));
        wallSteps.push_back(std::max(f.saveSteps.wallMs, f.recordingSteps.wallMs));
        cpuSteps.push_back(std::max(f.saveSteps.cpuMs, f.recordingSteps.cpuMs));
        idleSteps.push_back(IdleSteps(f.totalMs).wallMs);
        slices.push_back(LongestEncoderSliceMs(take));
    }
    const double ratio = UpperMedian(save) / UpperMedian(bare);
    const BenchStats::FloorFormat format{.width = 6, .precision = 2, .ratioWidth = 0, .floorFirst = true};
    std::printf("%-22s %s (budget 1.5) %s\n", name,
                qPrintable(BenchStats::BesideFloor("recorded, save to rows committed", UpperMedian(save),
                                                   "bare LAME", UpperMedian(bare), format)),
                ratio <= 1.5 ? "met" : "MISSED");
    const double floor = UpperMedian(bare) + UpperMedian(rows) + UpperMedian(files);
    std::printf("%-22s of which encoded (its tail) %.2f ms | bare commit of two rows %.2f ms, bare atomic file "
                "write %.2f ms | take handed whole to a save (not the recorder's path, not judged) %.2f ms, ratio "
                "%.2f, / (bare encode + commit + write) %.2f\n",
                "", UpperMedian(encoded), UpperMedian(rows), UpperMedian(files), UpperMedian(whole), UpperMedian(whole) / UpperMedian(bare),
                UpperMedian(whole) / floor);
    // No UI step over 2 ms in any run of a save: the worst of every run,
    // recording and saving.
    const double worstOwn = Max(ownSteps);
    std::printf("%-22s longest UI step, recording and saving: judged (CPU unless it blocked) median %.2f ms, worst "
                "%.2f ms (budget 2) %s | thread CPU worst %.2f ms | wall worst %.2f ms, median %.2f ms (do-nothing "
                "probe: worst %.2f ms, median %.2f ms)\n",
                "", UpperMedian(ownSteps), worstOwn, worstOwn <= 2.0 ? "met" : "MISSED", Max(cpuSteps),
                Max(wallSteps), UpperMedian(wallSteps), Max(idleSteps), UpperMedian(idleSteps));
    // The encoder that reports chunk by chunk, which saves no longer use,
    // judged the same way on its own.
    std::printf("%-22s longest UI step of Mp3Encoder (not a save's): judged median %.2f ms, worst %.2f ms (budget 2) "
                "%s\n",
                "", UpperMedian(slices), Max(slices), Max(slices) <= 2.0 ? "met" : "MISSED");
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
    RecordThenSave(storage, QStringLiteral("warmer"), Voice(300, false));

    RunCase("3 s take", Voice(3000, false), storage, counter);
    std::printf("held out:\n");
    RunCase("1 s take", Voice(1000, false), storage, counter);
    RunCase("3 s noisy take", Voice(3000, true), storage, counter);
    return 0;
}
