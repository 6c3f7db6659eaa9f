/*
 * Wraps a line edit in a graphics proxy so that it can live in the scene. Text, cursor and length
 * limit are held by the line edit itself, while colours, border and format are kept as members
 * from which ApplyStyle rebuilds the whole style sheet after a change. The line edit's own signals
 * are passed on directly; focus is tracked through an event filter, since it arrives as events.
 */
#include "platform/TextInput.h"
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
// The alpha byte is forced to opaque, and name() gives the "#rrggbb" form that style sheets read:
// 0x9CBCFF becomes "#9cbcff".
QString Hex(quint32 rgb) { return QColor::fromRgb(QRgb(0xFF000000u | rgb)).name(); }

Qt::Alignment ToQt(TextFormat::Align align)
{
    switch (align) {
    case TextFormat::Align::Center: return Qt::AlignCenter;
    case TextFormat::Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case TextFormat::Align::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}
}  // namespace

TextInput::TextInput(QGraphicsItem* parent)
    : Node(parent), m_proxy(new QGraphicsProxyWidget(this)), m_edit(new QLineEdit)
{
    m_edit->setAttribute(Qt::WA_TranslucentBackground);
    m_edit->setFrame(false);
    m_edit->installEventFilter(this);
    // The line edit is created without a parent because setWidget takes only a top-level widget.
    m_proxy->setWidget(m_edit);  // the proxy owns the line edit
    m_format.size = 20;
    m_format.color = 0x333333;
    connect(m_edit, &QLineEdit::textChanged, this, &TextInput::TextChanged);
    connect(m_edit, &QLineEdit::returnPressed, this, &TextInput::ReturnPressed);
    // Comes after the format's colour is set, because it already builds a style sheet from it.
    SetFieldSize(200, 44);
    SetTextFormat(m_format);
}

void TextInput::SetFieldSize(qreal width, qreal height)
{
    // Widgets have whole-pixel sizes, so FieldSize can differ slightly from what was asked for.
    m_edit->setFixedSize(qMax(1, qRound(width)), qMax(1, qRound(height)));
    m_proxy->resize(m_edit->size());
    // Radius, border and padding are derived from the height.
    ApplyStyle();
}

QSizeF TextInput::FieldSize() const { return m_proxy->size(); }

void TextInput::SetText(const QString& text) { m_edit->setText(text); }

QString TextInput::GetText() const { return m_edit->text(); }

void TextInput::SetTextFormat(const TextFormat& format)
{
    m_format = format;
    m_edit->setFont(format.ToFont());
    m_edit->setAlignment(ToQt(format.align));
    ApplyStyle();
}

void TextInput::SetAllowedCharacters(const QString& charClass)
{
    m_allowed = charClass;
    if (charClass.isEmpty()) {
        m_edit->setValidator(nullptr);
        return;
    }
    // The class is pasted in as it stands, so a "]" or a backslash must come already escaped. The
    // star also lets the empty text pass.
    const QRegularExpression re("[" + charClass + "]*");
    // setValidator does not take ownership; the line edit frees the validator as its parent.
    m_edit->setValidator(new QRegularExpressionValidator(re, m_edit));
}

void TextInput::SetMaxLength(int maxLength) { m_edit->setMaxLength(maxLength); }

int TextInput::MaxLength() const { return m_edit->maxLength(); }

void TextInput::SetReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
    // Without a focus policy, neither a click nor the Tab key brings the cursor into a read-only
    // entry.
    m_edit->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
}

bool TextInput::IsReadOnly() const { return m_edit->isReadOnly(); }

void TextInput::SetBorder(bool on)
{
    m_border = on;
    ApplyStyle();
}

void TextInput::SetBorderColor(quint32 rgb)
{
    m_borderColor = rgb & 0xFFFFFF;
    ApplyStyle();
}

void TextInput::SetBackgroundColor(quint32 rgb)
{
    m_backgroundColor = rgb & 0xFFFFFF;
    ApplyStyle();
}

void TextInput::SetCursorPosition(int position) { m_edit->setCursorPosition(position); }

int TextInput::CursorPosition() const { return m_edit->cursorPosition(); }

void TextInput::SetFocus()
{
    // The proxy needs the focus within the scene and the line edit within the proxy. HasFocus
    // changes only once the resulting event reaches eventFilter.
    m_proxy->setFocus(Qt::OtherFocusReason);
    m_edit->setFocus(Qt::OtherFocusReason);
}

void TextInput::ClearFocus()
{
    m_proxy->clearFocus();
    if (QWidget* focused = m_edit->focusWidget())
        focused->clearFocus();
}

bool TextInput::HasFocus() const { return m_focused; }

bool TextInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = event->type() == QEvent::FocusIn;
        // Repeated events of the same kind emit nothing, so FocusChanged reports real changes
        // only.
        if (focused != m_focused) {
            m_focused = focused;
            emit FocusChanged(focused);
        }
    }
    // The event is passed on, as the line edit still has to handle it.
    return Node::eventFilter(watched, event);
}

void TextInput::ApplyStyle()
{
    // Rounded like the app's buttons; the radius follows the height.
    const int height = m_edit->height();
    const int radius = qMax(4, height / 3);
    const int border = m_border ? qMax(2, height / 14) : 0;
    // A height of 44 gives a radius of 14, a border of 3 and a side padding of 11. Each arg call
    // fills the lowest placeholders left, so the calls must keep this order.
    m_edit->setStyleSheet(QString("QLineEdit { background: %1; color: %2; border: %3px solid %4;"
                                  " border-radius: %5px; padding: 0px %6px; }")
                              .arg(Hex(m_backgroundColor), Hex(m_format.color))
                              .arg(border)
                              .arg(m_border ? Hex(m_borderColor) : QStringLiteral("transparent"))
                              .arg(radius)
                              .arg(qMax(4, height / 4)));
}
