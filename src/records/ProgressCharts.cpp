#include "records/ProgressCharts.h"
#include "platform/Fonts.h"
#include "platform/Paths.h"
#include "records/ProgressChart.h"
#include <QFutureWatcher>
#include <QGraphicsItem>
#include <QPluginLoader>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <memory>

namespace {
struct Module
{
    QString pathOverride;
    std::unique_ptr<QPluginLoader> loader;
    QFuture<void> loading;  // the loader's file read and mapped on a worker
    ProgressChartFactory* factory = nullptr;
    bool tried = false;
    QString error;
};

Module& TheModule()
{
    static Module module;
    return module;
}

// The factory, loaded at the first call; null when the module is unusable.
ProgressChartFactory* Factory()
{
    Module& m = TheModule();
    if (m.tried)
        return m.factory;
    m.tried = true;
    if (m.loading.isValid())
        m.loading.waitForFinished();
    else
        m.loader = std::make_unique<QPluginLoader>(ProgressCharts::ModulePath());
    // Loaded already when the worker has done it; the module's object is made here.
    QObject* instance = m.loader->instance();
    m.factory = qobject_cast<ProgressChartFactory*>(instance);
    if (!instance)
        m.error = m.loader->errorString();
    else if (!m.factory)
        m.error = QStringLiteral("the module offers no progress chart");
    return m.factory;
}
}  // namespace

QString ProgressCharts::ModulePath()
{
    const Module& m = TheModule();
    return m.pathOverride.isEmpty() ? Paths::ModuleDir() + QStringLiteral("/" PELLORIN_CHART_MODULE)
                                    : m.pathOverride;
}

void ProgressCharts::SetModulePathOverride(const QString& path)
{
    // A module loaded stays mapped (charts it made may still show).
    Module& m = TheModule();
    if (m.loading.isValid())
        m.loading.waitForFinished();
    m.loading = QFuture<void>();
    m.loader.reset();
    m.factory = nullptr;
    m.tried = false;
    m.error.clear();
    m.pathOverride = path;
}

void ProgressCharts::LoadInBackground()
{
    Module& m = TheModule();
    if (m.tried || m.loading.isValid())
        return;
    m.loader = std::make_unique<QPluginLoader>(ModulePath());
    // The loader is touched by nothing else until the work has ended.
    m.loading = QtConcurrent::run([loader = m.loader.get()] { loader->load(); });
}

void ProgressCharts::WhenLoaded(QObject* context, std::function<void()> ready)
{
    LoadInBackground();
    Module& m = TheModule();
    if (m.tried || m.loading.isFinished()) {
        ready();
        return;
    }
    auto* watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcher<void>::finished, context, [watcher, ready = std::move(ready)] {
        watcher->deleteLater();
        ready();
    });
    watcher->setFuture(m.loading);
}

QString ProgressCharts::LoadError()
{
    Factory();
    return TheModule().error;
}

ProgressChartTheme ProgressCharts::Theme(QSizeF size)
{
    ProgressChartTheme theme;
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
    if (!chart)
        chart = new ProgressChart(size, theme);
    chart->Item()->setParentItem(parent);
    return chart;
}
