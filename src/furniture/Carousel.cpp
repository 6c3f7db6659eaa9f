#include "furniture/Carousel.h"
#include "ui/Layout.h"
#include "platform/ArtButton.h"
#include "platform/ArtLibrary.h"
#include "furniture/CarouselPanel.h"
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>

Carousel::Carousel(int currentPanelIndex, std::function<void(int)> onIndexChanged, QGraphicsItem* parent)
    : Node(parent), m_model(currentPanelIndex)
{
    if (onIndexChanged)
        connect(&m_model, &CarouselModel::CurrentIndexChanged, this, std::move(onIndexChanged));
    connect(&m_model, &CarouselModel::SlideStarted, this, &Carousel::OnSlideStarted);

    m_panelsArray = {new CarouselPanel(QStringLiteral("standard"), QStringLiteral("CarouselPanel_1_bkg"), this),
                     new CarouselPanel(QStringLiteral("extended"), QStringLiteral("CarouselPanel_2_bkg"), this)};
    m_movingPanelParent = new Node(this);
    m_leftButton = new ArtButton(ARROW_ART, QString(), ArtButton::DEFAULT_PRESS_SCALE, this);
    m_rightButton = new ArtButton(ARROW_ART, QString(), ArtButton::DEFAULT_PRESS_SCALE, this);
    m_leftButton->setRotation(180);
    connect(m_rightButton, &ArtButton::Clicked, this, [this] { MovePanels(CarouselModel::FORWARD); });
    connect(m_leftButton, &ArtButton::Clicked, this, [this] { MovePanels(CarouselModel::BACK); });

    // Presses anywhere on the carousel, its panels and buttons included, are
    // watched for horizontal swipes.
    setFlag(ItemHasNoContents, false);
    setAcceptedMouseButtons(Qt::LeftButton);
    setFiltersChildEvents(true);
}

CarouselPanel* Carousel::GetPanel(int n) const
{
    return n >= 1 && n <= m_panelsArray.size() ? m_panelsArray[n - 1] : nullptr;
}

QRectF Carousel::boundingRect() const { return QRectF(0, 0, m_width, m_height); }

void Carousel::UpdateLayout(qreal width, qreal height, qreal screenWidth)
{
    prepareGeometryChange();
    m_tweens.StopAll();
    if (m_model.IsMoving())
        OnSlideArrived();
    m_width = width;
    m_height = height;
    m_innerHeight = height * 0.9;
    m_sideColumn = screenWidth / 10;
    m_swipe.SetMinDistance(std::max<qreal>(24, width / 12));
    const qreal panelWidth = width - 2 * m_sideColumn;

    delete m_bkg;
    m_bkg = ArtLibrary::Create(BKG_ART);
    if (m_bkg) {
        m_bkg->SetDisplayedWidth(width);
        m_bkg->SetDisplayedHeight(height);
        m_bkg->setPos(width / 2, height / 2);
        AddChild(m_bkg);
        m_bkg->stackBefore(m_movingPanelParent);  // the sliding layer lies on top of it
    }
    for (CarouselPanel* panel : m_panelsArray)
        panel->UpdateLayout(panelWidth, height, Layout::READABLE_TEXT_PX * screenWidth / 320);
    LayoutArrows();
    PositionAllPanels(m_model.CurrentIndex(), CarouselModel::FORWARD);
}

void Carousel::LayoutArrows()
{
    const qreal arrowWidth = m_sideColumn * 0.8;
    const qreal y = m_height / 2;
    struct Rest { ArtButton* arrow; qreal rest; qreal start; };
    const Rest rests[] = {
        {m_leftButton, m_sideColumn / 2, m_sideColumn / 2 + 2 * m_sideColumn},
        {m_rightButton, m_width - m_sideColumn / 2, m_width - m_sideColumn / 2 - 2 * m_sideColumn},
    };
    for (const Rest& r : rests) {
        r.arrow->SetScale(1);
        r.arrow->SetDisplayedWidth(arrowWidth);
        r.arrow->SetDisplayedHeight(m_innerHeight);
        // The drawn arrow is narrow; its touch area takes the whole side column and a little more.
        r.arrow->SetTouchMargin((m_sideColumn * 0.1 + 6) / std::max<qreal>(r.arrow->GetScaleX(), 0.01));
        r.arrow->setPos(r.start, y);
        Node::BringToFront(r.arrow);
        m_tweens.Track(Tween::To(r.arrow, "x", r.rest, ARROWS_TWEEN_TIME, ARROWS_TWEEN_EASE));
    }
}

