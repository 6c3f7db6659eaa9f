/*
 * Makes a new QtProgressChart for each call and keeps no pointer to it.
 */
#include "ChartModule.h"
#include "QtProgressChart.h"

ProgressChartView* ChartModule::Create(QSizeF size, const ProgressChartTheme& theme)
{
    return new QtProgressChart(size, theme);
}
