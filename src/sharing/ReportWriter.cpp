/*
 * Makes a report PDF and a CSV of the answers as a pair. Start wraps Write in a job and shares an
 * Outcome with it. Write counts the answers, opens both files, then draws the PDF on a pool of its
 * own while the history is written. Both are committed only after the two have finished, and the
 * Outcome says how it went.
 */
#include "sharing/ReportWriter.h"
#include "data/report/AnswerHistoryCsv.h"
#include "data/wordsfile/TransferProgress.h"
#include "data/wordsfile/WordsTransfer.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

namespace {
// Progress steps: one per thousand answers, and the report's pages.
constexpr qint64 GATHER_STEPS = 20;
constexpr qint64 PAGE_STEPS = 4;
constexpr qint64 ROWS_PER_STEP = 1000;
}  // namespace

// "Ann.v2.pdf" gives "Ann.v2 answers.csv" in the same folder, as only the last suffix is dropped.
QString ReportWriter::CsvPathFor(const QString& pdfPath)
{
    const QFileInfo info(pdfPath);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(" answers.csv");
}

ReportWriter::Outcome ReportWriter::Write(const Request& request, TransferProgress* progress)
{
    Outcome outcome;
    // Opened read-only, so the report cannot change the child's data; a locked database is waited
    // for up to 5 seconds.
    ScopedConnection connection(request.databasePath,
                                 QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!connection.IsOpen()) {
        outcome.message = READ_FAILED_TEXT;
        outcome.detail = QStringLiteral("opening the database for the report failed");
        return outcome;
    }
    const ReportQueries queries(connection.Db());
    const qint64 answers = queries.AnswerCount(request.profileId);
    // A negative count means the query failed. Zero is a valid count and goes on.
    if (answers < 0) {
        outcome.message = READ_FAILED_TEXT;
        outcome.detail = QStringLiteral("counting the answers failed");
        return outcome;
    }
    if (progress)
        progress->AddTotal(GATHER_STEPS + answers / ROWS_PER_STEP + 8 * PAGE_STEPS);

    QSaveFile pdf(request.pdfPath), csv(request.csvPath);
    // Both are opened before the long work, so an unusable folder is reported at once. Files
    // already there stay untouched until commit.
    if (!pdf.open(QIODevice::WriteOnly) || !csv.open(QIODevice::WriteOnly)) {
        outcome.message = WRITE_FAILED_TEXT;
        outcome.detail = pdf.errorString() + QStringLiteral("; ") + csv.errorString();
        return outcome;
    }
    // The report (its rows gathered, then drawn) and the answer history are
    // made side by side, each on connections of its own.
    QThreadPool pool;
    // The drawing task holds one thread while it passes the same pool on for gathering, so there
    // must be at least two.
    pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    const ReportPdf report(request.faces);
    // The task refers to local variables of this method, so it has to finish before the method
    // returns.
    QFuture<void> drawn = QtConcurrent::run(&pool, [&] {
        ReportData data = ReportQueries::GatherFrom(request.databasePath, request.profileId, request.levels,
                                                    request.today, &pool);
        data.childName = request.childName;
        data.face = request.face;
        if (progress)
            progress->Advance(GATHER_STEPS);
        report.Write(data, pdf, [progress] {
            if (progress)
                progress->Advance(PAGE_STEPS);
        });
    });
    QHash<QString, QString> levelNames;
    for (const ReportQueries::LevelName& level : request.levels)
        levelNames.insert(level.key, level.name);
    // Leaves one core for the drawing: 8 cores give 7 slices, and a single core still gives 1.
    const int slices = std::max(1, QThread::idealThreadCount() - 1);
    const bool historyWritten = AnswerHistoryCsv::WriteFrom(request.databasePath, request.profileId, levelNames, csv,
                                                            &pool, slices, [progress](int) {
                                                                if (progress)
                                                                    progress->Advance();
                                                            });
    drawn.waitForFinished();
    if (!historyWritten) {
        // A file without an error of its own means that reading the answers failed.
        outcome.message = csv.error() == QFileDevice::NoError ? READ_FAILED_TEXT : WRITE_FAILED_TEXT;
        outcome.detail = QStringLiteral("writing the answer history: ") + csv.errorString();
        return outcome;  // the temporary files go with the save files
    }
    // Both whole: the report takes its name, then the history; when the
    // second fails the first goes too, so that no half of the pair is left.
    if (!pdf.commit()) {
        outcome.message = WRITE_FAILED_TEXT;
        outcome.detail = QStringLiteral("saving the report: ") + pdf.errorString();
        return outcome;
    }
    if (!csv.commit()) {
        QFile::remove(request.pdfPath);
        outcome.message = WRITE_FAILED_TEXT;
        outcome.detail = QStringLiteral("saving the answer history: ") + csv.errorString();
        return outcome;
    }
    outcome.ok = true;
    outcome.pages = report.PageCount();
    outcome.sectionPages = report.SectionPages();
    outcome.answers = answers;
    return outcome;
}

TransferJob* ReportWriter::Start(Request request)
{
    // The job holds the Outcome too, so it has a place to write even if this writer lets go of it.
    // Read the result once the job has finished.
    auto outcome = m_outcome = std::make_shared<Outcome>();
    return new TransferJob(
        [outcome, request = std::move(request)](TransferProgress& progress) { *outcome = Write(request, &progress); },
        this);
}
