/*
 * Draws the progress chart by hand with QPainter: bars for the games of the days and one line
 * through their known words. SetDays keeps the list and asks for a repaint; paint then works the
 * whole picture out again from that list, the item's size and the theme. Margins, legend and scale
 * boxes are multiples of the font's pixel size, so they grow with the text. The two series have
 * separate scales, known words on the left and games on the right.
 */
#include "records/ProgressChart.h"
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

ProgressChart::ProgressChart(QSizeF size, ProgressChartTheme theme, QGraphicsItem* parent)
    : Node(parent), m_size(size), m_theme(std::move(theme))
{
    // Qt does not call paint on an item that has this flag set, so it must be off here.
    setFlag(ItemHasNoContents, false);
}

void ProgressChart::SetDays(const QList<PracticeQueries::ProgressDay>& days)
{
    m_days = days;
    // boundingRect depends on the size alone, so new days need a repaint but no geometry change.
    update();
}

QRectF ProgressChart::PlotRect() const
{
    // The margins leave room for the scale numbers at the sides, the legend above and the day
    // labels below (3.4 - 1.9 = 1.5 text sizes). A 300 x 100 chart with 10 px text gets a plot at
    // (22, 19) of 256 x 66.
    const qreal t = TextSize();
    const qreal side = t * 2.2;
    return QRectF(side, t * 1.9, m_size.width() - 2 * side, m_size.height() - t * 3.4);
}

void ProgressChart::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal t = TextSize();
    const QRectF card = boundingRect();
    const QColor ink = m_theme.ink, bars = m_theme.bars, lineColour = m_theme.line;
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_theme.card);
    painter->drawRoundedRect(card, m_theme.radius, m_theme.radius);

    // Legend: the line's colour for known words, the bars' for games.
    painter->setFont(m_theme.font);
    const qreal legendY = t * 0.35;
    const qreal swatch = t * 0.8;
    painter->setBrush(lineColour);
    painter->drawRoundedRect(QRectF(t, legendY + t * 0.2, swatch, swatch), 2, 2);
    painter->setPen(ink);
    painter->drawText(QRectF(t + swatch * 1.4, legendY, card.width() / 2, t * 1.3), Qt::AlignLeft | Qt::AlignVCenter,
                      m_theme.knownLabel);
    painter->setPen(Qt::NoPen);
    painter->setBrush(bars);
    const qreal half = card.width() / 2 + t;
    painter->drawRoundedRect(QRectF(half, legendY + t * 0.2, swatch, swatch), 2, 2);
    painter->setPen(ink);
    painter->drawText(QRectF(half + swatch * 1.4, legendY, card.width() / 2 - t * 2, t * 1.3),
                      Qt::AlignLeft | Qt::AlignVCenter, m_theme.gamesLabel);

    const QRectF plot = PlotRect();
    painter->setPen(QPen(m_theme.rule, 1));
    painter->drawLine(plot.bottomLeft(), plot.bottomRight());
    int maxKnown = 0, maxGames = 0;
    for (const auto& d : m_days) {
        maxKnown = std::max(maxKnown, d.known);
        maxGames = std::max(maxGames, d.games);
    }
    // An empty list leaves both at 0 too, so this return also keeps the division by the number of
    // days below from meeting zero.
    if (maxGames == 0 && maxKnown == 0) {
        painter->setPen(ink);
        painter->drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, m_theme.emptyText);
        return;
    }
    // ScaleTop gives at least 1, so a series that is all zeros can still be divided by its top. A
    // largest value of 130 falls to step 50 and gives 150.
    const int knownTop = ProgressChartView::ScaleTop(maxKnown);
    const int gamesTop = ProgressChartView::ScaleTop(maxGames);
    const qreal slot = plot.width() / m_days.size();

    painter->setPen(Qt::NoPen);
    painter->setBrush(bars);
    for (int i = 0; i < m_days.size(); ++i) {
        const qreal h = plot.height() * m_days[i].games / gamesTop;
        if (h > 0)
            painter->drawRoundedRect(QRectF(plot.left() + i * slot + slot * 0.15, plot.bottom() - h, slot * 0.7, h),
                                     slot * 0.2, slot * 0.2);
    }
    QPainterPath line;
    for (int i = 0; i < m_days.size(); ++i) {
        const QPointF p(plot.left() + (i + 0.5) * slot, plot.bottom() - plot.height() * m_days[i].known / knownTop);
        // Without the moveTo the path would start at the item's origin.
        i == 0 ? line.moveTo(p) : line.lineTo(p);
    }
    // With the bars' brush still set, drawPath would also fill the area under the line.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(lineColour, std::max(2.0, t * 0.22), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(line);

    // Scales: known words on the left, games on the right; the days below.
    painter->setPen(m_theme.knownInk);
    painter->drawText(QRectF(0, plot.top() - t * 0.7, plot.left() - t * 0.2, t * 1.4), Qt::AlignRight | Qt::AlignVCenter,
                      QString::number(knownTop));
    painter->drawText(QRectF(0, plot.bottom() - t * 0.7, plot.left() - t * 0.2, t * 1.4),
                      Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    painter->setPen(ink);
    painter->drawText(QRectF(plot.right() + t * 0.2, plot.top() - t * 0.7, card.width(), t * 1.4),
                      Qt::AlignLeft | Qt::AlignVCenter, QString::number(gamesTop));
    const QRectF below(plot.left(), plot.bottom() + t * 0.1, plot.width(), t * 1.3);
    painter->drawText(below, Qt::AlignLeft | Qt::AlignVCenter, m_theme.firstDayLabel);
    painter->drawText(below, Qt::AlignRight | Qt::AlignVCenter, m_theme.lastDayLabel);
}
