/*
 * Paints one page of word tiles and turns mouse presses into taps or swipes. Draw does the
 * painting on both paths: Picture runs it into an image ahead of time, and paint() runs it
 * directly when no image fits the place and scale. It gets its tiles, grid and card cache as
 * arguments, so it touches no state of the page. Grid::TileRect places the tiles for drawing and
 * for hit tests alike, so a tap finds the tile that is seen there.
 */
#include "records/WordWallPage.h"
#include "furniture/WordStateColours.h"
#include "platform/Fonts.h"
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>
#include <cmath>

WordWallPage::WordWallPage(QSizeF size, int columns, int rows, QGraphicsItem* parent)
    : Node(parent), m_size(size), m_columns(std::max(1, columns)), m_rows(std::max(1, rows)),
      m_swipe(size.width() / 10)
{
    // Qt does not call paint() on an item that has this flag set.
    setFlag(ItemHasNoContents, false);
    setAcceptedMouseButtons(Qt::LeftButton);
}

void WordWallPage::SetTiles(const QList<Tile>& tiles)
{
    m_tiles = tiles;
    // The picture shows the old words, so it goes with them. The cards hold no words and stay.
    m_picture.reset();
    update();
}

QRectF WordWallPage::Grid::TileRect(int index) const
{
    const int c = std::max(1, columns), r = std::max(1, rows);
    const qreal w = size.width() / c;
    const qreal h = size.height() / r;
    const qreal gap = std::max(3.0, w * 0.04);
    // Places fill row by row, with half the gap on each side of a tile. On a 320 by 240 page of 4
    // columns and 5 rows a place is 80 by 48 and the gap 3.2, so index 5 sits at (81.6, 49.6) and
    // measures 76.8 by 44.8.
    return QRectF((index % c) * w + gap / 2, (index / c) * h + gap / 2, w - gap, h - gap);
}

QRectF WordWallPage::TileRect(int index) const { return Grid{m_size, m_columns, m_rows}.TileRect(index); }

int WordWallPage::TileAt(QPointF pos) const
{
    // Only places that hold a tile are tried, so the gaps and the blank end of a short page give
    // -1.
    for (int i = 0; i < m_tiles.size(); ++i)
        if (TileRect(i).contains(pos))
            return i;
    return -1;
}

