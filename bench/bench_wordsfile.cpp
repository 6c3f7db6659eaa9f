// Carrying words: export and import of 10 custom lists of 300 recorded words
// each (the recordings copied from the shipped word sounds), from the start
// of the work to its end as the progress bar sees it. Budget: 2 s each.
// Beside each, a floor measured in the same run: for the export, reading the
// same recording files and writing their bytes to one file; for the import,
// decoding every recording with libmpg123 over as many threads as the import
// uses, plus writing the files again. A small case (1 list of 20 words) is
// held out of the tuning.
#include "BenchStats.h"
#include "data/WordDatabase.h"
#include "data/wordsfile/WordsTransfer.h"
#include "platform/audio/Mp3Decoder.h"
#include "shots/WordsFileSamples.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int RUNS = 5;
constexpr double BUDGET_MS = 2000;

struct Device
{
    QTemporaryDir dir;
    std::unique_ptr<WordDatabase> db;
    QString storage;
    explicit Device(const QString& name) : db(std::make_unique<WordDatabase>(name)), storage(dir.filePath("storage"))
    {
        QDir().mkpath(storage);
        if (!db->Open(dir.filePath("words.db")) || !db->SetUp())
            qFatal("no database");
    }
    DeviceFiles Files() const { return DeviceFiles{db->GetDB().databaseName(), storage, {}}; }
    int Words() const
    {
        QSqlQuery query(db->GetDB());
        query.exec("SELECT COUNT(*) FROM Questions WHERE topic LIKE 'custom%'");
        return query.next() ? query.value(0).toInt() : -1;
    }
};

double Ms(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

QStringList Files(const QString& dir) { return QDir(dir).entryList({"*.mp3"}, QDir::Files); }

// Reading every recording and writing the bytes to one file.
double CopyFloor(const QString& storage, const QString& target)
{
    QElapsedTimer timer;
    timer.start();
    QFile out(target);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QString& name : Files(storage)) {
        QFile in(storage + "/" + name);
        in.open(QIODevice::ReadOnly);
        out.write(in.readAll());
    }
    out.close();
    return Ms(timer);
}

// Decoding every recording over the import's threads, then writing each file.
double DecodeFloor(const QString& storage, const QString& target)
{
    QList<QByteArray> recordings;
    for (const QString& name : Files(storage)) {
        QFile in(storage + "/" + name);
        in.open(QIODevice::ReadOnly);
        recordings.append(in.readAll());
    }
    QDir().mkpath(target);
    QElapsedTimer timer;
    timer.start();
    QThreadPool pool;
    pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
    QtConcurrent::blockingMap(&pool, recordings, [](const QByteArray& mp3) { Mp3Decoder::Decode(mp3); });
    for (int i = 0; i < recordings.size(); ++i) {
        QFile out(target + QString("/%1.mp3").arg(i));
        out.open(QIODevice::WriteOnly);
        out.write(recordings[i]);
    }
    return Ms(timer);
}

bool Run(TransferJob* job)
{
    QEventLoop loop;
    QObject::connect(job, &TransferJob::Finished, &loop, &QEventLoop::quit);
    if (job->IsRunning())
        loop.exec();
    return !job->IsRunning();
}

bool Case(const char* name, int lists, int words, int* counter)
{
    Device source(QString("source%1").arg(++*counter));
    if (!WordsFileSamples::FillLists(source.db->GetDB(), source.storage, lists, words))
        qFatal("sample words could not be stored");
    QStringList keys;
    for (int i = 1; i <= lists; ++i)
        keys << QString("custom%1").arg(i);
    QTemporaryDir out;
    std::vector<double> exports, reads, applies, imports, copyFloor, decodeFloor;
    bool right = true;
    for (int run = 0; run < RUNS; ++run) {
        const QString path = out.filePath(QString("run%1.pellorin-words").arg(run));
        WordsExport exporter(source.Files());
        QElapsedTimer timer;
        timer.start();
        right = Run(exporter.Start(keys, path)) && exporter.Result().ok && right;
        exports.push_back(Ms(timer));
        right = right && exporter.Result().words == lists * words;

        Device target(QString("target%1").arg(++*counter));
        WordsImport import(target.Files(), &WordsFileSamples::NameRecording);
        timer.restart();
        right = Run(import.Read(path)) && import.Refusal() == WordsFileFormat::Refusal::None && right;
        reads.push_back(Ms(timer));
        QElapsedTimer apply;
        apply.start();
        right = Run(import.Apply()) && import.Applied() && right;
        applies.push_back(Ms(apply));
        imports.push_back(Ms(timer));
        right = right && target.Words() == lists * words;

        copyFloor.push_back(CopyFloor(source.storage, out.filePath("floor.bin")));
        decodeFloor.push_back(DecodeFloor(source.storage, out.filePath(QString("floor%1").arg(run))));
    }
    const double exportMs = BenchStats::Median(exports), importMs = BenchStats::Median(imports);
    std::printf("%s: %d lists x %d words, %d runs, %d threads\n", name, lists, words, RUNS, QThread::idealThreadCount());
    std::printf("  %s  (spread %s) budget %.0f ms: %s\n",
                qPrintable(BenchStats::BesideFloor("export", exportMs, "read+write bytes", BenchStats::Median(copyFloor))),
                qPrintable(BenchStats::Spread(exports, 1)), BUDGET_MS, exportMs <= BUDGET_MS ? "within" : "OVER");
    std::printf("  %s  (spread %s) budget %.0f ms: %s\n",
                qPrintable(BenchStats::BesideFloor("import", importMs, "decode+write", BenchStats::Median(decodeFloor))),
                qPrintable(BenchStats::Spread(imports, 1)), BUDGET_MS, importMs <= BUDGET_MS ? "within" : "OVER");
    std::printf("  import: reading and checking %.1f ms, applying %.1f ms\n", BenchStats::Median(reads),
                BenchStats::Median(applies));
    if (!right)
        std::printf("  A RESULT WAS WRONG\n");
    return right;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int counter = 0;
    const bool ok = Case("10 lists", 10, 300, &counter) && Case("held out: one small list", 1, 20, &counter);
    return ok ? 0 : 1;
}
