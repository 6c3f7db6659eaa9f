// A pulsing button at 1080 x 1920: frame paint time while the button's scale
// breathes, drawing its held picture scaled (the app's way) against drawing
// the art anew at every size, and against a still button (the floor).
// The first breath (a second) is apart from the rest: drawn anew, the first
// breath renders a picture at every new size, and later breaths find those
// pictures in the shared cache, where they take the room of other art.
// Prints median and p99 of each, the pictures rendered and the ratios.
#include "BenchStats.h"
#include "platform/AnimationDriver.h"
#include "platform/WorkerDrain.h"
#include "platform/ArtClip.h"
#include "platform/GameWindow.h"
#include "platform/Tween.h"
#include "furniture/SimpleButtonExtended.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int FRAMES = 400;
constexpr double SCALE = 1080.0 / 320.0;

constexpr int FIRST_BREATH = 63;  // frames of 16 ms in one grow-and-shrink of 2 x 0.5 s

struct Figures
{
    double median = 0;
    double p99 = 0;
};

Figures Of(const std::vector<double>& v) { return {BenchStats::UpperMedian(v), BenchStats::Percentile(v, 0.99)}; }

struct Result
{
    Figures first;
    Figures later;
    int renders = 0;
};

enum class Mode { Still, HeldPicture, RedrawEachFrame };

Result Run(Mode mode, const QString& art, const QString& label)
{
    GameWindow window;
    window.resize(1080, 1920);
    window.show();
    window.SetLogicalSize(QSizeF(1080, 1920));
    ManualAnimationDriver driver;
    driver.Install();
    auto* button = new SimpleButtonExtended(art, label);
    button->setPos(540, 1500);
    window.Scene()->addItem(button);
    switch (mode) {
    case Mode::Still: button->SetScale(SCALE); break;
    case Mode::HeldPicture: button->SetScale(SCALE, 0.5); break;
    case Mode::RedrawEachFrame:
        button->SetScale(SCALE, 0.5);
        ArtClip::ReleasePictures(button);  // the same pulse without the held picture
        break;
    }
    ArtClip::ClearCache();
    const int rendersBefore = ArtClip::RenderCount();
    QImage target(1080, 1920, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    QElapsedTimer t;
    for (int frame = 0; frame < FRAMES; ++frame) {
        driver.Advance(16);
        t.start();
        window.viewport()->render(&target);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    driver.Uninstall();
    Result r;
    r.first = Of(std::vector<double>(ms.begin(), ms.begin() + FIRST_BREATH));
    r.later = Of(std::vector<double>(ms.begin() + FIRST_BREATH, ms.end()));
    r.renders = ArtClip::RenderCount() - rendersBefore;
    return r;
}
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WorkerDrain drainWorkers;
    std::printf("Pulsing button at 1080x1920, %d frames each, ms per full frame paint;\n"
                "first breath = the first %d frames, later = the rest\n", FRAMES, FIRST_BREATH);
    std::printf("%-20s %-20s %9s %9s %9s %9s %8s\n", "button", "mode", "1st med", "1st p99", "later med",
                "later p99", "renders");
    for (auto [art, label] : {std::pair{"AddWord_button_art", ""}, {"BasicButton_art", "Delete Results"}}) {
        const Result still = Run(Mode::Still, art, label);
        const Result held = Run(Mode::HeldPicture, art, label);
        const Result redraw = Run(Mode::RedrawEachFrame, art, label);
        for (auto [name, r] : {std::pair{"still (floor)", still}, {"pulse, held picture", held},
                               {"pulse, drawn anew", redraw}})
            std::printf("%-20s %-20s %9.3f %9.3f %9.3f %9.3f %8d\n", art, name, r.first.median, r.first.p99,
                        r.later.median, r.later.p99, r.renders);
        std::printf("%-20s first breath median: drawn anew / held %.2f; later median: held / floor %.2f, "
                    "drawn anew / floor %.2f\n",
                    art, redraw.first.median / held.first.median, held.later.median / still.later.median,
                    redraw.later.median / still.later.median);
    }
    return 0;
}
