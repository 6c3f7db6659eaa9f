// Question page figures at 1080 x 1920:
//  - building the 15 pages of a game over the shipped words (with every
//    wrong-answer search), split into the searches and the rest (art, text
//    fitting, layout);
//  - frame time while the answers fly in, the whole view repainted each frame,
//    with the answer buttons as finished pictures (as shipped) and, as the
//    floor to compare with, the same buttons with a live drop-shadow effect.
//    The pages are built and shown as in the game: all built at the start, the
//    first one's background drawn on workers during the start-up period, and
//    each next page made ahead, a piece a frame, while the one before is still
//    (those still frames are judged too, apart from the fly-in frames).
//    A page's first frame counts with the work of bringing it up.
// Medians and 99th percentiles are printed; three runs, judged on the worst.
//
//   bench_pages [--no-shadows]
#include "platform/PictureCache.h"
#include "BenchStats.h"
#include "data/LevelData.h"
#include "platform/WorkerDrain.h"
#include "data/QuizDataDocument.h"
#include "data/QuizQueries.h"
#include "data/WordDatabase.h"
#include "game/AnswerAbstract.h"
#include "game/GameArt.h"
#include "game/IPageHost.h"
#include "game/Page.h"
#include "game/Puzzle_Pellorin.h"
#include "game/WrongAnswerSearch.h"
#include "platform/AnimationDriver.h"
#include "platform/ArtClip.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "ui/BuildConfig.h"
#include "ui/Layout.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <vector>

// The first profile, which holds everything with one profile.
constexpr int PLAYER_1 = 1;

namespace {
// Frames of a still page that make the next page's pictures ahead.
std::vector<double> s_idleFrames;

using BenchStats::Max;
using BenchStats::Percentile;
using BenchStats::UpperMedian;

class BenchHost : public IPageHost
{
public:
    BenchHost(QSqlDatabase db, QSizeF screen) : m_search(db, QStringLiteral("1")) { m_layout.Update(screen); }
    Layout& GetLayout() const override { return m_layout; }
    QString DefaultPageType() const override { return QStringLiteral("quizX"); }
    QString DefaultBkgName() const override { return QStringLiteral("QuizBkg2"); }
    QString DefaultQuizType() const override { return QStringLiteral("MC"); }
    int DefaultNanswers() const override { return 4; }
    QString DefaultAnswerClassName() const override { return QStringLiteral("Answer1Line"); }
    bool AutoplayQuestionSound() const override { return false; }
    int AnswerTextCase() const override { return 2; }
    QList<AnswerInfo> GetExtraWrongAnswers(int layout, const QList<AnswerInfo>& exclusion, int count,
                                           const QString& type, const QString& letter) override
    {
        QElapsedTimer t;
        t.start();
        auto found = m_search.GetExtraWrongAnswers(layout, exclusion, count, type, letter);
        searchNs += t.nsecsElapsed();
        queries += m_search.QueriesRun();
        return found;
    }
    void RequestSound(const QString&) override {}
    void PlaySoundByName(const QString&) override {}
    bool isAnswerAllowed() const override { return true; }
    void RightAnswerGiven() override {}
    void WrongAnswerGiven() override {}

    mutable Layout m_layout;
    WrongAnswerSearch m_search;
    qint64 searchNs = 0;
    int queries = 0;
};
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WorkerDrain drainWorkers;
    GameArt::Register();
    Random::Seed(1);
    QTemporaryDir dir;
    WordDatabase wdb(QStringLiteral("bench"));
    wdb.Open(dir.filePath(QStringLiteral("bench.db")));
    wdb.SetUp();
    wdb.FillFromDataFile(*QuizDataDocument::ReadFile(Paths::PackagedFile("data/" + BuildConfig::DATA_FILE_NAME)));
    const QSizeF screen(1080, 1920);

    {
        const auto records = QuizQueries(wdb.GetDB()).SelectGameWords(PLAYER_1, QStringLiteral("1"), 15).pages;
        std::vector<double> total, searches;
        int queries = 0;
        for (int run = 0; run < 11; ++run) {
            BenchHost host(wdb.GetDB(), screen);
            QElapsedTimer t;
            t.start();
            std::vector<std::unique_ptr<Page>> pages;
            for (int i = 0; i < records.size(); ++i)
                pages.push_back(std::make_unique<Page>(host, records[i], i, i));
            total.push_back(t.nsecsElapsed() / 1e6);
            searches.push_back(host.searchNs / 1e6);
            queries = host.queries;
        }
        std::printf("build %lld pages: median %.2f ms (searches %.2f ms in %d queries, art/text/layout %.2f ms)\n",
                    static_cast<long long>(records.size()), UpperMedian(total), UpperMedian(searches),
                    queries, UpperMedian(total) - UpperMedian(searches));
    }

    {
        // The parts of a page's art: 60 answer buttons, with and without their words fitted.
        const QStringList words = {"the", "because", "together", "I", "around", "would"};
        auto make = [&](bool withText) {
            std::vector<double> ms;
            for (int run = 0; run < 11; ++run) {
                QElapsedTimer t;
                t.start();
                std::vector<std::unique_ptr<AnswerAbstract>> buttons;
                for (int i = 0; i < 60; ++i) {
                    buttons.push_back(std::make_unique<AnswerAbstract>(QStringLiteral("Answer1Line")));
                    if (withText)
                        buttons.back()->SetText(words[i % words.size()]);
                }
                ms.push_back(t.nsecsElapsed() / 1e6);
            }
            return UpperMedian(ms);
        };
        const double bare = make(false);
        const double fitted = make(true);
        std::printf("60 answer buttons: %.2f ms made, %.2f ms with their words fitted\n", bare, fitted);
    }

