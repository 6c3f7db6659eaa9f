/*
 * Builds a message card from library art, fits the message into the card's text field and adds the
 * answer buttons that the type calls for. The constructor settles the text area and the text
 * format before it places the message, because SetMainText works from both. The static helpers
 * make a box and hand it to a dialog host when there is one.
 */
#include "furniture/AlertBox.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/TextNode.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/DialogHost.h"

namespace {
constexpr qreal MIN_TEXT_SIZE = 9;
}

AlertBox::AlertBox(IMobileView* owner, const QString& type, const QString& message, bool longMessage)
    : m_type(type), m_bLongMessage(longMessage)
{
    SetOwner(owner);
    m_bkg = qobject_cast<ArtClip*>(ArtLibrary::Create(QStringLiteral("AlertBox1_bkg")));
    if (m_bkg) {
        AddChild(m_bkg);
        m_text = m_bkg->TextField(QStringLiteral("m_mainTextField"));
        m_textArea = m_bkg->FieldRect(QStringLiteral("m_mainTextField"));
    }
    // Without the card art or its text field the box still gets its buttons; setting the text then
    // does nothing and MainText() is empty.
    if (m_text) {
        if (m_bLongMessage) {
            // The taller card, and the text's box up to its top.
            m_bkg->GoToFrame(QStringLiteral("long"));
            // Both rects are measured after the change of frame. A field from y 10 to 50 and an
            // area whose top is at -30 give a text box from -30 to 50, 80 high. With an empty area
            // the rect taken before the change stays in use.
            const QRectF field = m_bkg->FieldRect(QStringLiteral("m_mainTextField"));
            const QRectF area = m_bkg->FieldRect(QStringLiteral("m_longTextArea"));
            if (!area.isEmpty())
                m_textArea = QRectF(field.left(), area.top(), field.width(), field.bottom() - area.top());
            TextFormat format = m_text->GetDefaultTextFormat();
            format.align = TextFormat::Align::Left;
            format.size = LONG_MESSAGE_SIZE;
            m_text->SetDefaultTextFormat(format);
            m_text->SetTextFormat(format);
        }
    }
    SetMainText(message);

    if (m_type == OK) {
        m_buttons << AddAnswerButton(QStringLiteral("OK"), QStringLiteral("ok"), QPointF(0, 45),
                                     CustomEvent::ALERT_BOX_OK_SELECTED);
    } else if (m_type == YESNO) {
        m_buttons << AddAnswerButton(QStringLiteral("YES"), QStringLiteral("YES"), QPointF(70, 45),
                                     CustomEvent::ALERT_BOX_YESNO_SELECTED);
        m_buttons << AddAnswerButton(QStringLiteral("NO"), QStringLiteral("NO"), QPointF(-70, 45),
                                     CustomEvent::ALERT_BOX_YESNO_SELECTED);
    }
}

AlertBox* AlertBox::ShowCentred(IMobileView* owner, const QString& type, const QString& message, bool longMessage)
{
    return ShowCentredOn(DialogHost::Of(owner), owner, type, message, longMessage);
}

AlertBox* AlertBox::ShowCentredOn(DialogHost* host, IMobileView* owner, const QString& type, const QString& message,
                                  bool longMessage)
{
    auto* box = new AlertBox(owner, type, message, longMessage);
    if (host)
        host->ShowCentred(box);
    return box;  // with nowhere to show it, the caller owns it
}

void AlertBox::SetMainText(const QString& text)
{
    if (!m_text)
        return;
    // A message shorter than its room sits in the middle, above the buttons.
    PlaceText(m_text, m_textArea, text, MIN_TEXT_SIZE);
}

QString AlertBox::MainText() const { return m_text ? m_text->GetText() : QString(); }

// The match is case-sensitive: the OK button answers to "ok", not to its label "OK".
SimpleButtonExtended* AlertBox::Button(const QString& messageName) const
{
    for (SimpleButtonExtended* button : m_buttons)
        if (button->Name() == messageName)
            return button;
    return nullptr;
}
