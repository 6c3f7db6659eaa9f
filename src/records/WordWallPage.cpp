#include "records/WordWallPage.h"
#include "platform/Fonts.h"
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>
#include <cmath>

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

namespace {
// A tile's card at a size: a soft shadow, the card, and a rim a shade darker,
// with the card's rectangle at `card`.
void DrawCard(QPainter* painter, const QRectF& card, const QColor& fill)
{
    const qreal radius = card.height() * 0.22;
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0x12, 0x30, 0x6E, 40));
    painter->drawRoundedRect(card.translated(0, card.height() * 0.05), radius, radius);
    painter->setBrush(fill);
    painter->setPen(QPen(fill.darker(118), std::max(1.0, card.height() * 0.035)));
    painter->drawRoundedRect(card, radius, radius);
}

// The margin around a card in its picture: half its rim and a pixel.
qreal CardMargin(QSizeF card) { return std::max(1.0, card.height() * 0.035) / 2 + 1; }

struct CardKey
{
    QRgb fill;
    int width, height, scale;  // in 64ths of a unit; the scale in thousandths
    bool operator==(const CardKey&) const = default;
};
size_t qHash(const CardKey& k, size_t seed = 0) { return qHashMulti(seed, k.fill, k.width, k.height, k.scale); }

// Every tile of a state at a size looks alike: its card is drawn once, at
// the device's scale, and shared by every page that shows such tiles.
const QPixmap& CardPicture(const QColor& fill, QSizeF card, qreal scale)
{
    static QHash<CardKey, QPixmap> pictures;
    const CardKey key{fill.rgba(), qRound(card.width() * 64), qRound(card.height() * 64), qRound(scale * 1000)};
    auto it = pictures.find(key);
    if (it != pictures.end())
        return *it;
    if (pictures.size() >= 64)  // sizes of windows gone by
        pictures.clear();
    const qreal m = CardMargin(card);
    const QSizeF extent(card.width() + 2 * m, card.height() * 1.05 + 2 * m);
    QPixmap picture(QSize(int(std::ceil(extent.width() * scale)), int(std::ceil(extent.height() * scale))));
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    DrawCard(&p, QRectF(QPointF(m, m), card), fill);
    p.end();
    return *pictures.insert(key, picture);
}
}  // namespace

void WordWallPage::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_bPainted) {
        m_bPainted = true;
        // Queued: it runs once this frame is out.
        QTimer::singleShot(0, this, &WordWallPage::FirstPainted);
    }
    if (m_tiles.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // The cards come from their shared pictures when the view draws this
    // node upright and evenly scaled (always, but for an odd transform).
    const QTransform device = painter->deviceTransform();
    const bool upright = device.type() <= QTransform::TxScale && device.m11() == device.m22() && device.m11() > 0;
    const qreal scale = device.m11();
    // Every tile has the size of the first; its faces are made once a frame.
    const QSizeF card = TileRect(0).size();
    const QFont wordBase = Fonts::Font(Fonts::QUIZ_WORD, card.height() * 0.42, true);
    const QFontMetricsF wordMetrics(wordBase);
    const QFont timeFont = Fonts::Font(QStringLiteral("Arial Rounded MT Bold"), std::max(11.0, card.height() * 0.22));
    const QColor timeInk(0x12, 0x30, 0x6E, 190);
    const qreal margin = CardMargin(card);
    for (int i = 0; i < m_tiles.size(); ++i) {
        const Tile& tile = m_tiles[i];
        const QRectF r = TileRect(i);
        const QColor fill = Fill(tile.state);
        if (upright) {
            // On whole device pixels, so the picture is copied as drawn.
            const QPointF at = device.map(r.topLeft() - QPointF(margin, margin));
            const QPointF snapped(std::round(at.x()), std::round(at.y()));
            painter->drawPixmap(device.inverted().map(snapped), CardPicture(fill, card, scale));
        } else {
            DrawCard(painter, r, fill);
        }

        const QString time = TimeText(tile.medianMs);
        const qreal wordBand = time.isEmpty() ? r.height() : r.height() * 0.68;
        // Long words shrink to fit their card: to a whole pixel size, drawn
        // in the one face scaled down, so that no other size of the face has
        // to be loaded.
        const QRectF band(r.left(), r.top(), r.width(), wordBand);
        const qreal room = r.width() * 0.9;
        const qreal width = wordMetrics.horizontalAdvance(tile.text);
        painter->setFont(wordBase);
        painter->setPen(Ink(tile.state));
        if (width > room) {
            const qreal k = std::max(1, int(wordBase.pixelSize() * room / width)) / qreal(wordBase.pixelSize());
            painter->save();
            painter->translate(band.center());
            painter->scale(k, k);
            painter->drawText(QRectF(-band.width() / 2 / k, -band.height() / 2 / k, band.width() / k, band.height() / k),
                              Qt::AlignCenter, tile.text);
            painter->restore();
        } else {
            painter->drawText(band, Qt::AlignCenter, tile.text);
        }
        if (!time.isEmpty()) {
            painter->setFont(timeFont);
            painter->setPen(timeInk);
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
