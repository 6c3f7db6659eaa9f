/*
 * Draws one page of words as a table and turns a tap into a row number and a column. Every change
 * of size, rows or marks ends in Rebuild, which deletes the content node and makes its children
 * again from m_rows, m_width and m_height. m_rows always holds m_nRows entries, padded with empty
 * ones, because Rebuild indexes it by row. Press and release share m_pressedRow, so a tap counts
 * only when both fall on the same row.
 */
#include "editor/CustomWordsGrid.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/Fonts.h"
#include "platform/TextNode.h"
#include <QGraphicsSceneMouseEvent>

CustomWordsGrid::CustomWordsGrid(int nRows, QGraphicsItem* parent) : Node(parent), m_nRows(nRows)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setFlag(ItemHasNoContents, false);  // hit-tested for taps; draws nothing itself
    // The filler rows must be in place before Rebuild, which reads m_rows[i] for every row.
    for (int i = 0; i < m_nRows; ++i)
        m_rows << CustomWordsRow{};
    Rebuild();
}

void CustomWordsGrid::SetSize(qreal width, qreal height)
{
    // Has to come before the new size is stored: boundingRect depends on it, and the scene must
    // still see the old rectangle.
    prepareGeometryChange();
    m_width = width;
    m_height = height;
    Rebuild();
}

void CustomWordsGrid::SetRows(const QList<CustomWordsRow>& rows)
{
    // Rows beyond m_nRows are dropped and a short list is padded. The marks are those of the new
    // rows, so earlier ones do not carry over.
    m_rows = rows.mid(0, m_nRows);
    while (m_rows.size() < m_nRows)
        m_rows << CustomWordsRow{};
    Rebuild();
}

void CustomWordsGrid::MarkNeedsRecording(const QStringList& ids)
{
    bool changed = false;
    for (CustomWordsRow& row : m_rows) {
        // The mark is set both ways: a row whose ID is not in the list loses the mark it had.
        const bool marked = !row.word.isEmpty() && ids.contains(row.soundFileName);
        changed = changed || marked != row.needsRecording;
        row.needsRecording = marked;
    }
    if (changed)
        Rebuild();
}

qreal CustomWordsGrid::WordColumnWidth() const
{
    // Multiplying by m_width first keeps the sum in floating point: a width of 288 gives 288 * 20
    // / 30 = 192.
    return m_width * WORD_COLUMN_WIDTH / (WORD_COLUMN_WIDTH + ACTIONS_COLUMN_WIDTH);
}

QPointF CustomWordsGrid::GetIconPosition(qreal columnWidth, qreal rowHeight)
{
    return QPointF(columnWidth * 0.75, rowHeight / 2);
}

QPointF CustomWordsGrid::CellCentre(int row, bool actions) const
{
    const qreal h = RowHeight();
    // The header takes the first row's height, hence row + 1. With h = 20, row 0 is centred at y =
    // 30.
    const qreal y = (row + 1) * h + h / 2;
    if (actions)
        return QPointF(WordColumnWidth() + GetIconPosition(m_width - WordColumnWidth(), h).x(), y);
    return QPointF(WordColumnWidth() / 2, y);
}

bool CustomWordsGrid::IsIconShown(int row) const
{
    // An entry is null when the icon art could not be made, so the pointer is tested as well as
    // the index.
    return row >= 0 && row < m_icons.size() && m_icons[row] && m_icons[row]->isVisible();
}

QRectF CustomWordsGrid::boundingRect() const { return QRectF(0, 0, m_width, m_height); }

