// The storage check and salvage over 50,000 custom words (with their sound
// rows) and 10,000 results:
// - the check (quick_check on its worker) alone, against a plain read of
//   every row of the two big tables in the same run;
// - the first paint of the app on that folder with the check and without it
//   (it runs after the first paint, so the two should be within 2 ms), and
//   the time from the first paint to the check settled;
// - the salvage of the same file with three bad pages in the middle of the
//   words, from the app's start to settled (budget 3 s, progress shown),
//   against a floor: a bulk copy of every table (ATTACH and INSERT ... SELECT)
//   of the undamaged file.
// Ends with an error when the salvage keeps nothing or misses its budget.
#include "BenchProcess.h"
#include "BenchStats.h"
#include "data/DatabaseCheck.h"
#include "data/DatabaseRepair.h"
#include "data/DatabaseSalvage.h"
#include "data/WordDatabase.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "platform/WorkerDrain.h"
#include "app/QuizApp.h"
#include "ui/BuildConfig.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {
constexpr int CUSTOM_WORDS = 50000;
constexpr int RESULTS = 10000;
constexpr int RUNS = 15;
constexpr double SALVAGE_BUDGET_MS = 3000;

QString DatabasePath() { return Paths::StorageDir() + "/" + BuildConfig::DB_NAME; }

