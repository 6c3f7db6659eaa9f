#pragma once
#include "platform/Node.h"
#include "records/ProgressChartView.h"
#include <QList>

// The word wall's progress chart drawn with the app's own nodes, used when
// the chart module cannot be loaded: the games of each of the last 30 days
// as bars and the known words as a line over them, on a white card with a
// small legend.
class ProgressChart : public Node, public ProgressChartView
{
    Q_OBJECT
public:
    ProgressChart(QSizeF size, ProgressChartTheme theme, QGraphicsItem* parent = nullptr);

    void SetDays(const QList<PracticeQueries::ProgressDay>& days) override;
    const QList<PracticeQueries::ProgressDay>& Days() const override { return m_days; }
    QGraphicsItem* Item() override { return this; }
    // The plot's inner rectangle, where the days are drawn.
    QRectF PlotRect() const;

    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    QRectF ContentRect() const override { return boundingRect(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    qreal TextSize() const { return m_theme.font.pixelSize(); }

    QSizeF m_size;
    ProgressChartTheme m_theme;
    QList<PracticeQueries::ProgressDay> m_days;
};
