#include "records/WordWallPage.h"
#include "platform/Fonts.h"
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

WordWallPage::WordWallPage(QSizeF size, int columns, int rows, QGraphicsItem* parent)
    : Node(parent), m_size(size), m_columns(std::max(1, columns)), m_rows(std::max(1, rows)),
      m_swipe(size.width() / 10)
{
    setFlag(ItemHasNoContents, false);
    setAcceptedMouseButtons(Qt::LeftButton);
}

void WordWallPage::SetTiles(const QList<Tile>& tiles)
{
    m_tiles = tiles;
    update();
}

QRectF WordWallPage::TileRect(int index) const
{
    const qreal w = m_size.width() / m_columns;
    const qreal h = m_size.height() / m_rows;
    const qreal gap = std::max(3.0, w * 0.04);
    return QRectF((index % m_columns) * w + gap / 2, (index / m_columns) * h + gap / 2, w - gap, h - gap);
}

int WordWallPage::TileAt(QPointF pos) const
{
    for (int i = 0; i < m_tiles.size(); ++i)
        if (TileRect(i).contains(pos))
            return i;
    return -1;
}

QColor WordWallPage::Fill(WordStateRule::State state)
{
    using State = WordStateRule::State;
    switch (state) {
    case State::Learning: return QColor(0xFF, 0xD2, 0x3F);
    case State::Known: return QColor(0x3D, 0xDC, 0x84);
    case State::Due: return QColor(0xFF, 0x8F, 0xC8);
    case State::New: break;
    }
    return QColor(0xFF, 0xFF, 0xFF);
}

QColor WordWallPage::Ink(WordStateRule::State) { return QColor(0x12, 0x30, 0x6E); }

QString WordWallPage::TimeText(int medianMs)
{
    if (medianMs < 0)
        return QString();
    return QString::number(medianMs / 1000.0, 'f', 1) + QStringLiteral(" s");
}

void WordWallPage::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_tiles.size(); ++i) {
        const Tile& tile = m_tiles[i];
        const QRectF r = TileRect(i);
        const qreal radius = r.height() * 0.22;
        // A soft shadow, the card, and a rim a shade darker.
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0x12, 0x30, 0x6E, 40));
        painter->drawRoundedRect(r.translated(0, r.height() * 0.05), radius, radius);
        const QColor fill = Fill(tile.state);
        painter->setBrush(fill);
        painter->setPen(QPen(fill.darker(118), std::max(1.0, r.height() * 0.035)));
        painter->drawRoundedRect(r, radius, radius);

        const QString time = TimeText(tile.medianMs);
        const qreal wordBand = time.isEmpty() ? r.height() : r.height() * 0.68;
        QFont wordFont = Fonts::Font(Fonts::QUIZ_WORD, r.height() * 0.42, true);
        // Long words shrink to fit their card.
        const qreal room = r.width() * 0.9;
        const qreal width = QFontMetricsF(wordFont).horizontalAdvance(tile.text);
        if (width > room)
            wordFont.setPixelSize(std::max(1, int(wordFont.pixelSize() * room / width)));
        painter->setFont(wordFont);
        painter->setPen(Ink(tile.state));
        painter->drawText(QRectF(r.left(), r.top(), r.width(), wordBand), Qt::AlignCenter, tile.text);
        if (!time.isEmpty()) {
            painter->setFont(Fonts::Font(QStringLiteral("Arial Rounded MT Bold"), std::max(11.0, r.height() * 0.22)));
            painter->setPen(QColor(0x12, 0x30, 0x6E, 190));
            painter->drawText(QRectF(r.left(), r.top() + wordBand * 0.86, r.width(), r.height() - wordBand * 0.86),
                              Qt::AlignHCenter | Qt::AlignTop, time);
        }
    }
}

void WordWallPage::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_swipe.Press(event->scenePos());
    event->accept();
}

void WordWallPage::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (const int direction = m_swipe.Release(event->scenePos())) {
        emit Swiped(direction);
        return;
    }
    const int index = TileAt(event->pos());
    if (index >= 0)
        emit TileTapped(m_tiles[index]);
}
