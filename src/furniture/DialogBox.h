#pragma once
#include "platform/Node.h"
#include "furniture/CustomEvent.h"
#include "ui/EscapeKey.h"
#include "ui/IMobileView.h"
#include <QPointer>
#include <functional>

class SimpleButtonExtended;
class TextNode;

// The base of the boxes that close with a button (message box, help box,
// the editor's dialogs). How a box reports, in one idiom: the box emits
// Answered(CustomEvent) to every listener, synchronously, while it is still
// on screen; only after all of them have returned does it remove itself
// through the dialog host's RemoveDialog (which hides the dialog shade unless
// another dialog, one a listener opened, is still up).
//
//   auto* box = AlertBox::ShowCentred(this, AlertBox::YESNO, "Are you sure?");
//   box->AddEventListener(CustomEvent::ALERT_BOX_YESNO_SELECTED, this,
//                         [this](const CustomEvent& e) { if (e.m_customMessage == "YES") ...; });
//
// (connect to Answered directly to hear every type.) A box answers once: a
// second press in the same frame, or one that arrives while it leaves, is
// ignored. A listener given a context goes away with it, so a box that
// outlives the screen that asked cannot call into it.
class DialogBox : public Node, public IEscapeButton
{
    Q_OBJECT

public:
    explicit DialogBox(QGraphicsItem* parent = nullptr);

    // Escape answers as the box's cancel button does (NO, CANCEL), else as
    // its only answer button (OK); a box with neither names none.
    ArtButton* EscapeButton() const override;

    // The screen that opened the box (may be none).
    IMobileView* Owner() const { return m_pView; }
    void SetOwner(IMobileView* view) { m_pView = view; }

    // Calls `handler` with every answer of `type`; the listener goes away
    // with `context`.
    QMetaObject::Connection AddEventListener(const QString& type, QObject* context,
                                             std::function<void(const CustomEvent&)> handler);
    bool IsAnswered() const { return m_answered; }

    // Takes the box away without an answer (the screen that asked is being
    // left, or the question no longer stands): it leaves the dialogs layer,
    // the shade goes unless another dialog is up, and later presses do nothing.
    void Dismiss();
    // Dismisses every box in the dialogs layer that this screen opened.
    static void DismissOwnedBy(const IMobileView* owner);

signals:
    void Answered(const CustomEvent& event);

protected:
    // A button of the box's own look ("AlertBoxGeneric1_button_art"), placed
    // at `at` in the box's units; a click answers with `type` and the
    // button's message name.
    SimpleButtonExtended* AddAnswerButton(const QString& label, const QString& messageName, QPointF at,
                                          const QString& type);
    // Sends the answer, then removes the box. Does nothing once answered.
    void Answer(const QString& type, const QString& message);
    // Writes the text into the field, which may fill `area` (the box's own
    // units): set smaller, a point at a time down to `minimumSize`, while it
    // is taller than the area (a message is never cut off), then centred
    // vertically in the area.
    static void PlaceText(TextNode* field, const QRectF& area, const QString& text, qreal minimumSize);

private:
    QPointer<IMobileView> m_pView;
    bool m_answered = false;
    QList<SimpleButtonExtended*> m_answerButtons;
};
