#pragma once
#include "data/PracticeQueries.h"
#include "platform/Node.h"
#include "platform/SwipeRecognizer.h"
#include <QHash>
#include <QImage>
#include <QList>

// One page of the word wall: the tiles drawn in one go (a rounded card per
// word in its state's colour, the word in the readers' face and the child's
// median time under it). A tap on a tile reports it; a sideways swipe turns
// the page.
class WordWallPage : public Node
{
    Q_OBJECT
public:
    using Tile = PracticeQueries::WordTile;

    WordWallPage(QSizeF size, int columns, int rows, QGraphicsItem* parent = nullptr);

    void SetTiles(const QList<Tile>& tiles);
    // The tile's rectangle in this node, by its place on the page.
    QRectF TileRect(int index) const;
    // The place of the tile under a point, or -1.
    int TileAt(QPointF pos) const;
    const QList<Tile>& Tiles() const { return m_tiles; }

    // The colour of a state's text (its fill is WordStateFill).
    static QColor Ink(WordStateRule::State state);
    // "1.2 s", or "" without a time.
    static QString TimeText(int medianMs);

    QRectF boundingRect() const override { return QRectF(QPointF(), m_size); }
    QRectF ContentRect() const override { return boundingRect(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void TileTapped(const PracticeQueries::WordTile& tile);
    // -1: towards the next page, +1: towards the previous one.
    void Swiped(int direction);
    // Once, right after the frame that first showed the page.
    void FirstPainted();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // A tile's card in the state's colours (shadow, rim, face), `scale`
    // device pixels to a unit.
    static QImage Card(WordStateRule::State state, QSizeF size, qreal scale);

    QSizeF m_size;
    int m_columns;
    int m_rows;
    QList<Tile> m_tiles;
    SwipeRecognizer m_swipe;
    QHash<int, QImage> m_cards;  // by state, for m_cardSize at m_cardScale
    QSizeF m_cardSize;
    qreal m_cardScale = 0;
    bool m_bPainted = false;
};
