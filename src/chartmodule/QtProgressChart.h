#pragma once
#include "records/ProgressChartView.h"
#include <QChart>

class QBarSet;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QValueAxis;

// The word wall's progress chart drawn with the charting library, in the
// app's look: the games of each of the last 30 days as bars (scale on the
// right), the known words as a line over them (scale on the left), a legend
// above, on a white rounded card.
class QtProgressChart : public QChart, public ProgressChartView
{
    Q_OBJECT
public:
    QtProgressChart(QSizeF size, ProgressChartTheme theme);

    void SetDays(const QList<PracticeQueries::ProgressDay>& days) override;
    const QList<PracticeQueries::ProgressDay>& Days() const override { return m_days; }
    QGraphicsItem* Item() override { return this; }

private:
    // The texts over the plot: the two ends of the days, the empty note.
    void PlaceTexts();

    ProgressChartTheme m_theme;
    QSizeF m_size;
    QList<PracticeQueries::ProgressDay> m_days;
    QBarSet* m_games = nullptr;
    QLineSeries* m_known = nullptr;
    QValueAxis* m_knownAxis = nullptr;
    QValueAxis* m_gamesAxis = nullptr;
    QGraphicsSimpleTextItem* m_firstDay = nullptr;
    QGraphicsSimpleTextItem* m_lastDay = nullptr;
    QGraphicsSimpleTextItem* m_empty = nullptr;
};
