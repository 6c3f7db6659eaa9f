/*
 * Puts together a name entry dialog from card art, a text input and two buttons. The two answers
 * take different paths: CANCEL goes through DialogBox's Answer, while SAVE emits Answered directly
 * so that the listener can read the typed text and either report an error through SetErrorText or
 * close the dialog. The card, its text fields and the error band may each be missing, and the code
 * checks for that before using them.
 */
#include "furniture/ChangeListNameDialog.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/TextInput.h"
#include "platform/TextNode.h"
#include "furniture/SimpleButtonExtended.h"

ChangeListNameDialog::ChangeListNameDialog(IMobileView* owner, const QString& prompt, const QString& initialText,
                                           QGraphicsItem* parent)
    : DialogBox(parent)
{
    SetOwner(owner);
    m_bkg = qobject_cast<ArtClip*>(ArtLibrary::Create(BKG_ART));
    if (m_bkg) {
        AddChild(m_bkg);
        m_mainText = m_bkg->TextField(QStringLiteral("m_mainTextField"));
        m_errorText = m_bkg->TextField(QStringLiteral("m_errorTextField"));
    }
    if (m_mainText)
        m_mainText->SetText(prompt);
    m_errorBand = qobject_cast<ArtClip*>(ArtLibrary::Create(ERROR_BAND_ART));
    if (m_errorBand && m_bkg) {
        // Inside the card, under its text fields.
        m_errorBand->setParentItem(m_bkg);
        m_errorBand->setZValue(-1);
        m_errorBand->setPos(0, 2);
        m_errorBand->setVisible(false);
    }
    if (m_errorText)
        m_errorText->SetHtmlText(QString());

    m_input = new TextInput;
    TextFormat format;
    format.font = QStringLiteral("Arial Rounded MT Bold");
    format.size = 24;
    format.color = 0x555555;
    format.bold = true;
    format.align = TextFormat::Align::Center;
    m_input->SetTextFormat(format);
    // Anything may be typed; SAVE's listener says what is not allowed
    // rather than the field dropping or cutting it.
    m_input->SetBorder(false);
    m_input->SetBackgroundColor(0xEEEEEE);
    m_input->SetFieldSize(260, 30);
    // Centres the 260 by 30 field on (0, -40): half the width is 130 and half the height is 15.
    m_input->setPos(-130, -40 - 15);
    m_input->SetText(initialText);
    // The caret goes to the end of the initial text, so typing continues the name. The length is
    // taken from the field itself, not from the argument.
    m_input->SetCursorPosition(m_input->GetText().size());
    AddChild(m_input);

    m_save = new SimpleButtonExtended(BUTTON_ART, QStringLiteral("SAVE"), QStringLiteral("SAVE"));
    m_save->setPos(70, 50);
    AddChild(m_save);
    // Repeated presses each send the event while the dialog is unanswered; once it has been
    // answered, a late press is dropped.
    connect(m_save, &SimpleButtonExtended::ButtonClicked, this, [this] {
        if (IsAnswered())
            return;
        CustomEvent event(CustomEvent::ALERT_BOX_OK_SELECTED);
        event.m_customMessage = QStringLiteral("SAVE");
        emit Answered(event);
    });
    m_cancel = new SimpleButtonExtended(CANCEL_BUTTON_ART, QStringLiteral("CANCEL"), QStringLiteral("CANCEL"));
    m_cancel->setPos(-70, 50);
    AddChild(m_cancel);
    connect(m_cancel, &SimpleButtonExtended::ButtonClicked, this,
            [this] { Answer(CustomEvent::ALERT_BOX_CANCEL_SELECTED, QStringLiteral("CANCEL")); });
}

// Text and band change together: an empty string clears the message and hides the band, so a
// listener can also use this to take an error away.
void ChangeListNameDialog::SetErrorText(const QString& html)
{
    if (m_errorText)
        m_errorText->SetHtmlText(html);
    if (m_errorBand)
        m_errorBand->setVisible(!html.isEmpty());
}

QString ChangeListNameDialog::ErrorText() const { return m_errorText ? m_errorText->GetText() : QString(); }

QString ChangeListNameDialog::GetInputTextFieldText() const { return m_input->GetText(); }

ArtButton* ChangeListNameDialog::EscapeButton() const { return m_cancel; }
