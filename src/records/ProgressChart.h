#pragma once
#include "data/PracticeQueries.h"
#include "platform/Node.h"
#include <QList>

// The word wall's progress chart, drawn with the app's own nodes: the games
// of each of the last 30 days as bars and the known words as a line over
// them, on a white card with a small legend.
class ProgressChart : public Node
{
    Q_OBJECT
public:
    // What an empty chart says.
    static inline const QString EMPTY_TEXT = QStringLiteral("Each game played shows here.");

    explicit ProgressChart(QSizeF size, QGraphicsItem* parent = nullptr);

    void SetDays(const QList<PracticeQueries::ProgressDay>& days);
    const QList<PracticeQueries::ProgressDay>& Days() const { return m_days; }
    // The plot's inner rectangle, where the days are drawn.
    QRectF PlotRect() const;
    // The top of the scale of each series: at least 1, rounded up to a nice step.
    static int ScaleTop(int largest);

    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    QRectF ContentRect() const override { return boundingRect(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    qreal TextSize() const;

    QSizeF m_size;
    QList<PracticeQueries::ProgressDay> m_days;
};
