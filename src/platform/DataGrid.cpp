/*
 * Embeds a table view in a graphics scene and shows rows that can be sorted by column, with its
 * own header and cell painting. Rows are added to an item model, while the view and the row
 * numbers callers pass go through a sorting proxy, so row 0 is the first one shown. A transparent
 * item over the header turns presses into header taps, which move the sort indicator, and the view
 * sorts in response. SetGeometry gives the grid its sizes. Delegates describe a cell as a
 * CellLook, and painting and text measuring both lay it out with LayOutText.
 */
#include "platform/DataGrid.h"
#include <QFontInfo>
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/PictureCache.h"
#include "platform/TextFit.h"
#include <QGraphicsSceneMouseEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <cmath>

// Sorts by each column's sort value, as text or as numbers, keeping filler
// rows after the real ones whichever way the sort goes.
class DataGridSortModel : public QSortFilterProxyModel
{
public:
    // `kinds` holds one entry per column, in column order; a column beyond its end compares as
    // text.
    DataGridSortModel(QList<DataGridColumn::Sort> kinds, QObject* parent)
        : QSortFilterProxyModel(parent), m_kinds(std::move(kinds))
    {
        // Sorting reads a separate value from the one displayed, so a cell can show formatted text
        // and still sort by the number behind it.
        setSortRole(DataGrid::SortRole);
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const bool leftFiller = left.data(DataGrid::FillerRole).toBool();
        const bool rightFiller = right.data(DataGrid::FillerRole).toBool();
        if (leftFiller || rightFiller) {
            if (leftFiller == rightFiller)
                return false;  // both filler: the stable sort keeps the added order
            // A descending sort asks lessThan(right, left): answer so that the
            // filler row comes last either way.
            return sortOrder() == Qt::AscendingOrder ? rightFiller : leftFiller;
        }
        const QVariant a = left.data(DataGrid::SortRole);
        const QVariant b = right.data(DataGrid::SortRole);
        const int column = left.column();
        // A value that cannot be read as a number counts as 0 here.
        if (column >= 0 && column < m_kinds.size() && m_kinds[column] == DataGridColumn::Sort::Numeric)
            return a.toDouble() < b.toDouble();
        // With case folded on both sides, "Apple" and "apple" count as equal and the stable sort
        // leaves them in their existing order.
        return QString::localeAwareCompare(a.toString().toCaseFolded(), b.toString().toCaseFolded()) < 0;
    }

private:
    QList<DataGridColumn::Sort> m_kinds;
};

// The header row: one rounded band across the grid, each section's text in
// it, and a small triangle beside the text of the column the rows are sorted by.
class DataGridHeader : public QHeaderView
{
public:
    DataGridHeader(const QList<DataGridColumn>& columns, QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent), m_columns(columns)
    {
    }
    const DataGridHeaderStyle& Style() const { return m_style; }
    void SetStyle(const DataGridHeaderStyle& style)
    {
        // A header view paints on its viewport, so that is the widget to refresh.
        m_style = style;
        viewport()->update();
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Each section fills the band of the whole header but is clipped to its own part, so the
        // sections join into one shape and only the outer corners are round.
        painter->setClipRect(rect);
        const QRectF band(0.5, 0.5, viewport()->width() - 1.0, height() - 1.0);
        QPainterPath path;
        path.addRoundedRect(band, m_style.cornerRadius, m_style.cornerRadius);
        painter->fillPath(path, m_style.fill);

        // Sizes follow the header height with a lower limit: 40 pixels give a pad of 10 and an
        // arrow of 12.
        const qreal pad = std::max(4.0, rect.height() * 0.25);
        const qreal arrow = std::max(6.0, rect.height() * 0.3);
        const bool sorted = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
        const Qt::Alignment align = logicalIndex < m_columns.size() ? m_columns[logicalIndex].headerAlign : Qt::AlignLeft;
        QRectF textRect = QRectF(rect).adjusted(pad, 0, -pad, 0);
        // Room for the triangle is set aside before the label is elided, so a long label is
        // shortened instead of running under it. Right-aligned text has the triangle on its left.
        if (sorted) {
            if (align & Qt::AlignRight)
                textRect.setLeft(textRect.left() + arrow + pad / 2);
            else
                textRect.setRight(textRect.right() - arrow - pad / 2);
        }
        painter->setFont(m_style.font);
        painter->setPen(m_style.text);
        const QFontMetricsF metrics(m_style.font);
        const QString label = metrics.elidedText(model()->headerData(logicalIndex, Qt::Horizontal).toString(),
                                                 Qt::ElideRight, textRect.width());
        painter->drawText(textRect, int(align | Qt::AlignVCenter), label);

        if (sorted) {
            // Measured on the elided label, since that is the text actually drawn.
            const qreal textWidth = metrics.horizontalAdvance(label);
            const qreal x = (align & Qt::AlignRight) ? textRect.right() - textWidth - pad / 2 - arrow
                                                     : textRect.left() + textWidth + pad / 2;
            const qreal cy = rect.center().y() + 0.5;
            const qreal h = arrow * 0.6;
            QPolygonF triangle;
            // y grows downwards, so the tip at cy - h / 2 points up for an ascending sort.
            if (sortIndicatorOrder() == Qt::AscendingOrder)
                triangle << QPointF(x, cy + h / 2) << QPointF(x + arrow, cy + h / 2) << QPointF(x + arrow / 2, cy - h / 2);
            else
                triangle << QPointF(x, cy - h / 2) << QPointF(x + arrow, cy - h / 2) << QPointF(x + arrow / 2, cy + h / 2);
            painter->setPen(Qt::NoPen);
            painter->setBrush(m_style.indicator);
            painter->drawPolygon(triangle);
        }
        painter->restore();
    }

private:
    QList<DataGridColumn> m_columns;
    DataGridHeaderStyle m_style;
};

