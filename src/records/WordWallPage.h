#pragma once
#include "data/PracticeQueries.h"
#include "platform/Node.h"
#include "platform/SwipeRecognizer.h"
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <optional>

// One page of the word wall: the tiles drawn in one go (a rounded card per
// word in its state's colour, the word in the readers' face and the child's
// median time under it). A tap on a tile reports it; a sideways swipe turns
// the page.
class WordWallPage : public Node
{
    Q_OBJECT
public:
    using Tile = PracticeQueries::WordTile;

    // The page's size and its tiles' places.
    struct Grid
    {
        QSizeF size;
        int columns = 1;
        int rows = 1;
        QRectF TileRect(int index) const;
    };

    WordWallPage(QSizeF size, int columns, int rows, QGraphicsItem* parent = nullptr);

    void SetTiles(const QList<Tile>& tiles);
    // A page drawn ahead: its image at `scale` device pixels to a unit, for
    // a page whose top left falls `origin` past a whole device pixel.
    struct Drawn
    {
        QImage image;
        qreal scale = 0;
        QPointF origin;
    };
    // The tiles drawn as this page draws them, for the page's top left at
    // device position `origin`; any thread may draw one.
    static Drawn Picture(const QList<Tile>& tiles, const Grid& grid, qreal scale, QPointF origin);
    // With the page drawn ahead: shown in place of drawing it (waited for
    // at the first paint) when it was drawn for the scale and place the page
    // is painted at; drawn in place otherwise.
    void SetTiles(const QList<Tile>& tiles, QFuture<Drawn> picture);
    Grid GetGrid() const { return {m_size, m_columns, m_rows}; }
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
    // The tiles on `painter`; `cards` keeps the cards drawn for them.
    static void Draw(QPainter* painter, const QList<Tile>& tiles, const Grid& grid, qreal scale,
                     QHash<int, QImage>& cards);

    QSizeF m_size;
    int m_columns;
    int m_rows;
    QList<Tile> m_tiles;
    std::optional<QFuture<Drawn>> m_picture;  // the page drawn ahead, or none
    SwipeRecognizer m_swipe;
    QHash<int, QImage> m_cards;  // by state, for m_cardSize at m_cardScale
    QSizeF m_cardSize;
    qreal m_cardScale = 0;
    bool m_bPainted = false;
};
