/*
 * Derives scales, text formats and grid cells from the screen size. Update stores the size and
 * works out the centre, aspect class and main scale, which the const members then read, so it has
 * to run first and again after each resize. The static helpers use only their arguments.
 * AdjustToScale sets an absolute scale, while the relative helpers multiply the scale a node
 * already has.
 */
#include "ui/Layout.h"
#include "platform/Node.h"
#include "platform/TextNode.h"
#include <algorithm>
#include <cmath>

// Picks the class at the smallest relative distance: 177 lies 44, 27 and 10 away from the three
// candidates, so it becomes 167. A raw aspect of 0 means no usable size and stays 0, which also
// avoids dividing by it.
int Layout::AspectClass(int rawAspect)
{
    if (rawAspect == 0)
        return 0;
    int best = 0;
    double bestDistance = 0;
    for (int candidate : {133, 150, 167}) {
        const double distance = std::abs(double(candidate - rawAspect)) / rawAspect;
        // A best of 0 marks that no candidate has been taken yet, so the first is accepted
        // whatever its distance.
        if (best == 0 || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

void Layout::Update(QSizeF size)
{
    m_screenSize = size;
    m_screenCenter = QPointF(size.width() / 2, size.height() / 2);
    // Truncated to whole hundredths: 768 x 1024 gives 133, and a main scale of 2.4. A zero width
    // gives 0 instead of a division by zero.
    const int raw = size.width() > 0 ? int(size.height() / size.width() * 100) : 0;
    m_aspectRatio = AspectClass(raw);
    m_mainScale = size.width() / 320.0;
}

double Layout::GetMainScale(bool reduceOn43) const
{
    // Of the three classes only 133 lies below 140, so just the squarest screens shrink: a main
    // scale of 2.4 becomes 2.16. The default here is to reduce, while AdjustToScale passes false
    // unless told otherwise.
    return (reduceOn43 && m_aspectRatio < 140) ? m_mainScale * 0.9 : m_mainScale;
}

void Layout::AdjustToScale(Node* node, bool reduceOn43, double factor) const
{
    const double s = GetMainScale(reduceOn43) * factor;
    node->SetScaleXY(s, s);
}

void Layout::AdjustToScaleRelativeToScreenWidth(Node* node, double ratio) const
{
    AdjustToScaleRelativeToX(node, ratio, m_screenSize.width());
}

void Layout::AdjustDialogBoxScale(Node* node, double ratio) const
{
    AdjustToScaleRelativeToScreenWidth(node, ratio);
}

QPointF Layout::GetProgressMeterSize() const
{
    return QPointF(m_screenSize.width(), m_screenSize.height() / 7);
}

QPointF Layout::GetProgressMeterPosition() const
{
    return QPointF(m_screenCenter.x(), m_screenSize.height() - 100);
}

namespace {
// Multiplies the node's displayed width and height by k.
void ScaleUniformlyBy(Node* node, double k)
{
    // Both axes take the same factor on top of their present scale, so a stretched or mirrored
    // node keeps its proportions and direction.
    node->SetScaleXY(node->GetScaleX() * k, node->GetScaleY() * k);
}
}

// Brings the displayed width to ratio * width, the height following along. A node shown 200 wide,
// with ratio 0.8 and width 320, is multiplied by 256 / 200 = 1.28. A node without width, such as
// an empty one, is left alone.
void Layout::AdjustToScaleRelativeToX(Node* node, double ratio, double width)
{
    const double current = node->DisplayedWidth();
    if (current > 0)
        ScaleUniformlyBy(node, ratio * width / current);
}

void Layout::AdjustToScaleRelativeToY(Node* node, double ratio, double height)
{
    const double current = node->DisplayedHeight();
    if (current > 0)
        ScaleUniformlyBy(node, ratio * height / current);
}

void Layout::AdjustScaleToFit(QSizeF box, Node* node, double factor)
{
    const double w = node->DisplayedWidth();
    const double h = node->DisplayedHeight();
    if (w <= 0 || h <= 0)
        return;
    // The tighter axis decides, so the node stays inside the box for factors up to 1: a 100 x 50
    // node in a 200 x 200 box with factor 0.9 grows by min(2, 4) * 0.9 = 1.8.
    ScaleUniformlyBy(node, std::min(box.width() / w, box.height() / h) * factor);
}

// Lists the cells row by row, so the cell at a given row and column has index row * columns +
// column. All cells share one scale. A column or row count of zero or less gives an empty list.
QList<PositionInGrid> Layout::SetAllowedWordPositionsArray4(int columns, int rows, QSizeF area,
                                                            QPointF margin, Node* metricsArt)
{
    QList<PositionInGrid> cells;
    if (columns <= 0 || rows <= 0)
        return cells;
    const double cellW = area.width() / columns;
    const double cellH = area.height() / rows;
    double scale = 1;
    // The margin is taken once from each cell dimension, not once per side. Without art of a
    // measurable size the scale stays 1.
    if (metricsArt && metricsArt->DisplayedWidth() > 0 && metricsArt->DisplayedHeight() > 0)
        scale = std::min((cellW - margin.x()) / metricsArt->DisplayedWidth(),
                         (cellH - margin.y()) / metricsArt->DisplayedHeight());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            PositionInGrid cell;
            // Offsets are counted from the middle of the grid and then moved to the area's corner:
            // with 3 columns in a width of 300, column 0 lands at (0 - 1) * 100 + 150 = 50.
            cell.x = (column - (columns - 1) / 2.0) * cellW + area.width() / 2;
            cell.y = (row - (rows - 1) / 2.0) * cellH + area.height() / 2;
            cell.m_column = column;
            cell.m_row = row;
            cell.m_scale = scale;
            cells.append(cell);
        }
    }
    return cells;
}

QList<PositionInGrid> Layout::SetAllowedWordPositionsArray3(int columns, int rows, Node* area,
                                                            QPointF margin, Node* metricsArt)
{
    // Only the node's size goes in, so the cells are relative to its corner and its position must
    // be added by the caller.
    return SetAllowedWordPositionsArray4(columns, rows, QSizeF(area->DisplayedWidth(), area->DisplayedHeight()),
                                         margin, metricsArt);
}

TextFormat Layout::GetGridHeaderTextFormat(double size) const
{
    if (size == 0)
        size = m_screenSize.height() / 35;
    TextFormat format;
    format.font = QStringLiteral("Arial");
    format.color = 0x555555;
    // The factor applies to a passed size as well as to the default: a screen 700 high gives 20,
    // hence text of 12.
    format.size = size * 0.6;
    return format;
}

TextFormat Layout::GetGridMainTextFormat(double size) const
{
    if (size == 0)
        size = m_screenSize.height() / 25;
    TextFormat format;
    format.font = QStringLiteral("Arial Rounded MT Bold");
    format.bold = true;
    format.color = 0x333333;
    format.size = size * 0.8;
    return format;
}

TextNode* Layout::GetGridPageTextField(int style, double size) const
{
    if (size == 0)
        size = m_screenSize.height() / 20;
    auto* field = new TextNode;
    field->SetSelectable(false);
    field->SetBorder(false);
    field->SetAntiAliasType(TextNode::AntiAliasType::Advanced);
    field->SetSharpness(0);
    field->SetEmbedFonts(true);
    field->SetFieldSize(m_screenSize.width(), size * 1.2);
    field->setPos(0, m_screenSize.height() / 50);

    struct Style { const char* font; double divisor; quint32 color; TextFormat::Align align; };
    static const Style styles[] = {
        {"Gill Sans Ultra Bold", 1, 0xFFFFFF, TextFormat::Align::Center},
        {"Arial", 1.6, 0x555555, TextFormat::Align::Center},
        {"Arial", 2.5, 0xFFFFFF, TextFormat::Align::Left},
        {"Arial", 2, 0xFFFFFF, TextFormat::Align::Left},
    };
    // Styles count from 1 and the table from 0; a style outside 1 to 4 falls back to the title.
    const Style& s = styles[(style >= 1 && style <= 4) ? style - 1 : 0];
    TextFormat format;
    format.font = QString::fromLatin1(s.font);
    format.bold = true;
    // The field's height follows the undivided size, so the styles share one box: at size 40 it is
    // 48 high, and style 2 writes text of 25 in it.
    format.size = size / s.divisor;
    format.color = s.color;
    format.align = s.align;
    field->SetDefaultTextFormat(format);
    field->SetTextFormat(format);
    return field;
}

void Layout::PlaceElement(Node* node, QSizeF areaSize, QPointF centre, double margin)
{
    const double w = node->DisplayedWidth();
    const double h = node->DisplayedHeight();
    if (w > 0 && h > 0) {
        const double s = std::min(areaSize.height() * (1 - margin) / h, areaSize.width() * (1 - margin) / w);
        node->SetScaleXY(s, s);
    }
    // With an area 100 high and margin 0.2 the node is at most 80 high and moves up 10, so a node
    // centred on its origin leaves the spare strip at the bottom.
    node->setPos(centre.x(), centre.y() - areaSize.height() * margin / 2);
}
