// A child's progress report at scale: the history of bench_practice (50,000
// custom words, 1,000,000 answers of one child, PracticeHistory.h), then the
// whole report as the worker writes it (a connection of its own, the rows
// gathered, the answer history as CSV, the PDF drawn, both files renamed
// into place), budget 2 s. Beside it, in the same run, the floor: a bare
// read of the same answer columns and a bare write of the same CSV bytes.
// Every report is checked (its pages, its rows); a wrong one ends the run
// with an error.
//
//   bench_report [--runs N]   (default 5)
#include "BenchProcess.h"
#include "BenchStats.h"
#include "PracticeHistory.h"
#include "app/AppNavigator.h"
#include "app/QuizApp.h"
#include "data/wordsfile/WordsTransfer.h"
#include "platform/GameWindow.h"
#include "platform/WorkerDrain.h"
#include "data/report/AnswerHistoryCsv.h"
#include "sharing/ProgressReport.h"
#include "ui/AppDataStore.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr double BUDGET_MS = 2000;

[[noreturn]] void Fail(const QString& what)
{
    std::fprintf(stderr, "bench_report: %s\n", qPrintable(what));
    std::exit(1);
}

double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// The floor: the same columns read with a bare statement, then the same
// number of bytes written to a file.
double Floor(const QString& databasePath, int profileId, const QByteArray& csv, const QString& path)
{
    QElapsedTimer t;
    t.start();
    {
        ScopedConnection connection(databasePath, QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(connection.Db());
        query.setForwardOnly(true);
        query.prepare("SELECT a.answeredAt, a.localDay, q.question, q.topic, a.gameId, a.isRight, a.firstTap, "
                      "a.responseMs FROM AnswerLog a LEFT JOIN Questions q ON q.pk_ID = a.wordId "
                      "WHERE a.profileId = :p ORDER BY a.pk_ID");
        query.bindValue(":p", profileId);
        if (!query.exec())
            Fail("the floor's read");
        qint64 sum = 0;
        while (query.next())
            sum += query.value(7).toInt() + query.value(2).toString().size();
        if (sum <= 0)
            Fail("the floor read nothing");
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
        Fail("the floor's write");
    file.close();
    return Ms(t);
}
}  // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--runs")
            runs = std::max(1, atoi(argv[i + 1]));
    QTemporaryDir home;
    BenchProcess::UseHome(home.path());
    QApplication qapp(argc, argv);
    WorkerDrain drainWorkers;
    QCoreApplication::setApplicationName("Pellorin");

    GameWindow window;
    window.resize(320, 480);
    window.show();
    auto* app = new QuizApp();
    app->AttachToWindow(&window);
    app->OnResize(QSize(320, 480));
    QElapsedTimer wait;
    wait.start();
    while (!app->XMLdata() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!app->XMLdata())
        Fail("the data file did not arrive");
    const int profile = app->DataStore().CurrentProfileId();
    QElapsedTimer fill;
    fill.start();
    const PracticeHistory::Built built = PracticeHistory::Fill(app->GetDB(), profile);
    if (!built.error.isEmpty())
        Fail(built.error);
    std::printf("history: %d answers, %d words answered, %d known (filled in %.1f s)\n", PracticeHistory::ANSWERS,
                built.wordsAnswered, built.known, fill.elapsed() / 1000.0);

    ProgressReport flow(app->Navigation().MakeSharingServices());
    const QString pdf = home.filePath("report.pdf");
    QElapsedTimer prepare;
    prepare.start();
    const ReportWriter::Request request = flow.MakeRequest(pdf);
    const double uiMs = Ms(prepare);

    std::vector<double> report, floor;
    int pages = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const ReportWriter::Outcome outcome = ReportWriter::Write(request);
        report.push_back(Ms(t));
        if (!outcome.ok)
            Fail("the report failed: " + outcome.detail);
        if (outcome.answers != PracticeHistory::ANSWERS || outcome.sectionPages.size() != 5 || outcome.pages < 5)
            Fail("wrong report: answers or pages");
        pages = outcome.pages;
        QFile csv(request.csvPath);
        if (!csv.open(QIODevice::ReadOnly))
            Fail("the CSV is missing");
        const QByteArray bytes = csv.readAll();
        if (bytes.count('\n') != PracticeHistory::ANSWERS + 1)
            Fail("wrong CSV: rows");
        floor.push_back(Floor(request.databasePath, profile, bytes, home.filePath("floor.csv")));
        if (i == 0)
            std::printf("report: %d pages, CSV %.1f MB\n", pages, bytes.size() / 1e6);
    }
    {
        // Where the time goes, once: the gathering, the history, the drawing.
        ScopedConnection connection(request.databasePath, QStringLiteral("QSQLITE_OPEN_READONLY"));
        const ReportQueries queries(connection.Db());
        QElapsedTimer t;
        t.start();
        const ReportData data = queries.Gather(profile, request.levels, request.today);
        const double gather = Ms(t);
        QFile csv(home.filePath("split.csv")), pdfFile(home.filePath("split.pdf"));
        if (!csv.open(QIODevice::WriteOnly) || !pdfFile.open(QIODevice::WriteOnly))
            Fail("the split's files");
        t.restart();
        qint64 sum = 0;
        queries.ForEachAnswer(profile, [&](const ReportQueries::Answer& a) {
            sum += a.responseMs;
            return true;
        });
        const double read = Ms(t);
        if (sum <= 0)
            Fail("the history's read found nothing");
        t.restart();
        QHash<QString, QString> names;
        for (const auto& level : request.levels)
            names.insert(level.key, level.name);
        AnswerHistoryCsv::Write(queries, profile, names, csv);
        const double history = Ms(t);
        t.restart();
        ReportPdf(request.faces).Write(data, pdfFile);
        std::printf("split: gathering %.0f ms, answer history %.0f ms (its read alone %.0f ms), PDF %.0f ms\n",
                    gather, history, read, Ms(t));
    }
    std::printf("the request on the UI thread (names, picture, fonts): %.2f ms\n", uiMs);
    std::printf("%s\n", qPrintable(BenchStats::BesideFloor("report (worker, whole)", BenchStats::UpperMedian(report),
                                                           "bare read + write", BenchStats::UpperMedian(floor))));
    const double worst = BenchStats::Max(report) + uiMs;
    std::printf("worst of %d runs with the UI part: %.0f ms; budget %.0f ms: %s\n", runs, worst, BUDGET_MS,
                worst <= BUDGET_MS ? "met" : "MISSED");
    delete app;
    return 0;
}
