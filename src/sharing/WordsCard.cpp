/*
 * Stacks a card's title, note, reserved band, choice cells and buttons downward from y = 0, then
 * moves them all up by half the height so that the origin is the centre. Cells are added and the
 * band is reserved first; Finish then gives every part its place and draws the background to the
 * height that came out. A derived card reads BandTop after that to place its own drawing.
 */
#include "sharing/WordsCard.h"
#include "furniture/SimpleButtonExtended.h"
#include "platform/TextNode.h"
#include "sharing/ChoiceCell.h"

namespace {
constexpr qreal PAD = 12;
constexpr qreal GAP = 6;
constexpr quint32 BLUE = 0x4A85FF;
constexpr quint32 PANEL = 0xE6EFFF;
constexpr quint32 INK = 0x2A3F66;

// The field is 232 wide, the card less its padding, and wraps, so a long note takes more lines and
// Finish measures its height.
TextNode* Text(Node* parent, qreal size, bool bold, quint32 color)
{
    auto* text = new TextNode(parent);
    TextFormat format;
    format.font = QStringLiteral("Arial Rounded MT Bold");
    format.size = size;
    format.bold = bold;
    format.color = color;
    format.align = TextFormat::Align::Center;
    text->SetDefaultTextFormat(format);
    text->SetMultiline(true);
    text->SetWordWrap(true);
    text->SetFieldSize(WordsCard::WIDTH - 2 * PAD, size * 1.4);
    text->SetAutoSize(TextNode::AutoSize::Left);
    return text;
}
}  // namespace

WordsCard::WordsCard(const QString& title, const QString& note, QGraphicsItem* parent)
    : DialogBox(parent), m_card(new ShapeNode(this))
{
    m_title = Text(this, 20, true, 0xFFFFFF);
    m_title->SetText(title);
    m_note = Text(this, 13, false, INK);
    m_note->SetText(note);
}

ChoiceCell* WordsCard::AddCell(int columns)
{
    // One column gives a cell 232 wide, two give 113 each with the gap of 6 between them; other
    // counts are clamped to these.
    const int across = qBound(1, columns, 2);
    const qreal width = (WIDTH - 2 * PAD - (across - 1) * GAP) / across;
    auto* cell = new ChoiceCell(width, CELL_HEIGHT, this);
    m_cells.append(cell);
    // Kept in step with m_cells, since Finish reads both lists by the same index.
    m_cellColumns.append(across);
    return cell;
}

void WordsCard::SetNote(const QString& note) { m_note->SetText(note); }
QString WordsCard::Note() const { return m_note->GetText(); }
QString WordsCard::Title() const { return m_title->GetText(); }

SimpleButtonExtended* WordsCard::Button(const QString& label) const
{
    for (SimpleButtonExtended* button : m_buttons)
        if (button->Name() == label)
            return button;
    // Also the answer for any label before Finish has made the buttons.
    return nullptr;
}

void WordsCard::Finish(const QStringList& buttons, const QString& type)
{
    // Top to bottom from y = 0; centred on the origin at the end.
    qreal y = PAD;
    const qreal titleHeight = 34;
    const qreal titleTop = y;
    m_title->setPos(-WIDTH / 2 + PAD, y + (titleHeight - m_title->FieldHeight()) / 2);
    y += titleHeight + GAP;
    m_note->setPos(-WIDTH / 2 + PAD, y);
    // An empty note takes no height of its own, only the gap.
    y += (m_note->GetText().isEmpty() ? 0 : m_note->TextHeight() + 2 * TextNode::GUTTER) + GAP;
    m_bandTop = y;
    y += m_band;
    const qreal gridTop = y;
    int row = -1, column = 0;
    for (int i = 0; i < m_cells.size(); ++i) {
        ChoiceCell* cell = m_cells[i];
        const int across = m_cellColumns[i];
        // The row < 0 test comes first, so index i - 1 is not read for the first cell. Cells of 2,
        // 2, 1 and 2 columns land in rows 0, 0, 1 and 2.
        if (row < 0 || column >= across || across != m_cellColumns[i - 1]) {
            ++row;
            column = 0;
        }
        cell->setPos(-WIDTH / 2 + PAD + column * (cell->boundingRect().width() + GAP), y + row * (CELL_HEIGHT + GAP));
        ++column;
    }
    // Without cells row is still -1, so the grid adds nothing.
    y += (row + 1) * (CELL_HEIGHT + GAP);
    const qreal gridBottom = y;
    qreal buttonHeight = 0;
    if (!buttons.isEmpty()) {
        y += GAP;
        const qreal step = (WIDTH - 2 * PAD) / buttons.size();
        for (int i = 0; i < buttons.size(); ++i) {
            SimpleButtonExtended* button = AddAnswerButton(buttons[i], buttons[i], QPointF(), type);
            buttonHeight = qMax(buttonHeight, button->DisplayedHeight());
            m_buttons.append(button);
            // Each button is centred in its equal share of the 232: two of them stand at x = -58
            // and 58.
            button->setPos(-WIDTH / 2 + PAD + step * (i + 0.5), 0);
        }
        // The tallest height is known only once every button exists, so a second pass puts them
        // all on one middle line.
        for (SimpleButtonExtended* button : m_buttons)
            button->setY(y + buttonHeight / 2);
        y += buttonHeight;
    }
    y += PAD;
    const qreal height = y;

    // The card, the title's pill and the panel behind the choices.
    m_card->Clear();
    m_card->FillRect(QRectF(-WIDTH / 2, 0, WIDTH, height), QColor::fromRgb(BLUE), 1.0, 18);
    m_card->FillRect(QRectF(-WIDTH / 2 + 4, 4, WIDTH - 8, height - 8), Qt::white, 1.0, 15);
    m_card->FillRect(QRectF(-WIDTH / 2 + PAD + 16, titleTop, WIDTH - 2 * PAD - 32, titleHeight), QColor::fromRgb(BLUE),
                     1.0, titleHeight / 2);
    if (!m_cells.isEmpty() || m_band > 0)
        m_card->FillRect(QRectF(-WIDTH / 2 + PAD - 6, m_bandTop - 4, WIDTH - 2 * PAD + 12, gridBottom - m_bandTop + 2),
                         QColor::fromRgb(PANEL), 1.0, 10);
    Q_UNUSED(gridTop);
    // Centred on the origin.
    for (QGraphicsItem* child : childItems())
        child->setY(child->y() - height / 2);
    // The band's top is a stored number and not a child item, so it is moved here along with the
    // rest.
    m_bandTop -= height / 2;
}
