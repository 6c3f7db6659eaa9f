/*
 * Shows the result of one question by switching the frame of a single picture and moving or
 * scaling it. SetScore picks the frame, while the shake, drop, hop and swell each set the state to
 * "jumping" and run tweens whose final callback sets it back to "ready". The state does not lock
 * anything: a new motion may start while another is still running. The shake and the drop end at
 * m_mainPosition and m_visualScale, so these must hold the resting values before either starts.
 * Only the drop smears the picture, through the yChanged connection made in the constructor.
 */
#include "game/ProgressMeterElement.h"
#include "platform/Tween.h"
#include "ui/Utils.h"
#include <QGraphicsSceneMouseEvent>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace {
// A parallel step of a sequence.
QAbstractAnimation* Together(std::initializer_list<QAbstractAnimation*> steps)
{
    // The group takes ownership of every step added to it, so a step must not be deleted or put
    // into a second group. It finishes with its longest step.
    auto* group = new QParallelAnimationGroup;
    for (QAbstractAnimation* step : steps)
        group->addAnimation(step);
    return group;
}

// The smear of the motion blur, in art units, and the speed (per frame, in
// element heights) at which it shows in full.
constexpr qreal BLUR_LENGTH = 14;
constexpr qreal FULL_BLUR_SPEED = 0.45;
}  // namespace

ProgressMeterElement::ProgressMeterElement(BakedArtClip* visual, const ProgressMeterElementPosition& position,
                                           qreal visualScale, QGraphicsItem* parent)
    : Node(parent), m_visual(visual), m_mainPosition(position.m_positionPixels), m_row(position.m_row),
      m_col(position.m_col), m_visualScale(visualScale)
{
    m_state.AddValidState(QStringLiteral("off"));
    m_state.AddValidState(QStringLiteral("ready"));
    m_state.AddValidState(QStringLiteral("jumping"));
    m_state.change(QStringLiteral("off"));
    AddChild(m_visual);
    m_visual->SetRestReference(this, visualScale, visualScale);
    m_visual->SetMotionBlur(0, BLUR_LENGTH);  // the smear its pictures are made with
    m_visual->GoToFrame(QStringLiteral("off"));
    setPos(m_mainPosition);
    SetScale(visualScale);
    setAcceptedMouseButtons(Qt::LeftButton);
    // Whatever changes y ends up in FollowDrop, which uses m_dropping to tell a drop from the
    // other motions.
    connect(this, &QGraphicsObject::yChanged, this, &ProgressMeterElement::FollowDrop);
}

void ProgressMeterElement::SetScore(int score)
{
    // Stored even during a motion, because OnPress goes by the score and not by the state.
    m_score = score;
    // A score never changes during an animation's "jumping".
    if (!m_state.IsStateName(QStringLiteral("jumping")))
        m_state.change(score > -1 ? QStringLiteral("ready") : QStringLiteral("off"));
    // The picture changes at once, even in mid-motion; only the state waits. A score of 100 draws
    // one of "100-percent-0" to "100-percent-3", and a value other than 100, 50 or 0 shows the
    // "off" frame.
    QString frame;
    if (score == 100)
        frame = QStringLiteral("100-percent-%1").arg(Utils::RandomFromRange(0, m_n100PercentVariations - 1));
    else if (score == 50)
        frame = QStringLiteral("50-percent");
    else if (score == 0)
        frame = QStringLiteral("0-percent");
    else
        frame = QStringLiteral("off");
    // Qt needs this call before the bounds change, and boundingRect is worked out from the current
    // frame, so it must stay ahead of GoToFrame.
    prepareGeometryChange();  // the touch area follows the frame
    m_visual->GoToFrame(frame);
    if (score != 100)
        m_visual->ClearShadow();
}

void ProgressMeterElement::BeginAnimation()
{
    m_state.change(QStringLiteral("jumping"));
    if (m_row == 1)
        Node::BringToFront(this);
}

void ProgressMeterElement::EndAnimation()
{
    // Also an element without a score: it never hops, since hops and taps need 100.
    m_state.change(QStringLiteral("ready"));
}

void ProgressMeterElement::SetMainPosition(const ProgressMeterElementPosition& position)
{
    // Stored before the jump, since Jump_shake reads its target from here.
    m_mainPosition = position.m_positionPixels;
    m_row = position.m_row;
    m_col = position.m_col;
    Jump_shake();
}

