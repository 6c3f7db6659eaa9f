// Frame paint time at 1080 x 1920 of a 15-element progress meter while
// elements drop in from the answers, hop and swell, with their drop shadows:
//   baked      the meter as built: each element draws one picture made once
//              with its shadow (and its motion-blur smear)
//   qt-effect  the same motion with the vector art drawn at its size and
//              Qt's drop-shadow effect recomputed every frame
//   no-shadow  the vector art at its size without any shadow (the floor of
//              the second way)
// Prints median and p99 per variant (every frame counted, the first ones
// too, the meter's very first frame included) and the ratio to the baked
// one; the baked meter runs three times and its worst run's p99 is judged
// against 8 ms (its row shows the median run's median and the worst p99).
#include "platform/PictureCache.h"
#include "BenchStats.h"
#include "game/IGameProgress.h"
#include "platform/WorkerDrain.h"
#include "game/ProgressMeter.h"
#include "game/Skin.h"
#include "platform/AnimationDriver.h"
#include "platform/ArtClip.h"
#include "platform/BakedArtClip.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "ui/Layout.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsScene>
#include <QPainter>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int FRAMES = 480;
constexpr int RUNS = 3;
const QSize SCREEN(1080, 1920);

class Game : public IGameProgress
{
public:
    const QList<QList<int>>& ResultsByQuestion() const override { return results; }
    int QuestionCounter() const override { return counter; }
    QList<QList<int>> results;
    int counter = -1;
};

enum class Variant { Baked, QtEffect, NoShadow };

struct Figures
{
    double median = 0;
    double p99 = 0;
};

Figures Run(Variant variant, const QString& look)
{
    ManualClock clock;
    ManualAnimationDriver driver(&clock);
    driver.Install();
    Random::Seed(5);
    Layout layout;
    layout.Update(QSizeF(SCREEN));
    Game game;
    QGraphicsScene scene(0, 0, SCREEN.width(), SCREEN.height());
    scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    scene.addRect(scene.sceneRect(), Qt::NoPen, QColor(0x9C, 0xBC, 0xFF));
    auto* meter = new ProgressMeter(game, Skin{"bench", "", "", "", look}, layout);
    const QPointF size = layout.GetProgressMeterSize();
    meter->setPos(SCREEN.width() / 2.0, SCREEN.height() - 200);
    meter->Init(QSizeF(size.x(), size.y()), 15, QPointF(20, 7));
    scene.addItem(meter);

    // The other ways of drawing: a plain clip beside each hidden baked one.
    QList<ArtClip*> plain;
    if (variant != Variant::Baked) {
        for (ProgressMeterElement* element : meter->Elements()) {
            element->Visual()->setVisible(false);
            auto* clip = new ArtClip(look, element);
            plain.append(clip);
        }
    }
    auto sync = [&] {
        for (int i = 0; i < plain.size(); ++i) {
            BakedArtClip* baked = meter->Elements()[i]->Visual();
            plain[i]->GoToFrame(baked->CurrentFrame());
            const bool shadow = variant == Variant::QtEffect && baked->HasShadow();
            if (shadow && !plain[i]->graphicsEffect()) {
                auto* effect = new QGraphicsDropShadowEffect;
                effect->setColor(QColor(0x33, 0x33, 0x33));
                effect->setBlurRadius(5 * meter->ElementScale());
                effect->setOffset(QPointF(1.414, 1.414) * meter->ElementScale());
                plain[i]->setGraphicsEffect(effect);
            }
        }
    };
    auto answer = [&](int q, QList<int> taps) {
        game.counter = q;
        game.results.append(QList<int>());
        for (int tap : taps) {
            game.results[q].append(tap);
            meter->Update(-SCREEN.height() / 2.0);
        }
    };
    // The meter shows at the start of the game; its pictures are made on
    // workers while the first word plays. That first frame counts.
    std::vector<double> times;
    QImage frame(SCREEN, QImage::Format_ARGB32_Premultiplied);
    {
        QElapsedTimer t;
        t.start();
        QPainter painter(&frame);
        scene.render(&painter);
        painter.end();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    PictureCache::DrawingPool().waitForDone();
    // Half the game played already, the elements settled.
    for (int q = 0; q < 7; ++q)
        answer(q, q % 3 == 1 ? QList<int>{0, 1} : QList<int>{1});
    driver.Advance(1500);
    sync();

    int next = 7;
    // Every frame counts, the first ones (which make the pictures) too: the
    // child sees them.
    for (int f = 0; f < FRAMES; ++f) {
        if (f % 50 == 0 && next < 15)
            answer(next++, {1});
        if (f % 20 == 5)
            meter->RunRandomEffect();
        if (f % 45 == 10)
            meter->Elements()[0]->OnPress();
        driver.Advance(16);
        sync();
        QElapsedTimer t;
        t.start();
        {
            QPainter painter(&frame);
            scene.render(&painter);
        }
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    scene.removeItem(meter);
    delete meter;
    driver.Uninstall();
    return {BenchStats::UpperMedian(times), BenchStats::Percentile(times, 0.99)};
}
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WorkerDrain drainWorkers;
    std::printf("progress meter, 15 elements, 1080x1920, %d frames: drops, hops, swells\n", FRAMES);
    std::printf("%-14s %-10s %10s %10s %12s\n", "look", "variant", "median ms", "p99 ms", "vs baked");
    double worstBaked = 0;
    // Looks 1 to 3 were looked at while tuning; 9 and 12 are held out.
    for (const char* look : {"ProgressMeterElement_1", "ProgressMeterElement_3", "ProgressMeterElement_9",
                             "ProgressMeterElement_12"}) {
        // The baked meter three times, from cold pictures each time; judged
        // on the worst run.
        std::vector<double> bakedP99, bakedMedian;
        for (int run = 0; run < RUNS; ++run) {
            ArtClip::ClearCache();
            const Figures one = Run(Variant::Baked, look);
            bakedP99.push_back(one.p99);
            bakedMedian.push_back(one.median);
        }
        const Figures baked{BenchStats::UpperMedian(bakedMedian), BenchStats::Max(bakedP99)};
        const Figures effect = Run(Variant::QtEffect, look);
        const Figures none = Run(Variant::NoShadow, look);
        const QString name = QString(look).mid(QString("ProgressMeter").size());
        auto row = [&](const char* variant, const Figures& fig) {
            std::printf("%-14s %-10s %10.2f %10.2f %6.2f/%-5.2f\n", qPrintable(name), variant, fig.median, fig.p99,
                        fig.median / baked.median, fig.p99 / baked.p99);
        };
        row("baked", baked);
        std::printf("%-14s baked p99 of the %d runs: worst %.2f, median %.2f\n", "", RUNS, BenchStats::Max(bakedP99),
                    BenchStats::UpperMedian(bakedP99));
        worstBaked = std::max(worstBaked, baked.p99);
        row("qt-effect", effect);
        row("no-shadow", none);
    }
    std::printf("baked meter, worst p99 over the looks %.2f ms (budget 8) %s\n", worstBaked,
                worstBaked <= 8.0 ? "met" : "MISSED");
    return 0;
}
