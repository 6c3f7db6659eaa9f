#pragma once
#include "records/ProgressChartView.h"
#include <QSizeF>
#include <QString>
#include <functional>

class QObject;

// Makes the word wall's progress chart. The chart module (drawn with the
// charting library, which start-up never maps) is loaded on the first chart
// asked for; when it is missing or fails to load, the app's own-node chart
// serves instead. The module stays loaded for the rest of the run. Its file
// can be read and mapped on a worker thread ahead of the first chart, so that
// the UI thread only makes the chart.
class ProgressCharts
{
public:
    // A chart of that size in the app's look, placed under `parent`.
    static ProgressChartView* Make(QSizeF size, QGraphicsItem* parent);
    // Starts reading and mapping the module on a worker thread, once; a
    // chart asked for meanwhile waits for it.
    static void LoadInBackground();
    // Runs `ready` on the UI thread once the module's loading has ended
    // (loaded or failed; at once when it has already), unless `context` has
    // gone by then. Starts the loading when nothing has.
    static void WhenLoaded(QObject* context, std::function<void()> ready);
    // The app's look for a chart of that size.
    static ProgressChartTheme Theme(QSizeF size);
    // The module's file: beside the binary's bin/ folder, as installed.
    static QString ModulePath();
    // Test hook: load the module from that file (an empty text restores the
    // default); the next chart loads it afresh.
    static void SetModulePathOverride(const QString& path);
    // Why the module could not be loaded, or "" once it loaded.
    static QString LoadError();
};