    ManualClock clock;
    ManualAnimationDriver driver(&clock);
    driver.Install();
    auto frames = [&](bool liveShadows) {
        BenchHost host(wdb.GetDB(), screen);
        QGraphicsScene scene(QRectF(QPointF(0, 0), screen));
        QGraphicsView view(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(screen.toSize());
        view.show();
        QImage target(screen.toSize(), QImage::Format_ARGB32_Premultiplied);
        const auto records = QuizQueries(wdb.GetDB()).SelectGameWords(PLAYER_1, QStringLiteral("1"), 15).pages;
        std::vector<double> ms;
        std::vector<double> first;
        // As the game does: every page is built at the start and waits hidden
        // in the scene; the first gets its background, drawn on workers while
        // the sounds load (the start-up period, waited out here).
        std::vector<std::unique_ptr<Page>> pages;
        for (int i = 0; i < records.size(); ++i) {
            pages.push_back(std::make_unique<Page>(host, records[i], i, i));
            scene.addItem(pages.back().get());
        }
        auto paint = [&] {
            QElapsedTimer t;
            t.start();
            QPainter p(&target);
            view.render(&p);
            p.end();
            return t.nsecsElapsed() / 1e6;
        };
        // Makes a page's pictures ahead, a piece a frame, while nothing moves
        // (as the game does: the first page during the start-up period, each
        // next one while the child looks at a question); those frames are
        // judged apart, so that they cannot thin the fly-in's p99.
        auto prepareAhead = [&](Page* page) {
            bool more = true;
            while (more) {
                driver.Advance(16);
                QElapsedTimer t;
                t.start();
                more = page->PrepareAhead();
                const double prepared = t.nsecsElapsed() / 1e6;
                s_idleFrames.push_back(prepared + paint());
            }
            PictureCache::DrawingPool().waitForDone();  // the background, drawn on workers
        };
        if (!liveShadows)
            prepareAhead(pages.front().get());
        for (size_t i = 0; i < pages.size(); ++i) {
            Page* page = pages[i].get();
            for (int f = 0; f < 32; ++f) {
                QElapsedTimer t;
                t.start();
                if (f == 0) {
                    // The page comes up in its first frame, which counts.
                    if (i > 0)
                        pages[i - 1]->setVisible(false);
                    page->Init();
                    page->Show();
                    auto* puzzle = dynamic_cast<Puzzle_Pellorin*>(page->GetPuzzle());
                    if (liveShadows)
                        for (AnswerAbstract* a : puzzle->Answers()) {
                            a->SetCached(false);
                            a->SetDropShadow(QColor(0, 0, 0, 90), 8 * 3.375, QPointF(0, 3 * 3.375));
                        }
                    puzzle->AnimateAllAnswersIN(Puzzle_Pellorin::ANIMATE_ANSWERS_INIT_POS_SIDES);
                }
                driver.Advance(16);
                // The first frame of a page draws what was not made ahead; it
                // is printed apart and counted in p99 as well: the child sees it.
                const double shown = t.nsecsElapsed() / 1e6;
                const double elapsed = shown + paint();
                ms.push_back(elapsed);
                if (f == 0)
                    first.push_back(elapsed);
            }
            if (!liveShadows && i + 1 < pages.size())
                prepareAhead(pages[i + 1].get());
        }
        for (auto& page : pages)
            scene.removeItem(page.get());
        std::printf("first frame of a page%s: median %.2f ms, max %.2f ms\n", liveShadows ? " (live shadows)" : "",
                    UpperMedian(first), Max(first));
        return ms;
    };
    // Three runs, each a game of fresh pages; judged on the worst run.
    constexpr int RUNS = 3;
    std::vector<double> cached, runP99, idleP99;
    for (int run = 0; run < RUNS; ++run) {
        s_idleFrames.clear();
        const auto one = frames(false);
        runP99.push_back(Percentile(one, 0.99));
        idleP99.push_back(Percentile(s_idleFrames, 0.99));
        std::printf("run %d: fly-in p99 %.2f ms, max %.2f ms | still frames p99 %.2f ms, max %.2f ms\n", run + 1,
                    runP99.back(), Max(one), idleP99.back(), Max(s_idleFrames));
        cached.insert(cached.end(), one.begin(), one.end());
        if (argc > 1 && QByteArray(argv[1]) == "--no-shadows")  // for profiling the shipped case alone
            return 0;
    }
    const auto shadowed = frames(true);
    const bool idleMet = Max(idleP99) <= 8.0;
    std::printf("still frames making pictures ahead: p99 worst run %.2f ms, median run %.2f ms (budget 8) %s\n",
                Max(idleP99), UpperMedian(idleP99), idleMet ? "met" : "MISSED");
    std::printf("fly-in frame (first frames counted), finished pictures: median %.2f ms, p99 worst run %.2f ms, "
                "median run %.2f ms (%zu frames) (budget 8) %s\n",
                UpperMedian(cached), Max(runP99), UpperMedian(runP99), cached.size(),
                Max(runP99) <= 8.0 && idleMet ? "met" : "MISSED");
    std::printf("fly-in frame, live drop shadows: median %.2f ms, p99 %.2f ms\n", UpperMedian(shadowed),
                Percentile(shadowed, 0.99));
    std::printf("ratio shadowed / finished: median %.2f, p99 %.2f\n",
                UpperMedian(shadowed) / UpperMedian(cached), Percentile(shadowed, 0.99) / Percentile(cached, 0.99));
    driver.Uninstall();
    return 0;
}
