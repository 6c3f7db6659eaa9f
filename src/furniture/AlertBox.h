#pragma once
#include "furniture/DialogBox.h"

class ArtClip;
class DialogHost;
class IMobileView;

// The modal message box: a message on the "AlertBox1_bkg" card with one OK
// button (message name "ok", answers ALERT_BOX_OK_SELECTED) or a YES/NO pair
// (YES right of centre, NO left; ALERT_BOX_YESNO_SELECTED with "YES" or
// "NO"). It answers through DialogBox: listeners first, then it removes
// itself. Any other type shows no buttons.
//
// Long-message mode sets the message left-aligned at 14 px, for the present
// and any later text, on a taller card (the art's "long" frame). In either mode a message taller than the card's field
// is set smaller until it fits.
class AlertBox : public DialogBox
{
    Q_OBJECT

public:
    static inline const QString OK = QStringLiteral("OK");
    static inline const QString YESNO = QStringLiteral("YESNO");
    static constexpr qreal LONG_MESSAGE_SIZE = 14;

    AlertBox(IMobileView* owner, const QString& type, const QString& message, bool longMessage = false);

    // Makes a box, centres it on the screen and shows it with the dialog
    // host's ShowDialog (0.8 of the screen width, dropping in over the shade)
    // of the owner (see DialogHost::Of). Without a host to show it on the box is only made.
    static AlertBox* ShowCentred(IMobileView* owner, const QString& type, const QString& message,
                                 bool longMessage = false);
    // The same on a given host, for a box that no screen owns.
    static AlertBox* ShowCentredOn(DialogHost* host, IMobileView* owner, const QString& type, const QString& message,
                                   bool longMessage = false);

    void SetMainText(const QString& text);
    QString MainText() const;
    const QString& Type() const { return m_type; }
    bool IsLongMessage() const { return m_bLongMessage; }
    TextNode* MainTextField() const { return m_text; }
    // The button with that message name ("ok", "YES", "NO"), or none.
    SimpleButtonExtended* Button(const QString& messageName) const;

private:
    QString m_type;
    bool m_bLongMessage;
    ArtClip* m_bkg = nullptr;
    TextNode* m_text = nullptr;
    QRectF m_textArea;  // where the message may sit, in the card's units
    QList<SimpleButtonExtended*> m_buttons;
};
