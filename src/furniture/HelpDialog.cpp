/*
 * Fills a help box in two steps: the constructor fetches the art and its text field, then Init
 * records the owner, raises the shade, writes the text and adds the OK button.
 */
#include "furniture/HelpDialog.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/TextNode.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/DialogHost.h"

namespace {
constexpr qreal MIN_TEXT_SIZE = 9;
}

HelpDialog::HelpDialog(QGraphicsItem* parent) : DialogBox(parent)
{
    m_bkg = qobject_cast<ArtClip*>(ArtLibrary::Create(QStringLiteral("HelpDialog_bkg")));
    if (m_bkg) {
        AddChild(m_bkg);
        m_text = m_bkg->TextField(QStringLiteral("m_mainTextField"));
    }
}

void HelpDialog::Init(IMobileView* owner, const QString& helpText)
{
    SetOwner(owner);
    if (DialogHost* host = DialogHost::Of(owner))
        host->ShowDialogShade(true);
    SetMainText(helpText);
    // A second Init replaces the text but keeps the one button. It is added even when the art is
    // missing, so the box can still be closed.
    if (!m_ok)
        m_ok = AddAnswerButton(QStringLiteral("OK"), QStringLiteral("ok"), QPointF(0, 140),
                               CustomEvent::ALERT_BOX_OK_SELECTED);
}

void HelpDialog::SetMainText(const QString& text)
{
    if (!m_text)
        return;
    PlaceText(m_text, m_bkg->FieldRect(QStringLiteral("m_mainTextField")), text, MIN_TEXT_SIZE);
}

QString HelpDialog::MainText() const { return m_text ? m_text->GetText() : QString(); }