// Takes the header's presses, over its sections and in the touch band above
// them, and makes a press released over the same column's area a header tap.
// It lies over the header row and draws nothing.
class DataGridHeaderTouch : public QGraphicsItem
{
public:
    // As a child of the grid it shares the grid's coordinates and lies above the embedded view, so
    // it gets left presses on the header before the view does.
    explicit DataGridHeaderTouch(DataGrid* grid) : QGraphicsItem(grid), m_grid(grid)
    {
        setAcceptedMouseButtons(Qt::LeftButton);
    }
    // Called before the header's areas change.
    void AreasChanging() { prepareGeometryChange(); }

    QRectF boundingRect() const override
    {
        // The union of the columns' hit areas; with no columns it is empty and takes no presses.
        QRectF all;
        for (int c = 0; c < m_grid->ColumnCount(); ++c)
            all = all.united(m_grid->HeaderHitRect(c));
        return all;
    }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override
    {
        // Remembers the column until the release. A press outside the columns is ignored, so it
        // goes on to whatever lies beneath.
        m_pressed = event->button() == Qt::LeftButton ? ColumnAt(event->pos()) : -1;
        if (m_pressed < 0)
            event->ignore();
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override
    {
        const int pressed = m_pressed;
        if (event->button() != Qt::LeftButton || pressed < 0)
            return;
        // Cleared before the tap is reported, so whatever the tap sets off starts with no press
        // pending. A release over another column ends the press without a tap.
        m_pressed = -1;
        if (ColumnAt(event->pos()) == pressed)
            m_grid->ClickHeader(pressed);
    }
    bool sceneEvent(QEvent* event) override
    {
        // Losing the mouse grab mid-press (a dialog took it) cancels the press.
        if (event->type() == QEvent::UngrabMouse)
            m_pressed = -1;
        return QGraphicsItem::sceneEvent(event);
    }

private:
    int ColumnAt(QPointF pos) const
    {
        // QRectF::contains includes the edges, so a point on the border of two columns belongs to
        // the first.
        for (int c = 0; c < m_grid->ColumnCount(); ++c)
            if (m_grid->HeaderHitRect(c).contains(pos))
                return c;
        return -1;
    }

    DataGrid* m_grid;
    int m_pressed = -1;
};

DataGrid::DataGrid(QList<DataGridColumn> columns, QGraphicsItem* parent)
    : QGraphicsProxyWidget(parent), m_columns(std::move(columns))
{
    m_view = new QTableView;
    // Embedded before anything sizes it, so it never becomes a window of its own.
    setWidget(m_view);
    // The models and the header are children of the view, and the proxy widget owns the view
    // through setWidget, so the defaulted destructor has nothing to delete by hand.
    m_model = new QStandardItemModel(0, int(m_columns.size()), m_view);
    QList<DataGridColumn::Sort> kinds;
    for (int c = 0; c < m_columns.size(); ++c) {
        m_model->setHeaderData(c, Qt::Horizontal, m_columns[c].header);
        m_model->setHeaderData(c, Qt::Horizontal, int(m_columns[c].firstOrder), Qt::InitialSortOrderRole);
        kinds << m_columns[c].sort;
    }
    m_sorted = new DataGridSortModel(kinds, m_view);
    m_sorted->setSourceModel(m_model);

    m_header = new DataGridHeader(m_columns, m_view);
    m_view->setHorizontalHeader(m_header);
    m_header->show();  // the view is shown already (it is embedded), so its new header must be too
    m_view->setModel(m_sorted);

    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setShowGrid(false);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Qt's style-dependent minimum could otherwise override small row heights; the header gets the
    // same limit for narrow columns.
    m_view->verticalHeader()->setMinimumSectionSize(1);
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setMinimumSectionSize(1);
    m_header->setStretchLastSection(false);
    m_header->setHighlightSections(false);
    m_header->setSectionsClickable(true);
    m_header->setSortIndicatorShown(true);
    // No sort until a header is tapped: rows show in the order they were added.
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the header's current indicator, so the indicator has to
    // be at -1 before this call.
    m_view->setSortingEnabled(true);

    // Transparent: the delegates and the header draw everything.
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Button, Qt::transparent);
    m_view->setPalette(palette);
    m_view->setAutoFillBackground(false);
    m_view->viewport()->setAutoFillBackground(false);
    m_header->setPalette(palette);
    m_header->setAutoFillBackground(false);
    m_header->viewport()->setAutoFillBackground(false);