void CustomWordsGrid::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void CustomWordsGrid::Rebuild()
{
    // Deleting the node deletes its children too, which leaves the pointers in m_icons dangling
    // until the list is cleared.
    delete m_content;
    m_icons.clear();
    m_content = new Node(this);
    const qreal h = RowHeight();
    const qreal wordW = WordColumnWidth();
    const qreal actionsW = m_width - wordW;

    auto* header = new ShapeNode(m_content);
    header->FillRect(QRectF(0, 0, m_width, h), QColor(0x4A, 0x85, 0xFF), 1.0, qMin(10.0, h / 3));
    auto headerText = [&](const QString& text, qreal x, qreal w) {
        auto* field = new TextNode(m_content);
        TextFormat format;
        format.font = QStringLiteral("Arial Rounded MT Bold");
        format.bold = true;
        format.size = h * 0.5;
        format.color = 0xFFFFFF;
        format.align = TextFormat::Align::Center;
        field->SetDefaultTextFormat(format);
        field->SetTextFormat(format);
        field->SetFieldSize(w, h);
        field->SetText(text);
        field->setPos(x, (h - field->TextHeight()) / 2);
    };
    headerText(QStringLiteral("Word"), 0, wordW);
    headerText(QStringLiteral("Actions"), wordW, actionsW);

    for (int i = 0; i < m_nRows; ++i) {
        const qreal top = (i + 1) * h;
        const QString skin = (i % 2 == 0) ? QStringLiteral("CellRenderer_upSkin2") : QStringLiteral("CellRenderer_upSkin");
        for (int column = 0; column < 2; ++column) {
            if (auto* bkg = qobject_cast<ArtClip*>(ArtLibrary::Create(skin))) {
                const QRectF art = bkg->ContentRect();
                const qreal x = column == 0 ? 0 : wordW;
                const qreal w = column == 0 ? wordW : actionsW;
                bkg->setParentItem(m_content);
                bkg->SetScaleXY(w / art.width(), h / art.height());
                // The art's own rectangle need not start at 0, so its scaled left and top are
                // taken off. The scale must be set first, as it is read back here.
                bkg->setPos(x - art.left() * bkg->GetScaleX(), top - art.top() * bkg->GetScaleY());
            }
        }
        const CustomWordsRow& row = m_rows[i];
        TextNode* text = nullptr;
        if (!row.word.isEmpty()) {
            text = new TextNode(m_content);
            TextFormat format;
            format.font = Fonts::QUIZ_WORD;
            format.size = h * 0.62;
            format.color = row.needsRecording ? 0x8A8A8A : 0x555555;
            format.align = TextFormat::Align::Left;
            text->SetDefaultTextFormat(format);
            text->SetTextFormat(format);
            text->SetFieldSize(wordW - h * 0.4, h);
            text->SetText(row.word);
            text->setPos(h * 0.4, top + (h - text->TextHeight()) / 2);
        }
        if (row.needsRecording && text) {
            // A warm tag after the word: it cannot be heard until it is
            // recorded again. A long word gives up room to it.
            auto* tagText = new TextNode(m_content);
            TextFormat tagFormat;
            tagFormat.font = QStringLiteral("Arial Rounded MT Bold");
            tagFormat.bold = true;
            // The tag's text never goes below 11: a row 20 high would give only 7.2.
            tagFormat.size = qMax<qreal>(h * 0.36, 11.0);
            tagFormat.color = 0xFFFFFF;
            tagFormat.align = TextFormat::Align::Center;
            tagText->SetDefaultTextFormat(tagFormat);
            tagText->SetTextFormat(tagFormat);
            tagText->SetText(NEEDS_RECORDING_TEXT);
            const qreal tagW = tagText->TextWidth() + h * 0.5;
            const qreal gap = h * 0.25;
            const qreal wordRight = h * 0.4 + TextNode::GUTTER + text->TextWidth();
            // The tag follows the word unless that would push it past the column's edge. With h =
            // 20, wordW = 192 and tagW = 70 it starts at 119 at the latest, and the word's field
            // is then cut to 119 - 5 - 8 = 106.
            const qreal tagX = qMin(wordRight + gap, wordW - tagW - h * 0.15);
            text->SetFieldSize(qMax<qreal>(h, tagX - gap - h * 0.4), h);
            tagText->SetFieldSize(tagW, h);
            const qreal tagH = qMin(h * 0.8, tagText->TextHeight() + 2);
            auto* tag = new ShapeNode(m_content);
            tag->FillRect(QRectF(tagX, top + (h - tagH) / 2, tagW, tagH), QColor::fromRgb(WARNING_COLOR), 1.0, tagH / 2);
            // The shape was made after the text, since its size comes from it, and would otherwise
            // cover it.
            tag->stackBefore(tagText);
            tagText->setPos(tagX, top + (h - tagText->TextHeight()) / 2);
        }
        ArtClip* icon = qobject_cast<ArtClip*>(ArtLibrary::Create(QStringLiteral("edit_icon")));
        if (icon) {
            icon->setParentItem(m_content);
            const QRectF art = icon->ContentRect();
            icon->SetScale(0.8 * h / qMax<qreal>(1, art.height()));
            icon->setPos(QPointF(wordW, top) + GetIconPosition(actionsW, h));
            // Filler rows get a hidden icon, so that m_icons has one entry for each row and its
            // index is the row number.
            icon->setVisible(!row.word.isEmpty());
        }
        m_icons << icon;
    }
}

int CustomWordsGrid::RowAt(QPointF p) const
{
    const qreal h = RowHeight();
    if (p.x() < 0 || p.x() > m_width || p.y() < h || p.y() >= m_height)
        return -1;
    // With h = 20, y = 45 gives int(2.25) - 1 = row 1. The bound catches rounding at the bottom
    // edge.
    return qBound(0, int(p.y() / h) - 1, m_nRows - 1);
}

void CustomWordsGrid::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_pressedRow = RowAt(event->pos());
    // A press on the header is refused, so it can pass to an item beneath and no release follows
    // here.
    event->setAccepted(m_pressedRow >= 0);
}

void CustomWordsGrid::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const int row = RowAt(event->pos());
    // The column is read where the finger lifts, so sliding from the word to the icon within one
    // row counts as an Actions tap.
    if (row >= 0 && row == m_pressedRow)
        emit RowTapped(row, event->pos().x() >= WordColumnWidth());
    m_pressedRow = -1;
}
