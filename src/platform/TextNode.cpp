/*
 * Holds plain or rich text in a QTextDocument and lays it out only when a measurement, a paint or
 * auto-size needs it. Setters that affect the layout store their value, raise a dirty flag and end
 * in ApplyAutoSize, which may resize and move the box. EnsureLayout brings the document up to date
 * and caches the measured size, so code that reads m_doc, m_textWidth or m_textHeight calls it
 * first. With auto-size off, several setter calls in a row cost a single layout.
 */
#include "platform/TextNode.h"
#include "platform/Fonts.h"
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace {
int s_layoutCount = 0;

Qt::Alignment ToQt(TextFormat::Align align)
{
    switch (align) {
    case TextFormat::Align::Center: return Qt::AlignHCenter;
    case TextFormat::Align::Right: return Qt::AlignRight;
    case TextFormat::Align::Left: break;
    }
    return Qt::AlignLeft;
}

QString NormalizeBreaks(QString text)
{
    // The pair goes first: replacing lone \r first would turn one \r\n into two breaks.
    // "a\r\nb\rc" becomes "a\nb\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}
}  // namespace

QFont TextFormat::ToFont() const
{
    QFont f = Fonts::Font(font, size, bold);
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

TextNode::TextNode(QGraphicsItem* parent) : Node(parent)
{
    setFlag(ItemHasNoContents, false);
    // QTextDocument has a margin of its own by default, which would add to the GUTTER that paint
    // and ApplyAutoSize already allow for.
    m_doc.setDocumentMargin(0);
    m_doc.setUseDesignMetrics(true);
    m_doc.setUndoRedoEnabled(false);
}

void TextNode::SetFieldSize(qreal width, qreal height)
{
    width = qMax<qreal>(0, width);
    height = qMax<qreal>(0, height);
    if (width == m_width && height == m_height)
        return;
    // Must come before the members change, because the scene still needs the old boundingRect to
    // repaint and reindex the item.
    prepareGeometryChange();
    m_width = width;
    m_height = height;
    GeometryChanged();
}

void TextNode::SetText(const QString& text)
{
    m_text = NormalizeBreaks(text);
    m_html.clear();
    m_isHtml = false;
    m_formatOverRich = false;
    m_format = m_defaultFormat;
    ContentChanged();
}

QString TextNode::GetText() const
{
    if (!m_isHtml)
        return m_text;
    // The plain form of rich text exists only in the document, which may be stale until the layout
    // is made.
    EnsureLayout();
    return m_doc.toPlainText();
}

void TextNode::SetHtmlText(const QString& html)
{
    m_html = html;
    m_text.clear();
    m_isHtml = true;
    m_formatOverRich = false;
    m_format = m_defaultFormat;
    ContentChanged();
}

QString TextNode::GetHtmlText() const
{
    if (m_isHtml)
        return m_html;
    // Escaping comes first; done afterwards it would turn the inserted break tags into visible
    // text.
    return m_text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

void TextNode::SetTextFormat(const TextFormat& format)
{
    m_format = format;
    // Spans in rich text carry formats that override the document defaults, so EnsureLayout has to
    // merge this format over them. Plain text follows the defaults and needs no flag.
    if (m_isHtml)
        m_formatOverRich = true;
    ContentChanged();
}

void TextNode::SetWordWrap(bool on)
{
    if (on == m_wordWrap)
        return;
    m_wordWrap = on;
    m_contentDirty = true;  // the wrap mode is part of the document options
    GeometryChanged();
}

void TextNode::SetAutoSize(AutoSize mode)
{
    m_autoSize = mode;
    ApplyAutoSize();
}

void TextNode::SetBorder(bool on)
{
    m_border = on;
    update();
}

void TextNode::SetBorderColor(quint32 rgb)
{
    m_borderColor = rgb & 0xFFFFFF;
    update();
}

void TextNode::SetBackground(bool on)
{
    m_background = on;
    update();
}

void TextNode::SetBackgroundColor(quint32 rgb)
{
    m_backgroundColor = rgb & 0xFFFFFF;
    update();
}

qreal TextNode::TextWidth() const
{
    EnsureLayout();
    return m_textWidth;
}

qreal TextNode::TextHeight() const
{
    EnsureLayout();
    return m_textHeight;
}

int TextNode::NumLines() const
{
    EnsureLayout();
    if (m_doc.isEmpty())
        return 0;
    int lines = 0;
    // A block is a paragraph and may wrap, so one paragraph broken into three lines adds 3.
    for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next())
        lines += b.layout() ? b.layout()->lineCount() : 0;
    return lines;
}

void TextNode::ContentChanged()
{
    m_contentDirty = true;
    ApplyAutoSize();
    update();
}

void TextNode::GeometryChanged()
{
    m_widthDirty = true;
    ApplyAutoSize();
    update();
}

void TextNode::EnsureLayout() const
{
    if (!m_contentDirty && !m_widthDirty)
        return;
    ++s_layoutCount;
    if (m_contentDirty) {
        const QFont font = m_format.ToFont();
        m_doc.setDefaultFont(font);
        QTextOption option(ToQt(m_format.align));
        option.setWrapMode(m_wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        m_doc.setDefaultTextOption(option);
        if (m_isHtml) {
            m_doc.setHtml(m_html);
            // The merge has to follow setHtml, which replaces the content together with its
            // formats.
            if (m_formatOverRich) {
                // A format set on rich text restyles all of it, spans included.
                QTextCursor cursor(&m_doc);
                cursor.select(QTextCursor::Document);
                QTextCharFormat chars;
                chars.setFont(font, QTextCharFormat::FontPropertiesAll);
                chars.setForeground(m_format.Color());
                cursor.mergeCharFormat(chars);
                QTextBlockFormat block;
                block.setAlignment(ToQt(m_format.align));
                cursor.mergeBlockFormat(block);
            }
        } else {
            m_doc.setPlainText(m_text);
        }
    }
    // Clamped because a field width of 3 would give 3 - 4 = -1, which QTextDocument takes as no
    // width limit.
    m_doc.setTextWidth(qMax<qreal>(0, m_width - 2 * GUTTER));
    m_contentDirty = false;
    m_widthDirty = false;
    // An empty document still measures one line high, so its size is set to zero explicitly.
    if (m_doc.isEmpty()) {
        m_textWidth = 0;
        m_textHeight = 0;
    } else {
        m_textWidth = m_doc.idealWidth();
        m_textHeight = m_doc.size().height();
    }
}

void TextNode::ApplyAutoSize()
{
    if (m_autoSize == AutoSize::None)
        return;
    EnsureLayout();
    const qreal newHeight = m_textHeight + 2 * GUTTER;
    qreal newWidth = m_width;
    if (!m_wordWrap)
        newWidth = m_textWidth + 2 * GUTTER;
    if (newWidth == m_width && newHeight == m_height)
        return;
    // Say unwrapped text 56 wide needs a box of 60 and the box was 100. Center shifts by (100 -
    // 60) / 2 = 20 and Right by 40, which holds the centre or right edge in place; Left stays at
    // 0.
    qreal shift = 0;
    if (m_autoSize == AutoSize::Center)
        shift = (m_width - newWidth) / 2;
    else if (m_autoSize == AutoSize::Right)
        shift = m_width - newWidth;
    prepareGeometryChange();
    // The shift runs along the node's own x axis; mapToParent applies the node's scale and
    // rotation to it.
    if (shift != 0)
        setPos(mapToParent(QPointF(shift, 0)));
    const bool widthChanged = newWidth != m_width;
    m_width = newWidth;
    m_height = newHeight;
    if (widthChanged) {
        // The text now fills the box exactly; lay it out at the new width.
        m_doc.setTextWidth(qMax<qreal>(0, m_width - 2 * GUTTER));
    }
    update();
}

QRectF TextNode::boundingRect() const { return ContentRect().adjusted(-1, -1, 1, 1); }

void TextNode::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    EnsureLayout();
    const QRectF box = ContentRect();
    if (m_background)
        painter->fillRect(box, QColor::fromRgb(QRgb(0xFF000000u | m_backgroundColor)));
    if (m_border) {
        painter->setPen(QPen(QColor::fromRgb(QRgb(0xFF000000u | m_borderColor)), 1));
        painter->setBrush(Qt::NoBrush);
        // Half a unit in, the 1-unit pen stays inside the box: at width 100 the side strokes cover
        // 0 to 1 and 99 to 100.
        painter->drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (m_doc.isEmpty())
        return;
    painter->save();
    const QRectF inner = box.adjusted(GUTTER, GUTTER, -GUTTER, -GUTTER);
    const QSizeF docSize = m_doc.size();
    const bool overflows = docSize.height() > inner.height() || m_textWidth > inner.width();
    if (overflows)
        painter->setClipRect(box, Qt::IntersectClip);
    painter->translate(GUTTER, GUTTER);
    QAbstractTextDocumentLayout::PaintContext context;
    // The palette colour reaches only characters without a foreground of their own, which is how
    // plain text gets its colour while coloured spans keep theirs.
    context.palette.setColor(QPalette::Text, m_format.Color());
    m_doc.documentLayout()->draw(painter, context);
    painter->restore();
}

int TextNode::LayoutCount() { return s_layoutCount; }

qreal TextNode::SmallestTextPixelSize() const
{
    EnsureLayout();
    qreal smallest = 0;
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().trimmed().isEmpty())
                continue;
            const QFont font = fragment.charFormat().font();
            // pixelSize is -1 for a font sized in points, which is then converted at 96 dpi: 9 pt
            // gives 12 px.
            const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
            if (size > 0 && (smallest == 0 || size < smallest))
                smallest = size;
        }
    }
    return smallest;
}
