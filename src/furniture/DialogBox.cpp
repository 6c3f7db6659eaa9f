/*
 * Carries one answer from a button press to the listeners, then takes the box off the dialogs
 * layer. AddAnswerButton wires a click to Answer, which emits Answered and afterwards has the
 * DialogHost remove the box; Dismiss leaves the same way without emitting. Both check and set
 * m_answered, so whichever comes first wins and the other does nothing. PlaceText stands apart and
 * sizes and centres a box's text.
 */
#include "furniture/DialogBox.h"
#include "platform/TextFit.h"
#include "platform/TextNode.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/DialogHost.h"

namespace {
const QString BUTTON_ART = QStringLiteral("AlertBoxGeneric1_button_art");
}

DialogBox::DialogBox(QGraphicsItem* parent) : Node(parent) {}

QMetaObject::Connection DialogBox::AddEventListener(const QString& type, QObject* context,
                                                    std::function<void(const CustomEvent&)> handler)
{
    return connect(this, &DialogBox::Answered, context, [type, handler = std::move(handler)](const CustomEvent& event) {
        if (event.type() == type)
            handler(event);
    });
}

SimpleButtonExtended* DialogBox::AddAnswerButton(const QString& label, const QString& messageName, QPointF at,
                                                 const QString& type)
{
    auto* button = new SimpleButtonExtended(BUTTON_ART, label, messageName);
    button->setPos(at);
    AddChild(button);
    m_answerButtons << button;
    connect(button, &SimpleButtonExtended::ButtonClicked, this,
            [this, type](SimpleButtonExtended* pressed) { Answer(type, pressed->Name()); });
    return button;
}

ArtButton* DialogBox::EscapeButton() const
{
    for (SimpleButtonExtended* button : m_answerButtons)
        if (button->Name().compare(QStringLiteral("NO"), Qt::CaseInsensitive) == 0
            || button->Name().compare(QStringLiteral("CANCEL"), Qt::CaseInsensitive) == 0)
            return button;
    // GrownUpCheck's "notNow" button is found here: its digit keys never enter m_answerButtons, so
    // the list holds one.
    return m_answerButtons.size() == 1 ? m_answerButtons.first() : nullptr;
}

void DialogBox::Answer(const QString& type, const QString& message)
{
    if (m_answered)
        return;
    // Set before the emit, so a listener that calls Dismiss or causes another press finds the box
    // already answered.
    m_answered = true;
    CustomEvent event(type);
    event.m_customMessage = message;
    // Listeners may delete the box while the signal is being sent; the guard then turns null and
    // the removal is skipped.
    const QPointer<DialogBox> alive(this);
    emit Answered(event);
    if (alive)
        if (DialogHost* host = DialogHost::Of(this))
            host->RemoveDialog(this);
}

void DialogBox::Dismiss()
{
    if (m_answered)
        return;
    m_answered = true;
    if (DialogHost* host = DialogHost::Of(this))
        host->RemoveDialog(this);
}

void DialogBox::DismissOwnedBy(const IMobileView* owner)
{
    DialogHost* host = DialogHost::Of(owner);
    if (!host)
        return;
    for (QGraphicsItem* child : host->DialogsLayer()->Children())
        if (auto* box = qobject_cast<DialogBox*>(child->toGraphicsObject()); box && box->Owner() == owner)
            box->Dismiss();
}

void DialogBox::PlaceText(TextNode* field, const QRectF& area, const QString& text, qreal minimumSize)
{
    if (!field)
        return;
    field->SetFieldSize(area.width(), area.height());
    field->SetText(text);  // in the field's default format
    // A point at a time smaller, down to the minimum, while the text is
    // taller than the area: a message is never cut off.
    TextFit::Rules rules;
    rules.largest = field->GetTextFormat().size;
    rules.floor = minimumSize;
    rules.limitWidth = false;
    rules.inset = TextNode::GUTTER;
    TextFit::FitField(field, rules);
    // In an area 100 high, text that takes 60 with its gutters leaves 40 spare: the field moves
    // down 20 and becomes 60 high.
    const qreal spare = area.height() - (field->TextHeight() + 2 * TextNode::GUTTER);
    if (spare > 0) {
        field->setPos(area.left(), area.top() + spare / 2);
        field->SetFieldSize(area.width(), area.height() - spare);
    } else {
        field->setPos(area.topLeft());
    }
}
