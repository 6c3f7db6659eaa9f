/*
 * Lays the players' tiles out on pages that hang from one strip, and turns pages by sliding that
 * strip. Arrows and swipes only ask the model for a slide; its SlideStarted signal sets up the two
 * pages and starts the tween, whose end puts the pages back at rest and tells the model. A press
 * remembers the tile under it, and the release decides between a swipe and a tap. Sizes are zero
 * until UpdateLayout has run, and it must run again when the area changes.
 */
#include "players/FacePages.h"
#include "furniture/Carousel.h"
#include "furniture/ProfileFace.h"
#include "platform/ArtButton.h"
#include "platform/TextNode.h"
#include <QGraphicsSceneMouseEvent>
#include <cmath>

namespace {
constexpr quint32 NAME_COLOR = 0x12306E;
}

// The page count is rounded up and is at least 1: 13 players give (13 + 5) / 6 = 3 pages, and no
// players still give one empty page.
FacePages::FacePages(const QList<ProfileStore::Profile>& players, QGraphicsItem* parent)
    : Node(parent), m_model(0, this, std::max<int>(1, int((players.size() + PER_PAGE - 1) / PER_PAGE)))
{
    setAcceptedMouseButtons(Qt::LeftButton);
    m_strip = new Node(this);
    for (int p = 0; p < m_model.PanelCount(); ++p)
        m_pages.append(new Node(m_strip));
    for (int i = 0; i < players.size(); ++i) {
        const Tile tile = MakeTile(players[i]);
        m_pages[i / PER_PAGE]->AddChild(tile.node);
        m_tiles.append(tile.node);
        m_parts.append(tile);
    }
    // With a single page both arrows stay null, which is why the layout code checks them.
    if (m_model.PanelCount() > 1) {
        m_back = new ArtButton(Carousel::ARROW_ART);
        m_forward = new ArtButton(Carousel::ARROW_ART);
        m_back->setRotation(180);
        AddChild(m_back);
        AddChild(m_forward);
        connect(m_back, &ArtButton::Released, this, [this] { m_model.RequestSlide(CarouselModel::BACK); });
        connect(m_forward, &ArtButton::Released, this, [this] { m_model.RequestSlide(CarouselModel::FORWARD); });
    }
    connect(&m_model, &CarouselModel::SlideStarted, this, &FacePages::OnSlideStarted);
}

// The tile comes back without a parent; the constructor hangs it on its page. The id stored under
// data(0) is what Chosen later reports.
FacePages::Tile FacePages::MakeTile(const ProfileStore::Profile& player)
{
    Tile tile;
    tile.node = new Node;
    tile.node->setData(0, player.id);
    tile.face = ProfileFace::Create(player.picture);
    // Without a face the tile shows only the name, and the layout skips the face.
    if (tile.face)
        tile.node->AddChild(tile.face);
    auto* name = new TextNode(tile.node);
    tile.name = name;
    TextFormat format;
    format.font = QStringLiteral("Arial Rounded MT Bold");
    format.bold = true;
    format.color = NAME_COLOR;
    format.align = TextFormat::Align::Center;
    name->SetDefaultTextFormat(format);
    name->SetText(player.name);
    return tile;
}

void FacePages::UpdateLayout(qreal width, qreal height, qreal screenWidth)
{
    m_width = width;
    m_height = height;
    const qreal arrowColumn = m_model.PanelCount() > 1 ? screenWidth * 0.1 : 0;
    // A column is taken off on both sides: with width 300 and screenWidth 320, two columns of 32
    // leave 236 for the faces.
    m_pageWidth = width - 2 * arrowColumn;
    const int rows = PER_PAGE / COLUMNS;
    const qreal cellW = m_pageWidth / COLUMNS;
    const qreal cellH = height / rows;
    // The face fills most of its cell, the name sits under it.
    const qreal nameSize = std::max<qreal>(13, screenWidth * 0.05);
    // The tighter of width and height decides. With cells of 118 by 120 and a name size of 16, it
    // is min(99.12, 120 - 25.6) = 94.4.
    const qreal faceSize = std::min(cellW * 0.84, cellH - nameSize * 1.6);
    for (int i = 0; i < m_parts.size(); ++i) {
        const Tile& tile = m_parts[i];
        const int slot = i % PER_PAGE;
        // The tile's origin is the centre of its face. Slot 3 falls in column 1, row 1, so x is
        // 1.5 cells past the arrow column.
        tile.node->setPos(arrowColumn + cellW * (slot % COLUMNS + 0.5),
                          cellH * (slot / COLUMNS) + faceSize / 2 + cellH * 0.02);
        if (Node* face = tile.face) {
            // Set back to 1 first, so that a scale left by an earlier layout cannot enter the
            // measurement.
            face->SetScale(1);
            face->SetScale(faceSize / std::max<qreal>(1, face->DisplayedWidth()));
        }
        if (TextNode* name = tile.name) {
            TextFormat format = name->GetDefaultTextFormat();
            format.size = nameSize;
            name->SetDefaultTextFormat(format);
            name->SetTextFormat(format);
            name->SetFieldSize(cellW * 0.96, nameSize * 1.5);
            // Starting 0.48 of a cell to the left centres a field that is 0.96 of a cell wide.
            name->setPos(-cellW * 0.48, faceSize / 2 + nameSize * 0.1);
        }
    }
    for (Node* arrow : {static_cast<Node*>(m_back), static_cast<Node*>(m_forward)}) {
        if (!arrow)
            continue;
        arrow->SetScale(1);
        arrow->SetScale(std::max<qreal>(44 * screenWidth / 320, height * 0.3) / std::max<qreal>(1, arrow->DisplayedHeight()));
    }
    // Narrow by design, like the home carousel's; the touch area reaches a finger's width.
    for (ArtButton* arrow : {m_back, m_forward})
        if (arrow)
            arrow->SetTouchMargin(std::max<qreal>(0, (48 * screenWidth / 320 - arrow->DisplayedWidth()) / 2)
                                  / arrow->GetScale());
    if (m_back)
        m_back->setPos(arrowColumn / 2, height / 2);
    if (m_forward)
        m_forward->setPos(width - arrowColumn / 2, height / 2);
    PlacePages(0);
}

