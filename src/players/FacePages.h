#pragma once
#include "data/ProfileStore.h"
#include "furniture/CarouselModel.h"
#include "platform/Node.h"
#include "platform/SwipeRecognizer.h"
#include "platform/Tween.h"
#include <QList>

class ArtButton;
class TextNode;

// The players' faces, large, each with its name under it, six to a page
// (two columns, three rows). More pages slide like the home carousel: its
// model (the page in view, one slide at a time), its arrow art, and a
// horizontal swipe anywhere on the pages. A tap on a face reports the player.
// The origin is the top-left corner of the area given to UpdateLayout.
class FacePages : public Node
{
    Q_OBJECT
public:
    static constexpr int PER_PAGE = 6;
    static constexpr int COLUMNS = 2;
    static constexpr double SLIDE_TIME = 0.5;

    explicit FacePages(const QList<ProfileStore::Profile>& players, QGraphicsItem* parent = nullptr);

    void UpdateLayout(qreal width, qreal height, qreal screenWidth);
    int PageCount() const { return m_model.PanelCount(); }
    CarouselModel& Model() { return m_model; }
    // The face tiles, in the players' order (a tile's data(0) is the player's id).
    const QList<Node*>& Tiles() const { return m_tiles; }
    ArtButton* BackArrow() const { return m_back; }
    ArtButton* ForwardArrow() const { return m_forward; }
    // Turns to the page at once (scene set-ups and tests).
    void ShowPage(int page);
    void StopTweens() { m_tweens.StopAll(); }

    QRectF boundingRect() const override { return QRectF(0, 0, m_width, m_height); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

signals:
    void Chosen(int profileId);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    struct Tile
    {
        Node* node = nullptr;
        Node* face = nullptr;
        TextNode* name = nullptr;
    };
    Tile MakeTile(const ProfileStore::Profile& player);
    void PlacePages(qreal offset);
    void OnSlideStarted(int from, int to, int direction);
    Node* TileAt(QPointF scenePos) const;

    CarouselModel m_model;
    QList<Node*> m_pages;
    QList<Node*> m_tiles;
    QList<Tile> m_parts;
    Node* m_strip = nullptr;
    ArtButton* m_back = nullptr;
    ArtButton* m_forward = nullptr;
    SwipeRecognizer m_swipe;
    TweenTracker m_tweens;
    Node* m_pressedTile = nullptr;
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_pageWidth = 0;
};
