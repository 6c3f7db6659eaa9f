/*
 * Keeps a button's label centred and its pulse running while its text, size or art changes.
 * Changing any of these ends in CentreLabels, since each can alter how the text sits in its field.
 * SetScale records the base scale and period that ResumePulse uses again. A pulse draws from held
 * pictures, which are released when it finishes or is stopped.
 */
#include "furniture/SimpleButtonExtended.h"
#include "platform/ArtClip.h"
#include "platform/Pulse.h"
#include "platform/TextNode.h"

SimpleButtonExtended::SimpleButtonExtended(const QString& artName, const QString& label, const QString& messageName,
                                           qreal pressScale, QGraphicsItem* parent)
    : ArtButton(artName, label, pressScale, parent),
      m_name(messageName.isEmpty() ? label : messageName),
      m_visual1(artName)
{
    CentreLabels();
    connect(this, &ArtButton::Released, this, [this] { emit ButtonReleased(this); });
    connect(this, &ArtButton::Clicked, this, [this] { emit ButtonClicked(this); });
}

void SimpleButtonExtended::SetText(const QString& label)
{
    ArtButton::SetText(label);
    CentreLabels();
}

void SimpleButtonExtended::ShowLabelAs(const QString& shown)
{
    for (State s : {State::Up, State::Over, State::Down})
        if (TextNode* field = LabelField(s))
            field->SetText(shown);
    CentreLabels();
}

void SimpleButtonExtended::SetLabelSize(qreal size)
{
    m_labelSize = size;
    ApplyLabelSize();
    CentreLabels();
}

void SimpleButtonExtended::ApplyLabelSize()
{
    if (m_labelSize <= 0)
        return;
    for (State s : {State::Up, State::Over, State::Down}) {
        if (TextNode* label = LabelField(s)) {
            TextFormat format = label->GetDefaultTextFormat();
            format.size = m_labelSize;
            // The default format serves labels set later, the other one the text that is already
            // there.
            label->SetDefaultTextFormat(format);
            label->SetTextFormat(format);
        }
    }
}

void SimpleButtonExtended::SetVisual2(const QString& artName) { m_visual2 = artName; }

void SimpleButtonExtended::ShowVisualState(int n)
{
    if (m_visual2.isEmpty())
        return;
    m_visualState = n == 2 ? 2 : 1;
    SetArt(m_visualState == 2 ? m_visual2 : m_visual1);
    // The rebuilt states start from the art's formats, so the chosen size goes in again before
    // CentreLabels measures the text.
    ApplyLabelSize();
    CentreLabels();
    if (IsPulsing())
        HoldPictureForPulse();  // the new states need their pictures too
}

void SimpleButtonExtended::SetScale(qreal scale, double pulseSeconds, int breaths)
{
    // The old pulse must end first, or it would go on driving the scale set below.
    StopPulse();
    if (scale == -1)
        scale = GetScaleX();  // both axes stay as they are
    else
        Node::SetScale(scale);
    if (pulseSeconds <= 0)
        return;
    m_pulseBase = scale;
    m_pulseSeconds = pulseSeconds;
    StartPulse(breaths);
}

void SimpleButtonExtended::ResumePulse(int breaths)
{
    if (m_pulseSeconds <= 0 || IsPulsing())
        return;
    StartPulse(breaths);
}

void SimpleButtonExtended::StartPulse(int breaths)
{
    m_pulse = Pulse::Start(this, m_pulseBase, PULSE_GROWTH, m_pulseSeconds, breaths);
    // At rest again it draws itself sharp at its own size.
    connect(m_pulse.data(), &QAbstractAnimation::finished, this, [this] { ArtClip::ReleasePictures(this); });
    HoldPictureForPulse();
}

void SimpleButtonExtended::StopPulse()
{
    if (m_pulse)
        m_pulse->stop();  // a stopped pulse deletes itself
    m_pulse = nullptr;
    // A pulse stopped before its end may emit no finished signal, so the pictures are released
    // here too.
    ArtClip::ReleasePictures(this);
}

bool SimpleButtonExtended::IsPulsing() const { return m_pulse && m_pulse->state() == QAbstractAnimation::Running; }

void SimpleButtonExtended::HoldPictureForPulse()
{
    // The pulse is at its base scale now; its largest size is PULSE_GROWTH larger.
    const qreal now = GetScale();
    // The factor leads from the present scale to the peak. Called by ShowVisualState in mid-pulse,
    // with base 1 and a present scale of 1.05, it is 1.1 / 1.05, about 1.048.
    ArtClip::HoldPictures(this, now > 0 ? m_pulseBase * PULSE_GROWTH / now : PULSE_GROWTH);
}

void SimpleButtonExtended::CentreLabels()
{
    for (State s : {State::Up, State::Over, State::Down}) {
        TextNode* label = LabelField(s);
        auto* clip = label ? qobject_cast<ArtClip*>(label->parentItem()->toGraphicsObject()) : nullptr;
        if (!clip)
            continue;
        const QRectF field = clip->FieldRect(QStringLiteral("m_text"));
        // An earlier call may have shrunk the box to its text, so the art's full field is restored
        // before measuring.
        label->SetFieldSize(field.width(), field.height());
        const qreal used = label->TextHeight() + 2 * TextNode::GUTTER;
        // A text using 24 of a field 40 high starts (40 - 24) / 2 = 8 below the field's top.
        if (used < field.height()) {
            // The box shrinks to the text, so the label adds nothing to the button's size.
            label->setPos(field.left(), field.top() + (field.height() - used) / 2);
            label->SetFieldSize(field.width(), used);
        } else {
            label->setPos(field.topLeft());
        }
    }
}