    SetHeaderStyle(DataGridHeaderStyle());
    // Comes after the header exists, because its bounding rect asks the grid for header positions.
    // SetGeometry and SetHeaderTouchMargin use it without a null check.
    m_headerTouch = new DataGridHeaderTouch(this);
}

DataGrid::~DataGrid() = default;

void DataGrid::SetGeometry(QPointF topLeft, qreal width, qreal headerHeight, qreal rowHeight, int visibleRows)
{
    // The touch item's area is computed from header sizes, so the scene has to be told before any
    // of them change.
    m_headerTouch->AreasChanging();
    // Heights and width become whole pixels of at least 1, so a row height of 31.6 becomes 32 and
    // the rows fall on pixel edges.
    m_headerHeight = std::max(1, int(std::lround(headerHeight)));
    m_rowHeight = std::max(1, int(std::lround(rowHeight)));
    const int w = std::max(1, int(std::lround(width)));
    m_header->setFixedHeight(m_headerHeight);
    m_view->verticalHeader()->setDefaultSectionSize(m_rowHeight);

    qreal total = 0;
    for (const DataGridColumn& column : m_columns)
        total += column.proportion;
    int used = 0;
    // Three equal columns in 100 pixels become 33, 33 and 34. If the proportions add up to 0, the
    // last column gets the whole width.
    for (int c = 0; c < m_columns.size(); ++c) {
        // The last column takes what rounding left over, so the columns fill the width.
        const int cw = c + 1 == m_columns.size() ? w - used
                                                 : int(std::lround(w * m_columns[c].proportion / (total > 0 ? total : 1)));
        m_header->resizeSection(c, cw);
        used += cw;
    }
    // The height is exactly the header plus the visible rows. The view has no scroll bars, so
    // further rows lie outside its visible area.
    const QSize size(w, m_headerHeight + m_rowHeight * std::max(0, visibleRows));
    m_view->resize(size);
    setPos(topLeft);
    resize(size);
    // Lays the header and the rows out now, not at the next event round, so
    // the first tap and the first frame find them in place.
    m_view->doItemsLayout();
}

void DataGrid::SetHeaderStyle(const DataGridHeaderStyle& style) { m_header->SetStyle(style); }

