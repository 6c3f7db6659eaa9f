#pragma once
#include "platform/Node.h"
#include "platform/TextNode.h"

class QGraphicsProxyWidget;
class QLineEdit;

// A single-line text entry drawn into the scene: a QLineEdit in a proxy
// widget, with its top-left corner at the node's origin. Large and friendly:
// rounded corners, a light background, a soft coloured border. The font comes
// from a TextFormat (role, size in px, colour, bold, alignment).
class TextInput : public Node
{
    Q_OBJECT

public:
    explicit TextInput(QGraphicsItem* parent = nullptr);

    // Size of the entry box, unscaled units.
    void SetFieldSize(qreal width, qreal height);
    QSizeF FieldSize() const;

    void SetText(const QString& text);  // not checked against the allowed characters
    QString GetText() const;
    void SetTextFormat(const TextFormat& format);
    TextFormat GetTextFormat() const { return m_format; }

    // Allowed characters as the inside of a regular-expression character
    // class, e.g. "A-Za-z0-9'"; empty allows everything.
    void SetAllowedCharacters(const QString& charClass);
    QString AllowedCharacters() const { return m_allowed; }
    void SetMaxLength(int maxLength);
    int MaxLength() const;

    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;
    void SetBorder(bool on);
    void SetBorderColor(quint32 rgb);
    void SetBackgroundColor(quint32 rgb);
    void SetCursorPosition(int position);
    int CursorPosition() const;

    // Keyboard focus (the text cursor blinks in the entry while it has it).
    void SetFocus();
    void ClearFocus();
    bool HasFocus() const;

    QLineEdit* LineEdit() const { return m_edit; }

signals:
    void TextChanged(const QString& text);
    void ReturnPressed();
    void FocusChanged(bool hasFocus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyStyle();

    QGraphicsProxyWidget* m_proxy;
    QLineEdit* m_edit;
    TextFormat m_format;
    QString m_allowed;
    bool m_border = true;
    quint32 m_borderColor = 0x9CBCFF;
    quint32 m_backgroundColor = 0xF4F8FF;
    bool m_focused = false;
};
