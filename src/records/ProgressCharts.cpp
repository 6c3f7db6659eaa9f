/*
 * Chooses who draws the chart and in what look. The loading functions all pass to one shared
 * ModuleLoader, and Make asks it for a factory, falling back to ProgressChart when it gets no
 * chart from there. Both kinds of chart receive the same Theme, so they are given the same
 * colours, texts and font.
 */
#include "records/ProgressCharts.h"
#include "platform/Fonts.h"
#include "platform/ModuleLoader.h"
#include "records/ProgressChart.h"
#include <QGraphicsItem>
#include <algorithm>

namespace {
ModuleLoader& TheModule()
{
    // Built at the first call and kept, so a path override, a background load and Make all act on
    // the same loader.
    static ModuleLoader module(QStringLiteral(PELLORIN_CHART_MODULE));
    return module;
}

// The factory, loaded at the first call; null when the module is unusable.
ProgressChartFactory* Factory()
{
    return TheModule().Interface<ProgressChartFactory>();
}
}  // namespace

QString ProgressCharts::ModulePath() { return TheModule().Path(); }

void ProgressCharts::SetModulePathOverride(const QString& path) { TheModule().SetPathOverride(path); }

void ProgressCharts::LoadInBackground() { TheModule().LoadInBackground(); }

void ProgressCharts::WhenLoaded(QObject* context, std::function<void()> ready)
{
    TheModule().WhenLoaded(context, std::move(ready));
}

QString ProgressCharts::LoadError()
{
    // Called for its effect: the load must have been tried before the loader's error can tell how
    // it went.
    Factory();
    return TheModule().Error();
}

ProgressChartTheme ProgressCharts::Theme(QSizeF size)
{
    ProgressChartTheme theme;
    // A 200 px high chart gets 22 px text; at 100 px and below the floor of 11 holds.
    const qreal text = std::max(11.0, size.height() * 0.11);
    theme.font = Fonts::Font(QStringLiteral("Arial Rounded MT Bold"), text);
    theme.card = QColor(0xFF, 0xFF, 0xFF);
    theme.ink = QColor(0x12, 0x30, 0x6E);
    theme.bars = QColor(0x9C, 0xBC, 0xFF);
    theme.line = QColor(0x1E, 0xB8, 0x62);
    theme.knownInk = theme.line.darker(130);
    theme.rule = QColor(0x12, 0x30, 0x6E, 60);
    theme.radius = text * 0.9;
    theme.knownLabel = QStringLiteral("Known words");
    theme.gamesLabel = QStringLiteral("Games a day");
    theme.firstDayLabel = QStringLiteral("30 days ago");
    theme.lastDayLabel = QStringLiteral("today");
    theme.emptyText = QStringLiteral("Each game played shows here.");
    return theme;
}

ProgressChartView* ProgressCharts::Make(QSizeF size, QGraphicsItem* parent)
{
    const ProgressChartTheme theme = Theme(size);
    ProgressChartView* chart = nullptr;
    if (ProgressChartFactory* factory = Factory())
        chart = factory->Create(size, theme);
    // A factory that returns null ends here as well as a module that gave no factory.
    if (!chart)
        chart = new ProgressChart(size, theme);
    chart->Item()->setParentItem(parent);
    return chart;
}