void DataGrid::SetHeaderTouchMargin(qreal margin)
{
    m_headerTouch->AreasChanging();
    // The margin widens only the touch areas, not what is drawn; a negative one counts as 0.
    m_headerTouchMargin = std::max<qreal>(0, margin);
}

// Lays out each visible cell as paint would and keeps the smallest font size met, starting with
// the header's. Returns 0 if no font gave a size.
qreal DataGrid::SmallestTextPixelSize() const
{
    qreal smallest = 0;
    const auto take = [&smallest](const QFont& font) {
        // QFontInfo gives the pixel size really used, also for a font that was set in points. A
        // `smallest` of 0 means none has been taken yet.
        const qreal px = QFontInfo(font).pixelSize();
        if (px > 0 && (smallest == 0 || px < smallest))
            smallest = px;
    };
    take(m_header->Style().font);
    const QAbstractItemModel* shown = m_view->model();
    const QRect viewport = m_view->viewport()->rect();
    for (int column = 0; column < shown->columnCount(); ++column) {
        // Only a GridCellDelegate can tell how its text is set, so columns with another delegate
        // are left out.
        const auto* delegate = qobject_cast<const GridCellDelegate*>(m_view->itemDelegateForColumn(column));
        if (!delegate)
            continue;
        for (int row = 0; row < shown->rowCount(); ++row) {
            const QModelIndex index = shown->index(row, column);
            const QRect cell = m_view->visualRect(index);
            const GridCellDelegate::CellLook look = delegate->Look(index);
            // visualRect is in viewport coordinates, so it can be compared with the viewport's own
            // rect. Cells out of view and blank cells show no text and do not count.
            if (!cell.intersects(viewport) || look.text.trimmed().isEmpty())
                continue;
            // Set as the cell's paint sets it.
            const qreal available = std::max(1.0, cell.width() - 2 * look.padding);
            take(GridCellDelegate::LayOutText(look, QSizeF(available, cell.height())).font);
        }
    }
    return smallest;
}

void DataGrid::SetColumnDelegate(int column, QStyledItemDelegate* delegate)
{
    if (!delegate)
        return;
    // setItemDelegateForColumn does not take ownership, so the view is made the parent. A delegate
    // that is replaced later stays a child of the view.
    delegate->setParent(m_view);
    m_view->setItemDelegateForColumn(column, delegate);
}

// Short lists are allowed: a missing value becomes an empty cell, and a missing sort value falls
// back to the displayed one.
void DataGrid::AddRow(const QVariantList& values, const QVariantList& sortValues, bool filler, const QVariant& rowData)
{
    QList<QStandardItem*> items;
    for (int c = 0; c < m_columns.size(); ++c) {
        auto* item = new QStandardItem;
        // Enabled and nothing else, so cells cannot be selected or edited.
        item->setFlags(Qt::ItemIsEnabled);
        const QVariant value = c < values.size() ? values[c] : QVariant();
        item->setData(value, Qt::DisplayRole);
        item->setData(c < sortValues.size() ? sortValues[c] : value, SortRole);
        // Set on every cell of the row, because lessThan reads it from whichever column is being
        // sorted, while IsFiller looks only at column 0.
        item->setData(filler, FillerRole);
        item->setData(rowData, RowDataRole);
        items << item;
    }
    // The model takes ownership of the items.
    m_model->appendRow(items);
}

// Removes only the rows. The model's own clear() would drop the column headers too. The chosen
// sort stays and applies to rows added later.
void DataGrid::Clear() { m_model->removeRows(0, m_model->rowCount()); }

// Filler rows are counted too.
int DataGrid::RowCount() const { return m_sorted->rowCount(); }

// A row or column out of range gives an invalid index, so Value and RowData return an empty
// variant and IsFiller returns false.
QModelIndex DataGrid::ShownIndex(int row, int column) const { return m_sorted->index(row, column); }

QVariant DataGrid::Value(int row, int column) const { return ShownIndex(row, column).data(Qt::DisplayRole); }
QVariant DataGrid::RowData(int row) const { return ShownIndex(row, 0).data(RowDataRole); }
bool DataGrid::IsFiller(int row) const { return ShownIndex(row, 0).data(FillerRole).toBool(); }

