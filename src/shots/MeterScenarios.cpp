// Screenshot scenarios of the progress meter (1, 7 and 15 elements in mixed
// states) and of the thirteen element looks side by side.
#include "game/IGameProgress.h"
#include "game/ProgressMeter.h"
#include "game/Skin.h"
#include "platform/BakedArtClip.h"
#include "platform/Random.h"
#include "app/QuizApp.h"
#include "shots/ShotScenarios.h"

namespace {
// A game that has been played this far: taps per question (1 right, 0 wrong).
class PlayedGame : public IGameProgress
{
public:
    const QList<QList<int>>& ResultsByQuestion() const override { return m_results; }
    int QuestionCounter() const override { return m_counter; }
    QList<QList<int>> m_results;
    int m_counter = -1;
};

void AddBackdrop(QuizApp& app)
{
    auto* bkg = new ShapeNode;
    const QSizeF screen = app.GetLayout().size();
    bkg->FillRect(QRectF(0, 0, screen.width(), screen.height()), QColor(0x9C, 0xBC, 0xFF));
    app.Dialogs().ActiveViewLayer()->AddChild(bkg);
}

// A meter along the bottom of the screen fed with these games' taps, one
// question after the other, each element dropping in from mid-screen.
void ShowMeter(QuizApp& app, const QString& look, const QList<QList<int>>& taps, int nElements)
{
    AddBackdrop(app);
    static PlayedGame game;  // lives as long as the scenario's picture
    game = PlayedGame();
    Random::Seed(7);
    Layout& layout = app.GetLayout();
    Skin skin{"shot", "", "", "", look};
    auto* meter = new ProgressMeter(game, skin, layout);
    const QPointF size = layout.GetProgressMeterSize();
    meter->setPos(layout.center().x(), layout.size().height() - layout.size().height() / 12);
    meter->Init(QSizeF(size.x(), size.y()), nElements, QPointF(20, 7));
    app.Dialogs().ActiveViewLayer()->AddChild(meter);
    for (int q = 0; q < taps.size(); ++q) {
        game.m_counter = q;
        game.m_results.append(QList<int>());
        for (int tap : taps[q]) {
            game.m_results[q].append(tap);
            meter->Update(-layout.size().height() / 2);
        }
    }
}
}  // namespace

PELLORIN_SHOT("meter_1_element")
{
    ShowMeter(app, "ProgressMeterElement_1", {{1}}, 1);
}

PELLORIN_SHOT("meter_7_elements")
{
    ShowMeter(app, "ProgressMeterElement_6", {{1}, {0, 1}, {1}, {0, 0, 1}, {1}}, 7);
}

PELLORIN_SHOT("meter_15_elements")
{
    ShowMeter(app, "ProgressMeterElement_4",
              {{1}, {1}, {0, 1}, {1}, {0, 0, 0, 1}, {1}, {1}, {0, 1}, {1}, {1}, {0, 0, 1}}, 15);
}

PELLORIN_SHOT("meter_all_looks")
{
    AddBackdrop(app);
    const QStringList frames = {"off", "0-percent", "50-percent", "100-percent-0",
                                "100-percent-1", "100-percent-2", "100-percent-3"};
    const QSizeF screen = app.GetLayout().size();
    const qreal cellW = screen.width() / (frames.size() + 0.5);
    const qreal cellH = screen.height() / 14.0;
    const qreal scale = qMin(cellW, cellH) / 30.0;
    auto* band = new ShapeNode;
    band->FillRect(QRectF(0, 0, screen.width(), screen.height()), QColor::fromRgb(ProgressMeter::BACKGROUND_COLOR));
    app.Dialogs().ActiveViewLayer()->AddChild(band);
    for (int n = 1; n <= ProgressMeter::N_RANDOM_LOOKS; ++n) {
        for (int i = 0; i < frames.size(); ++i) {
            auto* clip = new BakedArtClip(QStringLiteral("ProgressMeterElement_%1").arg(n));
            clip->GoToFrame(frames[i]);
            clip->SetRestScale(scale, scale);
            if (frames[i].startsWith("100"))
                clip->SetShadow({});
            clip->SetScale(scale);
            clip->setPos(cellW * (i + 0.75), cellH * (n + 0.6));
            app.Dialogs().ActiveViewLayer()->AddChild(clip);
        }
    }
}