void Wait(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

void Fill()
{
    GameWindow window;
    window.resize(320, 480);
    window.show();
    auto* app = new QuizApp();
    app->AttachToWindow(&window);
    Wait([app] { return app->XMLdata() != nullptr; });
    {
    QSqlDatabase db = app->GetDB();
    db.transaction();
    QSqlQuery words(db), sounds(db), results(db);
    words.prepare("INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers) "
                  "VALUES ('2026-01-01T00:00:00.000', :q, :q2, 'n/a', :topic, :r, :w)");
    sounds.prepare("INSERT INTO MediaFiles (created_ts, topic, type, fileName, fk_questionTable) "
                   "VALUES ('2026-01-01T00:00:00.000', :topic, 'mp3', :file, :fk)");
    for (int i = 0; i < CUSTOM_WORDS; ++i) {
        const QString word = QStringLiteral("w%1").arg(i);
        const QString topic = QStringLiteral("custom%1").arg(i % 10 + 1);
        words.bindValue(":q", word);
        words.bindValue(":q2", word);
        words.bindValue(":topic", topic);
        words.bindValue(":r", i % 7);
        words.bindValue(":w", i % 5);
        words.exec();
        sounds.bindValue(":topic", topic);
        sounds.bindValue(":file", word + "_20260101120000");
        sounds.bindValue(":fk", words.lastInsertId());
        sounds.exec();
    }
    results.prepare("INSERT INTO QuizResults (created_ts, topic, nRightAnswers, nWrongAnswers) "
                    "VALUES ('2026-02-01T10:00:00.000', 'Grade 1', :r, :w)");
    for (int i = 0; i < RESULTS; ++i) {
        results.bindValue(":r", i % 8);
        results.bindValue(":w", i % 5);
        results.exec();
    }
    db.commit();
    }
    delete app;
}

double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

struct StartFigures
{
    double paint = 0;
    double settled = 0;  // from the first paint
};

StartFigures Start()
{
    QElapsedTimer t;
    t.start();
    GameWindow window;
    window.resize(320, 480);
    window.show();
    auto* app = new QuizApp();
    StartFigures f;
    // Taken as the first frame is done, not when the loop next looks.
    QObject::connect(&window, &GameWindow::FirstPaint, [&] { f.paint = Ms(t); });
    app->AttachToWindow(&window);
    Wait([&window] { return window.HasPainted(); });
    Wait([app] { return app->Repair().IsSettled(); });
    f.settled = Ms(t) - f.paint;
    Wait([app] { return app->XMLdata() != nullptr; });
    delete app;
    return f;
}

int CountRows(const QString& path, const QString& sql)
{
    WordDatabase db(QStringLiteral("count"));
    db.Open(path);
    QSqlQuery q(db.GetDB());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}
}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    BenchProcess::UseHome(home.path());
    QApplication qapp(argc, argv);
    WorkerDrain drainWorkers;
    QCoreApplication::setApplicationName("Pellorin");
    Fill();
    const QString path = DatabasePath();
    const QString pristine = home.filePath("pristine.db");
    QFile::copy(path, pristine);
    std::printf("%d custom words with sound rows, %d results: %.1f MiB\n", CUSTOM_WORDS, RESULTS,
                QFileInfo(path).size() / 1048576.0);

    // The check alone, against reading every row of the two big tables.
    std::vector<double> check, scan;
    for (int i = 0; i < RUNS; ++i) {
        QElapsedTimer t;
        t.start();
        if (DatabaseCheck::Run(path) != DatabaseCheck::Health::Healthy) {
            std::fprintf(stderr, "the check finds a sound file damaged\n");
            return 1;
        }
        check.push_back(Ms(t));
        t.restart();
        CountRows(path, "SELECT SUM(length(question)) + SUM(nRightAnswers) FROM Questions");
        CountRows(path, "SELECT SUM(nRightAnswers) FROM QuizResults");
        scan.push_back(Ms(t));
    }
    std::printf("\nmedian of %d, ms\n", RUNS);
    std::printf("  %s\n", qPrintable(BenchStats::BesideFloor("quick_check (on its worker)", BenchStats::Median(check),
                                                             "floor: reading every row", BenchStats::Median(scan),
                                                             {30})));

    // The first paint with and without the check, taken in turns (each
    // first in every other pair).
    Start();  // warm: fonts, art, the data file
    std::vector<double> withCheck, without, settled;
    for (int i = 0; i < 2 * RUNS; ++i) {
        const bool checked = (i % 2 == 0) == (i % 4 < 2);
        DatabaseRepair::SetCheckEnabled(checked);
        const StartFigures f = Start();
        (checked ? withCheck : without).push_back(f.paint);
        if (checked)
            settled.push_back(f.settled);
    }
    DatabaseRepair::SetCheckEnabled(true);
    const double difference = BenchStats::Median(withCheck) - BenchStats::Median(without);
    std::printf("  %s   difference %+.2f ms (at most 2)\n",
                qPrintable(BenchStats::BesideFloor("first paint with the check", BenchStats::Median(withCheck),
                                                   "without", BenchStats::Median(without), {30})),
                difference);
    std::printf("  first paint to the check settled            %7.3f ms (spread %s)\n", BenchStats::Median(settled),
                qPrintable(BenchStats::Spread(settled, 1)));

    // The salvage, through the app's start, of three bad pages in the words.
    std::vector<double> salvage, floor;
    int kept = 0;
    int progressSeen = 0;
    for (int i = 0; i < 3; ++i) {
        for (const QString& f : QDir(Paths::StorageDir()).entryList({"*.db*"}, QDir::Files))
            QFile::remove(Paths::StorageDir() + "/" + f);
        QFile::copy(pristine, path);
        {
            QFile file(path);
            file.open(QIODevice::ReadWrite);
            const qint64 pages = file.size() / 4096;
            for (qint64 p = pages / 3; p < pages / 3 + 3; ++p) {
                file.seek(p * 4096);
                file.write(QByteArray(4096, char(0x5A + p)));
            }
        }
        QElapsedTimer t;
        t.start();
        GameWindow window;
        window.resize(320, 480);
        window.show();
        auto* app = new QuizApp();
        QObject::connect(&app->Repair(), &DatabaseRepair::Progress, [&](int) { ++progressSeen; });
        app->AttachToWindow(&window);
        Wait([app] { return app->Repair().IsSettled(); });
        salvage.push_back(Ms(t));
        kept = app->Repair().GetOutcome().salvage ? app->Repair().GetOutcome().salvage->recordedWords : -1;
        delete app;

        // Floor: every table of the undamaged file copied in bulk into a new one.
        const QString target = home.filePath(QStringLiteral("floor-%1.db").arg(i));
        {
            WordDatabase fresh(QStringLiteral("floor"));
            fresh.Open(target);
            fresh.SetUp();
        }
        t.restart();
        {
            WordDatabase db(QStringLiteral("floor"));
            db.Open(target);
            QSqlQuery q(db.GetDB());
            q.exec("ATTACH DATABASE '" + pristine + "' AS old");
            db.GetDB().transaction();
            for (const char* table : {"Questions", "MediaFiles", "QuizResults", "CustomWordListsNames"})
                q.exec(QStringLiteral("INSERT OR REPLACE INTO main.%1 SELECT * FROM old.%1").arg(table));
            db.GetDB().commit();
        }
        floor.push_back(Ms(t));
    }
    std::printf("\nsalvage of 3 bad pages, start to settled, median of 3, ms\n");
    std::printf("  %s   budget %.0f\n",
                qPrintable(BenchStats::BesideFloor("salvage (worker, progress shown)", BenchStats::Median(salvage),
                                                   "floor: bulk copy", BenchStats::Median(floor), {34})),
                SALVAGE_BUDGET_MS);
    std::printf("  recorded words kept %d of %d; progress reports %d\n", kept, CUSTOM_WORDS, progressSeen);
    if (kept <= 0 || kept > CUSTOM_WORDS) {
        std::fprintf(stderr, "the salvage kept no words\n");
        return 1;
    }
    if (BenchStats::Median(salvage) > SALVAGE_BUDGET_MS) {
        std::fprintf(stderr, "the salvage took longer than its budget\n");
        return 1;
    }
    return 0;
}
