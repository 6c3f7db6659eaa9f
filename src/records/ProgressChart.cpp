#include "records/ProgressChart.h"
#include "platform/Fonts.h"
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
const QColor CARD(0xFF, 0xFF, 0xFF);
const QColor INK(0x12, 0x30, 0x6E);
const QColor BARS(0x9C, 0xBC, 0xFF);
const QColor LINE(0x1E, 0xB8, 0x62);
const QString FONT = QStringLiteral("Arial Rounded MT Bold");
}

ProgressChart::ProgressChart(QSizeF size, QGraphicsItem* parent) : Node(parent), m_size(size)
{
    setFlag(ItemHasNoContents, false);
}

void ProgressChart::SetDays(const QList<PracticeQueries::ProgressDay>& days)
{
    m_days = days;
    update();
}

int ProgressChart::ScaleTop(int largest)
{
    if (largest <= 4)
        return std::max(1, largest);
    for (int step : {5, 10, 20, 25, 50, 100, 200, 250, 500, 1000})
        if (largest <= step * 4)
            return (largest + step - 1) / step * step;
    return largest;
}

qreal ProgressChart::TextSize() const { return std::max(11.0, m_size.height() * 0.11); }

QRectF ProgressChart::PlotRect() const
{
    const qreal t = TextSize();
    const qreal side = t * 2.2;
    return QRectF(side, t * 1.9, m_size.width() - 2 * side, m_size.height() - t * 3.4);
}

void ProgressChart::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal t = TextSize();
    const QRectF card = boundingRect();
    painter->setPen(Qt::NoPen);
    painter->setBrush(CARD);
    painter->drawRoundedRect(card, t * 0.9, t * 0.9);

    // Legend: the line's colour for known words, the bars' for games.
    const QFont font = Fonts::Font(FONT, t);
    painter->setFont(font);
    const qreal legendY = t * 0.35;
    const qreal swatch = t * 0.8;
    painter->setBrush(LINE);
    painter->drawRoundedRect(QRectF(t, legendY + t * 0.2, swatch, swatch), 2, 2);
    painter->setPen(INK);
    painter->drawText(QRectF(t + swatch * 1.4, legendY, card.width() / 2, t * 1.3), Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("Known words"));
    painter->setPen(Qt::NoPen);
    painter->setBrush(BARS);
    const qreal half = card.width() / 2 + t;
    painter->drawRoundedRect(QRectF(half, legendY + t * 0.2, swatch, swatch), 2, 2);
    painter->setPen(INK);
    painter->drawText(QRectF(half + swatch * 1.4, legendY, card.width() / 2 - t * 2, t * 1.3),
                      Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Games a day"));

    const QRectF plot = PlotRect();
    painter->setPen(QPen(QColor(0x12, 0x30, 0x6E, 60), 1));
    painter->drawLine(plot.bottomLeft(), plot.bottomRight());
    int maxKnown = 0, maxGames = 0;
    for (const auto& d : m_days) {
        maxKnown = std::max(maxKnown, d.known);
        maxGames = std::max(maxGames, d.games);
    }
    if (maxGames == 0 && maxKnown == 0) {
        painter->setPen(INK);
        painter->drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, EMPTY_TEXT);
        return;
    }
    const int knownTop = ScaleTop(maxKnown);
    const int gamesTop = ScaleTop(maxGames);
    const qreal slot = plot.width() / m_days.size();

    painter->setPen(Qt::NoPen);
    painter->setBrush(BARS);
    for (int i = 0; i < m_days.size(); ++i) {
        const qreal h = plot.height() * m_days[i].games / gamesTop;
        if (h > 0)
            painter->drawRoundedRect(QRectF(plot.left() + i * slot + slot * 0.15, plot.bottom() - h, slot * 0.7, h),
                                     slot * 0.2, slot * 0.2);
    }
    QPainterPath line;
    for (int i = 0; i < m_days.size(); ++i) {
        const QPointF p(plot.left() + (i + 0.5) * slot, plot.bottom() - plot.height() * m_days[i].known / knownTop);
        i == 0 ? line.moveTo(p) : line.lineTo(p);
    }
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(LINE, std::max(2.0, t * 0.22), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(line);

    // Scales: known words on the left, games on the right; the days below.
    painter->setPen(LINE.darker(130));
    painter->drawText(QRectF(0, plot.top() - t * 0.7, plot.left() - t * 0.2, t * 1.4), Qt::AlignRight | Qt::AlignVCenter,
                      QString::number(knownTop));
    painter->drawText(QRectF(0, plot.bottom() - t * 0.7, plot.left() - t * 0.2, t * 1.4),
                      Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    painter->setPen(INK);
    painter->drawText(QRectF(plot.right() + t * 0.2, plot.top() - t * 0.7, card.width(), t * 1.4),
                      Qt::AlignLeft | Qt::AlignVCenter, QString::number(gamesTop));
    const QRectF below(plot.left(), plot.bottom() + t * 0.1, plot.width(), t * 1.3);
    painter->drawText(below, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("30 days ago"));
    painter->drawText(below, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("today"));
}
