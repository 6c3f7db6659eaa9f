#pragma once
#include "platform/Node.h"
#include <QFont>
#include <QTextDocument>

// The look of a run of text: font role (see Fonts), size in px, colour as
// 0xRRGGBB, weight, horizontal alignment and extra space between letters in px.
struct TextFormat
{
    enum class Align { Left, Center, Right };

    QString font = QStringLiteral("Arial");
    qreal size = 12;
    quint32 color = 0x000000;
    bool bold = false;
    Align align = Align::Left;
    qreal letterSpacing = 0;

    QFont ToFont() const;
    QColor Color() const { return QColor::fromRgb(QRgb(0xFF000000u | color)); }
    bool operator==(const TextFormat&) const = default;
};

// A text field: a box of field width x height (unscaled units) showing plain or
// rich (HTML) text, top-aligned, aligned horizontally per its format, inside a
// 2-unit gutter on every side, and clipped to the box.
//
// Formats follow the usual text-field rules: new text (SetText, SetHtmlText)
// takes the default format; SetTextFormat restyles the current text only.
// TextWidth()/TextHeight() are the size of the laid-out text without the
// gutter, measured on the same layout that is drawn. Layout is lazy and redone
// only after something that affects it changed.
//
// With auto-size on, the box follows the text after every change: the height
// always, the width too unless word wrap is on; the box keeps its left edge,
// centre or right edge (the node moves) for Left, Center and Right.
class TextNode : public Node
{
    Q_OBJECT
    Q_PROPERTY(QString text READ GetText WRITE SetText)

public:
    enum class AutoSize { None, Left, Center, Right };
    enum class AntiAliasType { Normal, Advanced };
    static constexpr qreal GUTTER = 2;

    explicit TextNode(QGraphicsItem* parent = nullptr);

    // The box, in unscaled units (the node's scale applies on top).
    void SetFieldSize(qreal width, qreal height);
    void SetFieldWidth(qreal width) { SetFieldSize(width, m_height); }
    void SetFieldHeight(qreal height) { SetFieldSize(m_width, height); }
    qreal FieldWidth() const { return m_width; }
    qreal FieldHeight() const { return m_height; }

    // Content. GetText gives the plain text also for rich text.
    void SetText(const QString& text);
    QString GetText() const;
    void SetHtmlText(const QString& html);
    QString GetHtmlText() const;
    bool IsHtml() const { return m_isHtml; }

    // Formats.
    void SetTextFormat(const TextFormat& format);
    TextFormat GetTextFormat() const { return m_format; }
    void SetDefaultTextFormat(const TextFormat& format) { m_defaultFormat = format; }
    TextFormat GetDefaultTextFormat() const { return m_defaultFormat; }

    // Measured text, unscaled, without the gutter; 0 x 0 for no text.
    qreal TextWidth() const;
    qreal TextHeight() const;
    int NumLines() const;
    // The smallest font pixel size among the characters laid out (rich text
    // may size its spans), unscaled; 0 for no text.
    qreal SmallestTextPixelSize() const;

    // Layout flags. Multi-line is kept for callers that fit text (a
    // multi-line field may use its full width) and for copies; line breaks in
    // the text show either way. Word wrap breaks lines at the box width.
    void SetMultiline(bool on) { m_multiline = on; }
    bool IsMultiline() const { return m_multiline; }
    void SetWordWrap(bool on);
    bool WordWrap() const { return m_wordWrap; }
    void SetAutoSize(AutoSize mode);
    AutoSize GetAutoSize() const { return m_autoSize; }

    // Frame.
    void SetBorder(bool on);
    bool HasBorder() const { return m_border; }
    void SetBorderColor(quint32 rgb);
    quint32 BorderColor() const { return m_borderColor; }
    void SetBackground(bool on);
    bool HasBackground() const { return m_background; }
    void SetBackgroundColor(quint32 rgb);
    quint32 BackgroundColor() const { return m_backgroundColor; }

    // Kept so that a copied field carries them; they do not change drawing
    // (text is always drawn anti-aliased from the bundled outlines).
    void SetSelectable(bool on) { m_selectable = on; }
    bool IsSelectable() const { return m_selectable; }
    void SetAntiAliasType(AntiAliasType type) { m_antiAliasType = type; }
    AntiAliasType GetAntiAliasType() const { return m_antiAliasType; }
    void SetSharpness(qreal sharpness) { m_sharpness = sharpness; }
    qreal Sharpness() const { return m_sharpness; }
    void SetEmbedFonts(bool on) { m_embedFonts = on; }
    bool EmbedFonts() const { return m_embedFonts; }

    QRectF ContentRect() const override { return QRectF(0, 0, m_width, m_height); }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Number of layouts made by all text nodes (to check that layout is lazy).
    static int LayoutCount();

private:
    void ContentChanged();   // text or format: re-layout, then auto-size
    void GeometryChanged();  // box or wrapping only
    void EnsureLayout() const;
    void ApplyAutoSize();

    qreal m_width = 100;
    qreal m_height = 100;
    QString m_text;
    QString m_html;
    bool m_isHtml = false;
    bool m_formatOverRich = false;  // SetTextFormat applied over rich text
    TextFormat m_format;
    TextFormat m_defaultFormat;
    bool m_multiline = false;
    bool m_wordWrap = false;
    AutoSize m_autoSize = AutoSize::None;
    bool m_border = false;
    quint32 m_borderColor = 0x000000;
    bool m_background = false;
    quint32 m_backgroundColor = 0xFFFFFF;
    bool m_selectable = true;
    AntiAliasType m_antiAliasType = AntiAliasType::Normal;
    qreal m_sharpness = 0;
    bool m_embedFonts = false;

    mutable QTextDocument m_doc;
    mutable bool m_contentDirty = true;
    mutable bool m_widthDirty = true;
    mutable qreal m_textWidth = 0;
    mutable qreal m_textHeight = 0;
};
