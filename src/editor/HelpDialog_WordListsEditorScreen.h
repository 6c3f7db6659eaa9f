#pragma once
#include "furniture/DialogBox.h"

class ArtClip;
class TextNode;

// The list chooser's help: the art carries the help itself; an OK button
// (answers ALERT_BOX_OK_SELECTED with "ok", then the box removes itself) and
// a "Contact us" button that opens the feedback form, once a grown-up has
// passed the check, and leaves the box open.
class HelpDialog_WordListsEditorScreen : public DialogBox
{
    Q_OBJECT
public:
    static inline const QString BKG_ART = QStringLiteral("HelpDialog_WordListsEditorScreen_bkg");
    static inline const QString FEEDBACK_ART = QStringLiteral("Feedback_button3_art");

    explicit HelpDialog_WordListsEditorScreen(QGraphicsItem* parent = nullptr);

    // Shows the shade, sets the main text and makes the two buttons (once).
    void Init(IMobileView* owner, const QString& text);
    TextNode* MainTextField() const { return m_text; }
    SimpleButtonExtended* OkButton() const { return m_ok; }
    SimpleButtonExtended* FeedbackButton() const { return m_feedback; }

private:
    ArtClip* m_bkg = nullptr;
    TextNode* m_text = nullptr;
    SimpleButtonExtended* m_ok = nullptr;
    SimpleButtonExtended* m_feedback = nullptr;
};
