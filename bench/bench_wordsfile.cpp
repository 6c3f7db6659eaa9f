// Carrying words: export and import of 10 custom lists of 300 recorded words
// each (the recordings copied from the shipped word sounds), from the start
// of the work to its end as the progress bar sees it. Budget: 2 s each.
// Beside each, a floor measured in the same run: for the export, reading the
// same recording files and writing their bytes to one file; for the import,
// decoding every recording with libmpg123 over as many threads as the import
// uses, plus writing the files again. A second case carries the children
// too: the same lists with 3 children of 100,000 answers each (their counts
// and a result every 10 answers), the profiles written and read beside a
// bare write of the same answer rows into a table of the answer log's shape
// (one prepared statement, one transaction). Each verdict is taken on the
// worst run. A small case (1 list of 20 words) is held out of the tuning.
#include "BenchStats.h"
#include "data/AnswerLog.h"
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
    int Count(const char* sql) const
    {
        QSqlQuery query(db->GetDB());
        query.exec(sql);
        return query.next() ? query.value(0).toInt() : -1;
    }
    int Words() const { return Count("SELECT COUNT(*) FROM Questions WHERE topic LIKE 'custom%'"); }
    int Answers() const { return Count("SELECT COUNT(*) FROM AnswerLog"); }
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

// Writing `rows` answer rows into a fresh table of the answer log's shape and
// indexes, one prepared statement in one transaction.
double AnswerWriteFloor(const QString& path, int rows)
{
    QFile::remove(path);
    ScopedConnection file(path);
    QSqlQuery query(file.Db());
    query.exec("PRAGMA journal_mode = WAL");
    query.exec("PRAGMA cache_size = -65536");  // as the import's connection has
    for (const QString& sql : AnswerLog::SchemaStatements())
        query.exec(sql);
    QElapsedTimer timer;
    timer.start();
    file.Db().transaction();
    query.prepare("INSERT INTO AnswerLog (profileId, wordId, answeredAt, localDay, gameId, isRight, firstTap, "
                  "responseMs, asked, known, daysCounted, lastDay, reviewStep, dueDay) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < rows; ++i) {
        const QVariant values[] = {i % 3 + 1, i % 5000, 1767600000000LL + i * 20000LL, 20500 + i / 50,
                                   1767600000000LL + i / 10, i % 5 != 0, 1, 500 + i % 4000, 1, 0, i % 3, 20500,
                                   0, -1};
        for (int v = 0; v < 14; ++v)
            query.bindValue(v, values[v]);
        query.exec();
    }
    file.Db().commit();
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

bool Case(const char* name, int lists, int words, int* counter, const QStringList& children = {}, int answersEach = 0)
{
    Device source(QString("source%1").arg(++*counter));
    if (!WordsFileSamples::FillLists(source.db->GetDB(), source.storage, lists, words))
        qFatal("sample words could not be stored");
    const bool withProfiles = !children.isEmpty();
    if (withProfiles) {
        QElapsedTimer fill;
        fill.start();
        if (!WordsFileSamples::FillBuiltInWords(*source.db)
            || !WordsFileSamples::FillProgress(source.db->GetDB(), children, answersEach))
            qFatal("sample progress could not be stored");
        std::printf("(%d answers logged in %.1f s)\n", source.Answers(), fill.elapsed() / 1000.0);
    }
    QStringList keys;
    for (int i = 1; i <= lists; ++i)
        keys << QString("custom%1").arg(i);
    QTemporaryDir out;
    std::vector<double> exports, reads, applies, imports, copyFloor, decodeFloor, answerFloor;
    bool right = true;
    for (int run = 0; run < RUNS; ++run) {
        const QString path = out.filePath(QString("run%1.pellorin-words").arg(run));
        WordsExport exporter(source.Files());
        QElapsedTimer timer;
        timer.start();
        right = Run(exporter.Start(keys, path, withProfiles)) && exporter.Result().ok && right;
        exports.push_back(Ms(timer));
        right = right && exporter.Result().words == lists * words;
        right = right && exporter.Result().answers == (withProfiles ? source.Answers() : 0);

        Device target(QString("target%1").arg(++*counter));
        if (withProfiles && !WordsFileSamples::FillBuiltInWords(*target.db))
            qFatal("no built-in words");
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
        right = right && target.Answers() == (withProfiles ? source.Answers() : 0);
        if (withProfiles)
            answerFloor.push_back(AnswerWriteFloor(out.filePath("answers.db"), source.Answers()));

        copyFloor.push_back(CopyFloor(source.storage, out.filePath("floor.bin")));
        decodeFloor.push_back(DecodeFloor(source.storage, out.filePath(QString("floor%1").arg(run))));
    }
    const double exportMs = BenchStats::Median(exports), importMs = BenchStats::Median(imports);
    const double exportWorst = BenchStats::Max(exports), importWorst = BenchStats::Max(imports);
    std::printf("%s: %d lists x %d words", name, lists, words);
    if (withProfiles)
        std::printf(", %d children x %d answers", int(children.size()), answersEach);
    std::printf(", %d runs, %d threads\n", RUNS, QThread::idealThreadCount());
    std::printf("  %s  (spread %s) worst %.1f ms, budget %.0f ms: %s\n",
                qPrintable(BenchStats::BesideFloor("export", exportMs, "read+write bytes", BenchStats::Median(copyFloor))),
                qPrintable(BenchStats::Spread(exports, 1)), exportWorst, BUDGET_MS, exportWorst <= BUDGET_MS ? "met" : "MISSED");
    std::printf("  %s  (spread %s) worst %.1f ms, budget %.0f ms: %s\n",
                qPrintable(BenchStats::BesideFloor("import", importMs, "decode+write", BenchStats::Median(decodeFloor))),
                qPrintable(BenchStats::Spread(imports, 1)), importWorst, BUDGET_MS, importWorst <= BUDGET_MS ? "met" : "MISSED");
    std::printf("  import: reading and checking %.1f ms, applying %.1f ms\n", BenchStats::Median(reads),
                BenchStats::Median(applies));
    if (withProfiles)
        std::printf("  floor of the answers: a bare write of the %d rows %.1f ms (import/floor %.1fx)\n",
                    source.Answers(), BenchStats::Median(answerFloor), importMs / BenchStats::Median(answerFloor));
    if (!right)
        std::printf("  A RESULT WAS WRONG\n");
    return right;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int counter = 0;
    const bool ok = Case("10 lists", 10, 300, &counter)
        && Case("10 lists and the children", 10, 300, &counter, {"Player 1", "Sam", "Mia"}, 100000)
        && Case("held out: one small list", 1, 20, &counter);
    return ok ? 0 : 1;
}