void ProgressMeterElement::Jump_shake()
{
    BeginAnimation();
    // Ends the blur of a drop that this shake interrupts; FollowDrop ignores the y changes that
    // follow.
    m_dropping = false;
    m_visual->SetMotionBlur(0);
    SetScale(m_visualScale / 2);
    const Ease ease = Utils::RandomFromRange(0, 1) == 0 ? Ease::Linear : Ease::BounceOut;
    // Place and size as two tweens: a tap's swell takes over the size only.
    Tween::To(this, {{"x", m_mainPosition.x()}, {"y", m_mainPosition.y()}}, 1.5, ease, 0, [this] {
        setPos(m_mainPosition);
        EndAnimation();
    });
    Tween::To(this, "scale", m_visualScale, 1.5, ease);
}

void ProgressMeterElement::Jump_fromTheAnswer()
{
    BeginAnimation();
    SetScale(m_visualScale / 3);
    m_dropping = true;
    // Without this the first step of the drop would be measured from where an earlier drop ended
    // and smear far too much.
    m_lastDropY = y();
    // If drop 1 is followed by drop 2, m_dropId is 2, so a late call of the first landing still
    // holds 1 and returns without touching the new drop.
    const int id = ++m_dropId;
    auto land = [this, id] {
        if (id != m_dropId)
            return;
        m_dropping = false;
        m_visual->SetMotionBlur(0);
        setPos(m_mainPosition);
        EndAnimation();
    };
    // It drops straight down into its column; x moves only when an
    // interrupted shake left it elsewhere.
    if (!qFuzzyCompare(x() + 1, m_mainPosition.x() + 1))
        Tween::To(this, "x", m_mainPosition.x(), 1, Ease::BounceOut);
    Tween::To(this, "y", m_mainPosition.y(), 1, Ease::BounceOut, 0, land);
    Tween::To(this, "scale", m_visualScale, 1, Ease::BounceOut);
}

void ProgressMeterElement::FollowDrop()
{
    if (!m_dropping)
        return;
    // The distance since the last y change stands for the speed. At a displayed height of 40 the
    // full blur needs 40 * 0.45 = 18 units, so a step of 9 gives 0.5 and anything from 18 up gives
    // 1.
    const qreal speed = std::abs(y() - m_lastDropY);
    m_lastDropY = y();
    const qreal height = qMax<qreal>(1, DisplayedHeight());
    m_visual->SetMotionBlur(qMin<qreal>(1, speed / (height * FULL_BLUR_SPEED)), BLUR_LENGTH);
}

void ProgressMeterElement::Jump(qreal targetY)
{
    BeginAnimation();
    m_dropping = false;
    m_visual->SetMotionBlur(0);
    // The squash is relative to the scale found here: 0.5 goes down to 0.4 and bounces back to
    // 0.5. The steps last 0.2 + 0.1 + 0.3 + 0.4 = 1 second together.
    const qreal s = GetScaleY();
    Tween::Sequence({Together({Tween::Step(this, "y", targetY, 0.2, Ease::ExpoOut),
                               Tween::Step(this, "rotation", 0.0, 0.2, Ease::ExpoOut)}),
                     Tween::Pause(0.1),
                     Together({Tween::Step(this, "y", m_mainPosition.y(), 0.3, Ease::ExpoIn),
                               Tween::Step(this, "scaleY", 0.8 * s, 0.3, Ease::ExpoIn)}),
                     Tween::Step(this, "scaleY", s, 0.4, Ease::BounceOut)},
                    [this] { EndAnimation(); });
}

void ProgressMeterElement::OnPress()
{
    if (m_score != 100)
        return;
    BeginAnimation();
    // The random part sets how far it swells: a draw of 0.5 gives (0.2 + 0.5) * 3 = 2.1 times the
    // normal scale, and a draw of 0.1 gives 0.9, a slight shrink.
    const qreal swell = m_visualScale * (0.2 + Random::Uniform()) * 3;
    Tween::Sequence({Tween::Step(this, "scale", swell, 0.2, Ease::ExpoOut), Tween::Pause(0.1),
                     Tween::Step(this, "scale", m_visualScale, 0.3, Ease::ExpoIn)},
                    [this] {
                        SetScale(m_visualScale);
                        EndAnimation();
                    });
}

QRectF ProgressMeterElement::boundingRect() const
{
    // Mapped through the picture's own transform into the element's coordinates. The margin is
    // added there too, so it grows and shrinks with the element's scale.
    const QRectF art = m_visual->mapRectToParent(m_visual->ContentRect());
    return art.adjusted(-TOUCH_MARGIN, -TOUCH_MARGIN, TOUCH_MARGIN, TOUCH_MARGIN);
}

QPainterPath ProgressMeterElement::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void ProgressMeterElement::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Accepted whatever the score, so a press on an element below 100 does not pass to an item
    // underneath.
    event->accept();
    OnPress();
}