void Carousel::PositionPanel(CarouselPanel* panel, int offset)
{
    panel->setPos(m_width / 2 + offset * m_width, m_height / 2);
}

void Carousel::PositionAllPanels(int index, int side)
{
    m_model.SetCurrentIndex(index);
    for (int i = 0; i < m_panelsArray.size(); ++i) {
        CarouselPanel* panel = m_panelsArray[i];
        AddChild(panel);  // back into the carousel, above everything in it
        PositionPanel(panel, i == index ? 0 : side);
    }
}

void Carousel::MovePanels(int direction) { m_model.RequestSlide(direction); }

void Carousel::OnSlideStarted(int fromIndex, int toIndex, int direction)
{
    // The model already made the other panel current; the panels are set out
    // from the one that was in view.
    for (int i = 0; i < m_panelsArray.size(); ++i) {
        AddChild(m_panelsArray[i]);
        PositionPanel(m_panelsArray[i], i == fromIndex ? 0 : direction);
    }
    m_movingPanelParent->setPos(0, 0);
    for (CarouselPanel* panel : m_panelsArray) {
        m_movingPanelParent->AddChild(panel);
        panel->setVisible(true);
    }
    Node::BringToFront(m_leftButton);
    Node::BringToFront(m_rightButton);
    Q_UNUSED(toIndex);
    m_tweens.Track(Tween::To(m_movingPanelParent, "x", -direction * m_width, PANELS_TWEEN_TIME,
                             PANELS_TWEEN_EASE, 0, [this] { OnSlideArrived(); }));
}

void Carousel::OnSlideArrived()
{
    const int current = m_model.CurrentIndex();
    for (int i = 0; i < m_panelsArray.size(); ++i) {
        CarouselPanel* panel = m_panelsArray[i];
        AddChild(panel);
        if (i == current) {
            PositionPanel(panel, 0);
            panel->setVisible(true);
        } else {
            panel->setVisible(false);
        }
    }
    m_movingPanelParent->setPos(0, 0);
    m_model.FinishSlide();
}

bool Carousel::EndGesture(QPointF scenePos)
{
    const int direction = m_swipe.Release(scenePos);
    if (direction == 0)
        return false;
    m_model.Swipe(direction);  // ignored during a slide
    return true;
}

bool Carousel::sceneEventFilter(QGraphicsItem*, QEvent* event)
{
    // Every event of the panels' children passes here; only mouse events are
    // mouse events, so each case casts for itself.
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress: {
        const auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            m_swipe.Press(mouse->scenePos());
        break;
    }
    case QEvent::GraphicsSceneMouseMove: {
        // Once the finger clearly swipes, the carousel takes the gesture over
        // and the button under it lets its press go.
        const auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
        if (m_swipe.DirectionAt(mouse->scenePos()) != 0)
            grabMouse();
        break;
    }
    case QEvent::GraphicsSceneMouseRelease: {
        const auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
        if (m_swipe.DirectionAt(mouse->scenePos()) != 0) {
            if (QGraphicsItem* grabber = scene() ? scene()->mouseGrabberItem() : nullptr)
                grabber->ungrabMouse();
            EndGesture(mouse->scenePos());
            return true;  // a swipe is no press on the button
        }
        m_swipe.Cancel();
        break;
    }
    default:
        break;
    }
    return false;
}

void Carousel::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (!m_swipe.IsTracking())
        m_swipe.Press(event->scenePos());
}

void Carousel::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // A swipe that began on a button took the mouse over explicitly: let it
    // go, or the next tap would reach the carousel instead of a button.
    if (scene() && scene()->mouseGrabberItem() == this)
        ungrabMouse();
    if (!EndGesture(event->scenePos()))
        m_swipe.Cancel();
}
