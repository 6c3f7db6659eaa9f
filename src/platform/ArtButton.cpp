/*
 * Keeps four child copies of one piece of art and turns press, move, release and hover events into
 * a choice of which copy is visible. m_pressed and m_hovered hold the interaction, and Show only
 * flips visibility to match them. The clickable area, bounding rectangle and shape all come from
 * HitRect, which measures the hidden hit copy plus the touch margin. Build replaces all four
 * copies, so node and label pointers taken earlier do not survive SetArt.
 */
#include "platform/ArtButton.h"
#include <algorithm>
#include <cmath>
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/TextNode.h"
#include <QGraphicsSceneMouseEvent>

ArtButton::ArtButton(const QString& artName, const QString& label, qreal pressScale, QGraphicsItem* parent)
    : Node(parent), m_artName(artName), m_label(label), m_pressScale(pressScale)
{
    setFlag(ItemHasNoContents, false);  // hit-tested for presses; draws nothing itself
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    Build();
}

void ArtButton::SetArt(const QString& artName)
{
    m_artName = artName;
    Build();
}

Node* ArtButton::MakeState(const QStringList& frames)
{
    Node* node = ArtLibrary::Create(m_artName);
    if (!node)
        node = new Node;
    // The first label the art knows wins, since GoToFrame leaves the frame alone when it fails:
    // art with only "pressed" misses "down", then moves to "pressed". An empty list keeps the
    // initial frame.
    if (auto* clip = qobject_cast<ArtClip*>(node)) {
        for (const QString& frame : frames)
            if (clip->GoToFrame(frame))
                break;
    }
    AddChild(node);
    return node;
}

void ArtButton::Build()
{
    prepareGeometryChange();
    for (Node* state : {m_up, m_over, m_down, m_hit})
        delete state;
    m_up = MakeState({});
    m_over = MakeState({"over"});
    m_down = MakeState({"down", "pressed"});
    m_down->SetScale(m_pressScale);
    m_hit = MakeState({});
    m_hit->setVisible(false);
    SetText(m_label);
    // Chosen from the flags, so a rebuild in the middle of a press still shows the down look.
    Show(m_pressed ? State::Down : (m_hovered ? State::Over : State::Up));
}

void ArtButton::SetText(const QString& label)
{
    m_label = label;
    for (State s : {State::Up, State::Over, State::Down})
        if (TextNode* field = LabelField(s))
            field->SetText(label);
}

TextNode* ArtButton::LabelField(State state) const
{
    Node* node = state == State::Up ? m_up : (state == State::Over ? m_over : m_down);
    auto* clip = qobject_cast<ArtClip*>(node);
    // HasField is asked first because TextField logs a message for a missing field.
    return clip && clip->HasField("m_text") ? clip->TextField("m_text") : nullptr;
}

void ArtButton::SetButtonEnabled(bool enabled)
{
    setEnabled(enabled);
    if (!enabled) {
        // With the press forgotten, a later release returns early and emits nothing.
        m_pressed = false;
        m_hovered = false;
        Show(State::Up);
    }
}

void ArtButton::SetTouchMargin(qreal margin)
{
    prepareGeometryChange();
    m_touchMargin = margin;
}

void ArtButton::SetMinimumTouchSize(qreal side)
{
    const qreal scale = std::max<qreal>(std::min(std::abs(GetScaleX()), std::abs(GetScaleY())), 1e-6);
    // The margin must be zero here so that HitRect measures the bare art. For 30 x 50 art at scale
    // 0.5 and side 40, the shortest side is 15, so 12.5 is missing at each edge, which is 25 in
    // button units: (30 + 50) * 0.5 = 40.
    SetTouchMargin(0);
    const QRectF hit = HitRect();
    const qreal shortest = std::min(hit.width(), hit.height()) * scale;
    SetTouchMargin(std::max<qreal>(0, (side - shortest) / 2) / scale);
}

QRectF ArtButton::HitRect() const
{
    if (!m_hit)
        return {};
    const QRectF r = m_hit->mapRectToParent(m_hit->UnscaledBounds());
    return r.adjusted(-m_touchMargin, -m_touchMargin, m_touchMargin, m_touchMargin);
}

QRectF ArtButton::UnscaledBounds() const { return m_up ? m_up->mapRectToParent(m_up->UnscaledBounds()) : QRectF(); }

QRectF ArtButton::boundingRect() const { return HitRect(); }

QPainterPath ArtButton::shape() const
{
    QPainterPath path;
    path.addRect(HitRect());
    return path;
}

void ArtButton::Show(State state)
{
    m_state = state;
    m_up->setVisible(state == State::Up);
    m_over->setVisible(state == State::Over);
    m_down->setVisible(state == State::Down);
}

bool ArtButton::Activate()
{
    if (!isEnabled() || !isVisible() || m_pressed)
        return false;
    emit Pressed();
    emit Released();
    emit Clicked();
    return true;
}

void ArtButton::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    Show(State::Down);
    emit Pressed();
}

void ArtButton::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Leaving the area does not end the press; moving back in shows the down state again.
    if (m_pressed)
        Show(HitRect().contains(event->pos()) ? State::Down : State::Up);
}

void ArtButton::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    // Cleared before any signal goes out, so a slot sees the button at rest and may call Activate.
    m_pressed = false;
    const bool inside = HitRect().contains(event->pos());
    // A finger leaves no hover behind; a mouse still over the button does.
    const bool mouse = event->source() == Qt::MouseEventNotSynthesized;
    m_hovered = inside && mouse && m_hovered;
    Show(m_hovered ? State::Over : State::Up);
    if (inside) {
        emit Released();
        emit Clicked();
    } else {
        emit ReleasedOutside();
    }
}

void ArtButton::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    m_hovered = true;
    // During a press the hover is only recorded; the release decides whether to show it.
    if (!m_pressed)
        Show(State::Over);
}

void ArtButton::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    m_hovered = false;
    if (!m_pressed)
        Show(State::Up);
}

bool ArtButton::sceneEvent(QEvent* event)
{
    // Losing the mouse grab mid-press (a dialog took it) cancels the press.
    if (event->type() == QEvent::UngrabMouse && m_pressed) {
        // No release signal follows a cancelled press. After an ordinary release m_pressed is
        // already false, so the ungrab changes nothing.
        m_pressed = false;
        Show(State::Up);
    }
    return Node::sceneEvent(event);
}
