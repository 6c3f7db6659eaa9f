/*
 * Builds the chooser's help box: the constructor loads the art and finds its text field, and Init
 * ties the box to its owner, asks for the shade and adds the buttons. Without the art the box
 * still gets its buttons.
 */
#include "editor/HelpDialog_WordListsEditorScreen.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/TextNode.h"
#include "furniture/GrownUpCheck.h"
#include "furniture/OutsideLinkOpener.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/DialogHost.h"
#include "ui/OutsideLinks.h"

HelpDialog_WordListsEditorScreen::HelpDialog_WordListsEditorScreen(QGraphicsItem* parent) : DialogBox(parent)
{
    m_bkg = qobject_cast<ArtClip*>(ArtLibrary::Create(BKG_ART));
    if (m_bkg) {
        AddChild(m_bkg);
        m_text = m_bkg->TextField(QStringLiteral("m_mainTextField"));
    }
}

void HelpDialog_WordListsEditorScreen::Init(IMobileView* owner, const QString& text)
{
    SetOwner(owner);
    if (DialogHost* host = DialogHost::Of(owner))
        host->ShowDialogShade(true);
    if (m_text)
        m_text->SetText(text);
    // A repeated Init stops here with the owner, shade and text renewed, so the buttons are not
    // made twice.
    if (m_ok)
        return;
    m_ok = AddAnswerButton(QStringLiteral("OK"), QStringLiteral("ok"), QPointF(0, 119),
                           CustomEvent::ALERT_BOX_OK_SELECTED);
    m_feedback = new SimpleButtonExtended(FEEDBACK_ART, QStringLiteral("Contact us"), QStringLiteral("feedback"));
    const qreal width = m_feedback->ContentRect().width();
    // Sixty percent of the art's width: art 500 wide and a button 150 wide give a scale of 2.
    if (m_bkg && width > 0)
        m_feedback->SetScale(0.6 * m_bkg->ContentRect().width() / width);
    m_feedback->setPos(0, 60);
    AddChild(m_feedback);
    connect(m_feedback, &SimpleButtonExtended::ButtonClicked, this, [this] {
        if (IMobileView* screen = Owner())
            GrownUpCheck::Then(screen->Ui(), this,
                               [this] { OutsideLinkOpener::Open(&OutsideLinks::OnFeedbackButtonClicked, this); });
    });
}
