#pragma once
#include "records/ProgressChartView.h"
#include <QSizeF>
#include <QString>

// Makes the word wall's progress chart. The chart module (drawn with the
// charting library, which start-up never maps) is loaded on the first chart
// asked for; when it is missing or fails to load, the app's own-node chart
// serves instead. The module stays loaded for the rest of the run.
class ProgressCharts
{
public:
    // A chart of that size in the app's look, placed under `parent`.
    static ProgressChartView* Make(QSizeF size, QGraphicsItem* parent);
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