void DataGrid::SortByColumn(int column, Qt::SortOrder order) { m_view->sortByColumn(column, order); }

// A tap on the sorted column reverses it, and a tap on another starts with that column's
// firstOrder. If that is descending, the first tap sorts descending and the second ascending.
void DataGrid::ClickHeader(int column)
{
    if (column < 0 || column >= ColumnCount())
        return;
    const Qt::SortOrder order = m_header->sortIndicatorSection() == column
                                    ? (m_header->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                            : Qt::AscendingOrder)
                                    : m_columns[column].firstOrder;
    // The view follows the header's indicator and sorts the rows.
    m_header->setSortIndicator(column, order);
}
// Read from the proxy, which does the sorting; -1 while the rows are in the order they were added.
int DataGrid::SortColumn() const { return m_sorted->sortColumn(); }
Qt::SortOrder DataGrid::SortOrder() const { return m_sorted->sortOrder(); }

qreal DataGrid::ColumnWidth(int column) const { return m_header->sectionSize(column); }

QRectF DataGrid::HeaderRect(int column) const
{
    // The view has no frame and its vertical header is hidden, so section positions in the
    // header's viewport are also positions in the grid.
    return QRectF(m_header->sectionViewportPosition(column), 0, m_header->sectionSize(column), m_headerHeight);
}

QRectF DataGrid::HeaderHitRect(int column) const
{
    // Extends upwards only, so the touch area does not cover the first row.
    return HeaderRect(column).adjusted(0, -m_headerTouchMargin, 0, 0);
}

QRectF DataGrid::CellRect(int row, int column) const
{
    // visualRect is relative to the viewport, which starts below the header, so the result is
    // shifted into the grid's coordinates.
    const QRect cell = m_view->visualRect(ShownIndex(row, column));
    return QRectF(cell).translated(m_view->viewport()->pos());
}

// Cell renderers.

QFont GridCellDelegate::FittedFont(const QFont& base, const QStringList& lines, QSizeF room, qreal minPixelSize)
{
    TextFit::Rules rules;
    // pixelSize() is -1 for a font set in points; its point size is then the upper limit.
    rules.largest = base.pixelSize() > 0 ? base.pixelSize() : base.pointSizeF();
    // The lower limit must not exceed the upper one: a 10 pixel font with a minimum of 12 stays at
    // 10.
    rules.floor = std::min(rules.largest, minPixelSize);
    rules.search = TextFit::Rules::Search::Proportional;
    rules.heightTolerance = 0.5;
    return TextFit::FitLines(base, lines, room, rules);
}

