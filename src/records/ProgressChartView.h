#pragma once
#include "data/PracticeQueries.h"
#include <QColor>
#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QtPlugin>
#include <algorithm>

class QGraphicsItem;

// The word wall's progress chart as the screen sees it, whichever draws it:
// the days it shows and the item that shows them (placed in the screen's
// tree, which owns it; the item is the view itself).
class ProgressChartView
{
public:
    virtual ~ProgressChartView() = default;

    virtual void SetDays(const QList<PracticeQueries::ProgressDay>& days) = 0;
    virtual const QList<PracticeQueries::ProgressDay>& Days() const = 0;
    virtual QGraphicsItem* Item() = 0;

    // The top of the scale of each series: at least 1, rounded up to a nice step.
    static int ScaleTop(int largest)
    {
        if (largest <= 4)
            return std::max(1, largest);
        for (int step : {5, 10, 20, 25, 50, 100, 200, 250, 500, 1000})
            if (largest <= step * 4)
                return (largest + step - 1) / step * step;
        return largest;
    }
};

// The app's look for the chart at one size: its face, colours and words.
struct ProgressChartTheme
{
    QFont font;           // every text of the chart, at its pixel size
    QColor card;          // the rounded card behind it
    QColor ink;           // texts and the games' scale
    QColor bars;          // games a day
    QColor line;          // known words
    QColor knownInk;      // the known words' scale
    QColor rule;          // the base line and grid
    qreal radius = 0;     // the card's corners
    QString knownLabel;   // the legend's words
    QString gamesLabel;
    QString firstDayLabel;  // under the first day and the last
    QString lastDayLabel;
    QString emptyText;    // what an empty chart says
};

// What a chart module offers: charts drawn its way in the app's look.
class ProgressChartFactory
{
public:
    virtual ~ProgressChartFactory() = default;
    virtual ProgressChartView* Create(QSizeF size, const ProgressChartTheme& theme) = 0;
};

#define PELLORIN_PROGRESS_CHART_FACTORY_IID "example.pellorin.ProgressChartFactory/1"
Q_DECLARE_INTERFACE(ProgressChartFactory, PELLORIN_PROGRESS_CHART_FACTORY_IID)
