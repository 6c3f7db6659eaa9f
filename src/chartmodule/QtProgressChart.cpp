#include "QtProgressChart.h"
#include <QBarSeries>
#include <QBarSet>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>

namespace {
// One scale in the chart's look: its labels in the theme's face and `ink`,
// a faint grid, no axis line of its own.
void StyleScale(QValueAxis* axis, const ProgressChartTheme& theme, const QColor& ink)
{
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setLabelsFont(theme.font);
    axis->setLabelsColor(ink);
    axis->setLineVisible(false);
    axis->setGridLineColor(theme.rule);
    axis->setMinorGridLineVisible(false);
    axis->setTickCount(2);
}
}  // namespace

QtProgressChart::QtProgressChart(QSizeF size, ProgressChartTheme theme) : m_theme(std::move(theme))
{
    const qreal t = m_theme.font.pixelSize();
    setAnimationOptions(QChart::NoAnimation);
    setBackgroundBrush(m_theme.card);
    setBackgroundPen(Qt::NoPen);
    setBackgroundRoundness(m_theme.radius);
    setDropShadowEnabled(false);
    setPlotAreaBackgroundVisible(false);
    layout()->setContentsMargins(0, 0, 0, 0);
    setMargins(QMargins(int(t * 0.4), int(t * 0.15), int(t * 0.4), int(t * 1.3)));

    auto* bars = new QBarSeries;
    m_games = new QBarSet(m_theme.gamesLabel);
    m_games->setColor(m_theme.bars);
    m_games->setBorderColor(m_theme.bars);
    bars->append(m_games);
    bars->setBarWidth(0.7);
    addSeries(bars);
    m_known = new QLineSeries;
    m_known->setName(m_theme.knownLabel);
    addSeries(m_known);
    // After the series: adding one applies the library's own theme.
    m_known->setPen(QPen(m_theme.line, std::max(2.0, t * 0.22), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // The days: a slot each around its index, named at the two ends under
    // the plot by the chart's own texts (a scale without labels of its own,
    // so that laying out measures no text for it).
    auto* days = new QValueAxis;
    days->setRange(-0.5, PracticeQueries::CHART_DAYS - 0.5);
    days->setTickCount(2);
    days->setLabelsVisible(false);
    days->setGridLineVisible(false);
    days->setMinorGridLineVisible(false);
    days->setLinePen(QPen(m_theme.rule, 1));
    addAxis(days, Qt::AlignBottom);
    m_knownAxis = new QValueAxis;
    StyleScale(m_knownAxis, m_theme, m_theme.knownInk);
    addAxis(m_knownAxis, Qt::AlignLeft);
    m_gamesAxis = new QValueAxis;
    StyleScale(m_gamesAxis, m_theme, m_theme.ink);
    m_gamesAxis->setGridLineVisible(false);
    addAxis(m_gamesAxis, Qt::AlignRight);
    bars->attachAxis(days);
    bars->attachAxis(m_gamesAxis);
    m_known->attachAxis(days);
    m_known->attachAxis(m_knownAxis);

    QLegend* key = legend();
    key->setAlignment(Qt::AlignTop);
    key->setFont(m_theme.font);
    key->setLabelColor(m_theme.ink);
    key->setMarkerShape(QLegend::MarkerShapeRectangle);
    key->setBackgroundVisible(false);
    key->layout()->setContentsMargins(0, 0, 0, 0);

    auto text = [this](const QString& words) {
        auto* item = new QGraphicsSimpleTextItem(words, this);
        item->setFont(m_theme.font);
        item->setBrush(m_theme.ink);
        return item;
    };
    m_firstDay = text(m_theme.firstDayLabel);
    m_lastDay = text(m_theme.lastDayLabel);
    m_empty = text(m_theme.emptyText);
    m_empty->setVisible(false);
    connect(this, &QChart::plotAreaChanged, this, &QtProgressChart::PlaceTexts);

    // Sized with the first days: each layout of the chart costs a few
    // milliseconds, and one of an empty chart would be thrown away.
    m_size = size;
}

void QtProgressChart::SetDays(const QList<PracticeQueries::ProgressDay>& days)
{
    m_days = days;
    int maxKnown = 0, maxGames = 0;
    QList<qreal> games;
    QList<QPointF> known;
    for (int i = 0; i < days.size(); ++i) {
        maxKnown = std::max(maxKnown, days[i].known);
        maxGames = std::max(maxGames, days[i].games);
        games << days[i].games;
        known << QPointF(i, days[i].known);
    }
    m_games->remove(0, m_games->count());
    m_games->append(games);

    m_knownAxis->setRange(0, ProgressChartView::ScaleTop(maxKnown));
    m_gamesAxis->setRange(0, ProgressChartView::ScaleTop(maxGames));
    // An empty chart says so, without scales or a line along the bottom.
    const bool empty = maxKnown == 0 && maxGames == 0;
    m_empty->setVisible(empty);
    m_known->replace(empty ? QList<QPointF>() : known);
    m_knownAxis->setLabelsVisible(!empty);
    m_gamesAxis->setLabelsVisible(!empty);
    if (geometry().size() != m_size) {
        setMinimumSize(m_size);
        setMaximumSize(m_size);
        resize(m_size);
    }
    PlaceTexts();
}

void QtProgressChart::PlaceTexts()
{
    const QRectF plot = plotArea();
    m_empty->setPos(plot.center() - m_empty->boundingRect().center());
    const qreal below = plot.bottom() + m_theme.font.pixelSize() * 0.1;
    m_firstDay->setPos(plot.left(), below);
    m_lastDay->setPos(plot.right() - m_lastDay->boundingRect().width(), below);
}
