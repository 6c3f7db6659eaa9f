#pragma once
#include "records/ProgressChartView.h"
#include <QObject>

// The chart module's entry: the word wall loads it on its first opening and
// asks it for charts.
class ChartModule : public QObject, public ProgressChartFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PELLORIN_PROGRESS_CHART_FACTORY_IID)
    Q_INTERFACES(ProgressChartFactory)
public:
    ProgressChartView* Create(QSizeF size, const ProgressChartTheme& theme) override;
};
