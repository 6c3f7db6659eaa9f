#pragma once
#include <QMetaType>
#include <QString>

// The answer of a dialog: which button closed it. A dialog sends it to its
// listeners (see DialogBox) before it removes itself; the listener reads the
// type to know what kind of dialog answered and m_customMessage for the
// message name of the pressed button ("ok", "YES", "NO", ...).
class CustomEvent
{
public:
    // A YES/NO message box; the message is "YES" or "NO".
    static inline const QString ALERT_BOX_YESNO_SELECTED = QStringLiteral("alert_box_yesno_selected");
    // An OK message box, a help box, the list name dialog; the message is "ok".
    static inline const QString ALERT_BOX_OK_SELECTED = QStringLiteral("alert_box_ok_selected");
    // The list name dialog's cancel.
    static inline const QString ALERT_BOX_CANCEL_SELECTED = QStringLiteral("alert_box_cancel_selected");

    explicit CustomEvent(const QString& type = QString(), bool bubbles = false, bool cancelable = false)
        : m_type(type), m_bubbles(bubbles), m_cancelable(cancelable)
    {
    }

    const QString& type() const { return m_type; }
    bool bubbles() const { return m_bubbles; }
    bool cancelable() const { return m_cancelable; }

    // Set by the sender before it sends the event.
    QString m_customMessage;

private:
    QString m_type;
    bool m_bubbles;
    bool m_cancelable;
};

Q_DECLARE_METATYPE(CustomEvent)
