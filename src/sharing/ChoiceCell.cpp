/*
 * Draws a rounded cell from two lines of text and a chosen flag, and reports a tap through
 * Clicked. SetText and SetChosen store their value and then call Redraw, which rebuilds the shape,
 * the ink and the line positions together. A tap does not change the chosen flag here: whoever
 * listens to Clicked decides and calls SetChosen.
 */
#include "sharing/ChoiceCell.h"
#include "platform/TextNode.h"
#include <QGraphicsSceneMouseEvent>

namespace {
constexpr quint32 BLUE = 0x4A85FF;
constexpr quint32 LIGHT_BLUE = 0x9CBCFF;
constexpr quint32 INK = 0x2A3F66;

TextNode* Line(Node* parent, qreal width, qreal size, bool bold)
{
    auto* line = new TextNode(parent);
    TextFormat format;
    format.font = QStringLiteral("Arial Rounded MT Bold");
    format.size = size;
    format.bold = bold;
    format.align = TextFormat::Align::Center;
    line->SetDefaultTextFormat(format);
    // Redraw repeats this factor of 1.5 with the sizes 13 and 11, so a change here has to be made
    // there too.
    line->SetFieldSize(width, size * 1.5);
    return line;
}
}  // namespace

ChoiceCell::ChoiceCell(qreal width, qreal height, QGraphicsItem* parent)
    : Node(parent), m_width(width), m_height(height), m_shape(new ShapeNode(this))
{
    m_first = Line(this, width - 8, 13, true);
    m_second = Line(this, width - 8, 11, false);
    setAcceptedMouseButtons(Qt::LeftButton);
    Redraw();
}

void ChoiceCell::SetText(const QString& firstLine, const QString& secondLine)
{
    m_first->SetText(firstLine);
    m_second->SetText(secondLine);
    Redraw();
}

void ChoiceCell::SetChosen(bool chosen)
{
    m_chosen = chosen;
    Redraw();
}

QString ChoiceCell::Text() const { return m_first->GetText() + QLatin1Char('\n') + m_second->GetText(); }

void ChoiceCell::Redraw()
{
    m_shape->Clear();
    const QRectF outer(0, 0, m_width, m_height);
    m_shape->FillRect(outer, QColor::fromRgb(m_chosen ? BLUE : LIGHT_BLUE), 1.0, 12);
    // The white fill sits 2.5 inside the light blue one, which leaves the rim showing.
    if (!m_chosen)
        m_shape->FillRect(outer.adjusted(2.5, 2.5, -2.5, -2.5), Qt::white, 1.0, 10);
    const quint32 ink = m_chosen ? 0xFFFFFF : INK;
    for (TextNode* line : {m_first, m_second}) {
        TextFormat format = line->GetDefaultTextFormat();
        format.color = ink;
        line->SetDefaultTextFormat(format);
        line->SetTextFormat(format);
    }
    const bool two = !m_second->GetText().isEmpty();
    const qreal firstHeight = 13 * 1.5, secondHeight = 11 * 1.5;
    // The two lines overlap by 4 to sit closer. In a cell 50 high they take 19.5 + 16.5 - 4 = 32,
    // so the first starts at 9 and the second at 24.5; a single line starts at 15.25.
    const qreal top = (m_height - (two ? firstHeight + secondHeight - 4 : firstHeight)) / 2;
    m_first->setPos(4, top);
    m_second->setPos(4, top + firstHeight - 4);
    m_second->setVisible(two);
}

// Qt sends the release just to an item that accepted the press, so without this no tap would be
// noticed.
void ChoiceCell::mousePressEvent(QGraphicsSceneMouseEvent* event) { event->accept(); }

void ChoiceCell::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (boundingRect().contains(event->pos()))
        emit Clicked();
}