namespace {
QStringList Lines(const QString& text)
{
    // Empty text gives one empty line, so the list always has a first entry for LayOutText.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

bool Fits(const QFont& font, const QStringList& lines, qreal width)
{
    return TextFit::WidestRun(font, lines) <= width;
}

// The line split in two at the space nearest its middle.
QStringList SplitInTwo(const QString& line)
{
    // In "Total games won" the middle is 7 and the spaces are at 5 and 11, so it splits into
    // "Total" and "games won". On a tie the earlier space wins, and a line without spaces comes
    // back as a single entry.
    int best = -1;
    for (int i = 0; i < line.size(); ++i)
        if (line[i] == QLatin1Char(' ') && (best < 0 || std::abs(i - line.size() / 2) < std::abs(best - line.size() / 2)))
            best = i;
    if (best < 0)
        return {line};
    return {line.left(best).trimmed(), line.mid(best + 1).trimmed()};
}
}  // namespace

// Tries the least change first: one line, shrunk down to the minimum size, then two lines if
// wrapping is allowed, then the narrow font. The result can still be too wide, and paint then
// elides it.
GridCellDelegate::CellText GridCellDelegate::LayOutText(const CellLook& look, QSizeF room)
{
    CellText set;
    set.lines = Lines(look.text);
    set.font = FittedFont(look.font, set.lines, room, look.minPixelSize);
    // Text that already has line breaks keeps them and is not split again.
    if (look.wrap && set.lines.size() == 1) {
        const QStringList two = SplitInTwo(set.lines.first());
        if (two.size() == 2) {
            // Two lines keep clear of the row's edges.
            const QFont twoLineFont = FittedFont(look.font, two, QSizeF(room.width(), room.height() * 0.8), look.minPixelSize);
            const bool oneFits = Fits(set.font, set.lines, room.width());
            // Two lines win if one line is too wide even after shrinking and they are not, or if
            // they allow larger text, say 14 pixels against 11.
            if ((!oneFits && Fits(twoLineFont, two, room.width())) || twoLineFont.pixelSize() > set.font.pixelSize()) {
                set.lines = two;
                set.font = twoLineFont;
            }
        }
    }
    // Keeps the line split chosen above and changes only the font. A narrow font without a pixel
    // size counts as not given.
    if (!Fits(set.font, set.lines, room.width()) && look.narrowFont.pixelSize() > 0)
        set.font = FittedFont(look.narrowFont, set.lines, room, look.minPixelSize);
    return set;
}

QPixmap GridCellDelegate::ArtPicture(const QString& name, QSize size)
{
    const SvgArt* art = ArtLibrary::FindSvgArt(name);
    // An unknown name, an empty size or art without bounds gives a null pixmap.
    if (size.isEmpty() || !art || art->Bounds(-1).isEmpty())
        return {};
    // The background stretched edge to edge, without the padding of a clip's picture.
    const PictureKey key{name, -1, size, 0, {}};
    return PictureCache::Get(key, [art, size](QSvgRenderer* renderer) {
               return PictureCache::Drawn{
                   ArtClip::DrawFrame(art, -1, art->Bounds(-1), size.width(), size.height(), renderer, 0), {}};
           }).pixmap;
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CellLook look = Look(index);
    const QRect cell = option.rect;
    painter->save();
    if (!look.backgroundArt.isEmpty()) {
        // The picture is made for the whole row at the device's pixel size;
        // this cell draws its own part of it.
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        // Without a view to ask, the cell is treated as the whole row.
        const int rowWidth = view ? view->viewport()->width() : cell.width();
        const QTransform device = painter->deviceTransform();
        // Scale from grid units to device pixels, but at least 1, so a shrunken view does not ask
        // for a smaller picture. At 1.5, a row of 400 x 30 gets a picture of 600 x 45.
        const qreal k = std::max(1.0, std::hypot(device.m11(), device.m12()));
        const QPixmap picture =
            ArtPicture(look.backgroundArt, QSize(int(std::ceil(rowWidth * k)), int(std::ceil(cell.height() * k))));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // Edges snapped to whole pixels: under a scaled view (a letterboxed
        // window) neighbouring cells meet without a light seam between them.
        painter->setRenderHint(QPainter::Antialiasing, false);
        // The source rect is in picture pixels: at k = 1.5, a cell at x 100 and 50 wide shows the
        // part from 150 to 225. This relies on cell x being counted from the start of the row.
        painter->drawPixmap(QRectF(cell), picture, QRectF(cell.x() * k, 0, cell.width() * k, cell.height() * k));
    }
    if (!look.text.isEmpty()) {
        // At least 1, so padding wider than the cell cannot give the text a negative width.
        const qreal available = std::max(1.0, cell.width() - 2 * look.padding);
        const CellText set = LayOutText(look, QSizeF(available, cell.height()));
        const QFontMetricsF metrics(set.font);
        const qreal lineHeight = metrics.height();
        // Top of the whole block of lines, centred on the cell: two lines of height 20 start 20
        // above the middle. QRect::center gives a whole pixel, hence the half added.
        qreal y = cell.center().y() + 0.5 - lineHeight * set.lines.size() / 2;
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->setFont(set.font);
        painter->setPen(look.color);
        const int horizontal = int(look.align & Qt::AlignHorizontal_Mask);
        for (const QString& line : set.lines) {
            // Does nothing to a line that fits; it shortens text that is too wide even at its
            // smallest size.
            const QString shown = metrics.elidedText(line, Qt::ElideRight, available);
            painter->drawText(QRectF(cell.x() + look.padding, y, available, lineHeight), horizontal | Qt::AlignVCenter,
                              shown);
            y += lineHeight;
        }
    }
    painter->restore();
}

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Asks for no size of its own, because SetGeometry fixes the row heights and column widths.
    return option.rect.size();
}