void FacePages::PlacePages(qreal offset)
{
    // The page in view at 0, the others beside it, off screen.
    for (int p = 0; p < m_pages.size(); ++p) {
        // With page 1 in view and a width of 320, pages 0, 1 and 2 sit at -320, 0 and 320.
        m_pages[p]->setPos((p - m_model.CurrentIndex()) * m_width + offset, 0);
        m_pages[p]->setVisible(p == m_model.CurrentIndex());
    }
}

void FacePages::ShowPage(int page)
{
    m_tweens.StopAll();
    m_model.SetCurrentIndex(page);
    m_strip->setX(0);
    PlacePages(0);
    // A slide cut short still has to be finished in the model; otherwise IsMoving would stay true
    // and taps would go on being ignored.
    if (m_model.IsMoving())
        m_model.FinishSlide();
}

void FacePages::OnSlideStarted(int from, int to, int direction)
{
    // The new page comes in from the side of the direction, the old one leaves.
    m_tweens.StopAll();
    for (int p = 0; p < m_pages.size(); ++p)
        m_pages[p]->setVisible(p == from || p == to);
    m_strip->setX(0);
    m_pages[from]->setX(0);
    // Placed by direction and not by page number, so the two pages need not be neighbours. With
    // direction 1 and a width of 320 the new page waits at 320 while the strip travels to -320.
    m_pages[to]->setX(direction * m_width);
    m_tweens.Track(Tween::To(m_strip, "x", -direction * m_width, SLIDE_TIME, Carousel::PANELS_TWEEN_EASE, 0, [this] {
        // The strip goes back to 0 in the same step as the new page does, so nothing jumps on
        // screen. PlacePages reads the current index before FinishSlide is called, so the model
        // must already hold the new page here.
        m_strip->setX(0);
        PlacePages(0);
        m_model.FinishSlide();
    }));
}

Node* FacePages::TileAt(QPointF scenePos) const
{
    for (Node* tile : m_tiles) {
        if (!tile->isVisible() || !tile->parentItem()->isVisible())
            continue;
        // The area spans the face and the name, so a tap on the name counts too.
        const QRectF area = tile->mapRectToScene(tile->childrenBoundingRect());
        if (area.contains(scenePos))
            return tile;
    }
    return nullptr;
}

void FacePages::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_swipe.Press(event->scenePos());
    // A press during a slide remembers no tile, so its release can only be a swipe.
    m_pressedTile = m_model.IsMoving() ? nullptr : TileAt(event->scenePos());
    // Accepting the press makes this item receive the release as well, wherever the finger is
    // lifted.
    event->accept();
}

void FacePages::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const int swipe = m_swipe.Release(event->scenePos());
    // Tested before the tap, so a drag that starts and ends on one large face turns the page and
    // does not choose the player.
    if (swipe != 0) {
        m_pressedTile = nullptr;
        m_model.Swipe(swipe);
        return;
    }
    // A tap counts when the finger is lifted on the face it went down on.
    Node* tile = std::exchange(m_pressedTile, nullptr);
    // The model is asked again because a slide may have begun since the press. The remembered tile
    // is already cleared, so a slot handling Chosen finds no press pending.
    if (tile && !m_model.IsMoving() && TileAt(event->scenePos()) == tile)
        emit Chosen(tile->data(0).toInt());
}
