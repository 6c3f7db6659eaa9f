#pragma once
#include "furniture/DialogBox.h"

class ArtClip;

// A modal box that shows a help text on its own art ("HelpDialog_bkg") with
// one OK button at (0, 140) in its units; OK answers ALERT_BOX_OK_SELECTED
// with "ok" (see DialogBox), then the box removes itself.
//
//   auto* help = new HelpDialog;
//   help->Init(this, text);
//   help->setPos(layout.center());
//   app->ShowDialog(help);
class HelpDialog : public DialogBox
{
    Q_OBJECT

public:
    explicit HelpDialog(QGraphicsItem* parent = nullptr);

    // Shows the dialog shade, writes the text and adds the OK button (once).
    void Init(IMobileView* owner, const QString& helpText);
    void SetMainText(const QString& text);
    QString MainText() const;
    TextNode* MainTextField() const { return m_text; }
    SimpleButtonExtended* OkButton() const { return m_ok; }

private:
    ArtClip* m_bkg = nullptr;
    TextNode* m_text = nullptr;
    SimpleButtonExtended* m_ok = nullptr;
};