QImage WordWallPage::Card(WordStateRule::State state, QSizeF size, qreal scale)
{
    const qreal radius = size.height() * 0.22;
    const qreal rim = std::max(1.0, size.height() * 0.035);
    const QRectF r(QPointF(), size);
    // The shadow reaches 5% below the card, hence the extra height, and one more pixel covers the
    // rounding: 80 by 50 at scale 2 makes 161 by 107 pixels.
    QImage image((QSizeF(size.width(), size.height() * 1.06) * scale).toSize() + QSize(1, 1),
                 QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that all the drawing below is in tile units.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A soft shadow, the rim a shade darker, and the card inside it.
    painter.setBrush(QColor(0x12, 0x30, 0x6E, 40));
    painter.drawRoundedRect(r.translated(0, size.height() * 0.05), radius, radius);
    const QColor fill = WordStateFill(state);
    painter.setBrush(fill.darker(118));
    painter.drawRoundedRect(r, radius, radius);
    painter.setBrush(fill);
    // The radius shrinks by the rim's width, which keeps the rim even around the corners.
    painter.drawRoundedRect(r.adjusted(rim, rim, -rim, -rim), radius - rim, radius - rim);
    return image;
}

QColor WordWallPage::Ink(WordStateRule::State) { return QColor(0x12, 0x30, 0x6E); }

QString WordWallPage::TimeText(int medianMs)
{
    // Negative means no time; 0 is a time and reads "0.0 s".
    if (medianMs < 0)
        return QString();
    return QString::number(medianMs / 1000.0, 'f', 1) + QStringLiteral(" s");
}

namespace {
// The part of a device position past its whole pixel.
QPointF PastPixel(QPointF device) { return device - QPointF(std::floor(device.x()), std::floor(device.y())); }
}  // namespace

WordWallPage::Drawn WordWallPage::Picture(const QList<Tile>& tiles, const Grid& grid, qreal scale, QPointF origin)
{
    Drawn drawn;
    drawn.scale = scale;
    drawn.origin = PastPixel(origin);
    // The bottom row's shadows fall a little below the page.
    const QSizeF covered = grid.size + QSizeF(0, grid.TileRect(0).height() * 0.1);
    // The two spare pixels take up the rounding and the shift of less than a pixel made below.
    drawn.image = QImage((covered * scale).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    drawn.image.setDevicePixelRatio(scale);
    drawn.image.fill(Qt::transparent);
    QPainter painter(&drawn.image);
    // Drawn where the page's pixels fall, so that it shows as drawn in place.
    painter.translate(drawn.origin / scale);
    QHash<int, QImage> cards;
    Draw(&painter, tiles, grid, scale, cards);
    return drawn;
}

void WordWallPage::SetTiles(const QList<Tile>& tiles, QFuture<Drawn> picture)
{
    // This call clears m_picture, so the new one has to be stored after it.
    SetTiles(tiles);
    m_picture = std::move(picture);
}

void WordWallPage::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Ahead of the return for an empty page, so that a page without tiles reports its first paint
    // too.
    if (!m_bPainted) {
        m_bPainted = true;
        // Queued: it runs once this frame is out.
        QTimer::singleShot(0, this, &WordWallPage::FirstPainted);
    }
    if (m_tiles.isEmpty())
        return;
    const qreal scale = std::max(1.0, std::max(std::abs(painter->deviceTransform().m11()),
                                               std::abs(painter->deviceTransform().m22())));
    // The page drawn ahead on a worker, when it was for this scale (waited
    // for while it is drawn).
    if (m_picture) {
        const Drawn picture = m_picture->result();
        const QPointF past = PastPixel(painter->deviceTransform().map(QPointF()));
        // The image's pixels must fall exactly on the device's, or it would be resampled and blur.
        // The tolerance allows for rounding in the transform, and a rotated or sheared view is
        // turned down.
        if (!picture.image.isNull() && picture.scale == scale && std::abs(past.x() - picture.origin.x()) < 1e-3
            && std::abs(past.y() - picture.origin.y()) < 1e-3 && painter->deviceTransform().isAffine()
            && painter->deviceTransform().type() <= QTransform::TxScale) {
            // Takes back the shift that Picture drew with: for a page at device x 25.6 the image
            // starts at pixel 25 and its content 0.6 further in.
            painter->drawImage(-picture.origin / scale, picture.image);
            return;
        }
        // One mismatch drops the picture for good, so later paints neither wait for it nor test it
        // again.
        m_picture.reset();
    }
    // The cache is keyed by state alone, so a new size or scale has to empty it.
    if (m_cardSize != TileRect(0).size() || m_cardScale != scale) {
        m_cards.clear();
        m_cardSize = TileRect(0).size();
        m_cardScale = scale;
    }
    Draw(painter, m_tiles, {m_size, m_columns, m_rows}, scale, m_cards);
}

void WordWallPage::Draw(QPainter* painter, const QList<Tile>& tiles, const Grid& grid, qreal scale,
                        QHash<int, QImage>& cards)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // Every tile has the same size: the faces and their measures are made
    // once a page, and each text is placed on its baseline (no layout pass).
    const QRectF first = grid.TileRect(0);
    const QFont wordFont = Fonts::Font(Fonts::QUIZ_WORD, first.height() * 0.42, true);
    const QFontMetricsF wordMetrics(wordFont);
    const QFont timeFont = Fonts::Font(QStringLiteral("Arial Rounded MT Bold"), std::max(11.0, first.height() * 0.22));
    const QFontMetricsF timeMetrics(timeFont);
    const QColor timeInk(0x12, 0x30, 0x6E, 190);
    // The cards of a state are alike: each drawn once, at the device's scale.
    for (int i = 0; i < tiles.size(); ++i) {
        const WordStateRule::State state = tiles[i].state;
        auto card = cards.find(int(state));
        if (card == cards.end())
            card = cards.insert(int(state), Card(state, first.size(), scale));
        painter->drawImage(grid.TileRect(i).topLeft(), *card);
    }

    // Cards, words and times go in separate passes, so each font is set once a page.
    painter->setFont(wordFont);
    const qreal room = first.width() * 0.9;
    for (int i = 0; i < tiles.size(); ++i) {
        const Tile& tile = tiles[i];
        const QRectF r = grid.TileRect(i);
        const bool timed = tile.medianMs >= 0;
        const qreal wordBand = timed ? r.height() * 0.68 : r.height();
        // Long words shrink to fit their card: to a whole pixel size, drawn
        // in the one face scaled down, so that no other size of the face
        // has to be loaded.
        const qreal width = wordMetrics.horizontalAdvance(tile.text);
        painter->setPen(Ink(tile.state));
        if (width > room) {
            // Rounded down so that the word still fits: at 20 px a word 100 wide with room for 72
            // gets int(14.4) = 14, so k is 0.7 and it is drawn 70 wide. The floor of 1 keeps k
            // above zero.
            const qreal k = std::max(1, int(wordFont.pixelSize() * room / width)) / qreal(wordFont.pixelSize());
            painter->save();
            painter->translate(r.center().x(), r.top() + wordBand / 2);
            painter->scale(k, k);
            // The origin is now the middle of the word's band. With ascent 18 and descent 6 the
            // baseline goes 6 below it, which leaves 12 on either side.
            painter->drawText(QPointF(-width / 2, (wordMetrics.ascent() - wordMetrics.descent()) / 2), tile.text);
            painter->restore();
        } else {
            painter->drawText(QPointF(r.center().x() - width / 2,
                                      r.top() + (wordBand + wordMetrics.ascent() - wordMetrics.descent()) / 2),
                              tile.text);
        }
    }

    painter->setFont(timeFont);
    painter->setPen(timeInk);
    for (int i = 0; i < tiles.size(); ++i) {
        if (tiles[i].medianMs < 0)
            continue;
        const QRectF r = grid.TileRect(i);
        const QString time = TimeText(tiles[i].medianMs);
        // The time's line starts a little inside the word's band: on a card 50 high at 29.2, where
        // the band ends at 34. The ascent is added because drawText places the baseline.
        painter->drawText(QPointF(r.center().x() - timeMetrics.horizontalAdvance(time) / 2,
                                  r.top() + r.height() * 0.68 * 0.86 + timeMetrics.ascent()),
                          time);
    }
}

void WordWallPage::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_swipe.Press(event->scenePos());
    // Qt sends the release only to the item that accepted the press.
    event->accept();
}

void WordWallPage::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // A swipe returns here, so it does not also tap the tile it ends on. A tap counts for the tile
    // under the release, not the press.
    if (const int direction = m_swipe.Release(event->scenePos())) {
        emit Swiped(direction);
        return;
    }
    const int index = TileAt(event->pos());
    if (index >= 0)
        emit TileTapped(m_tiles[index]);
}
