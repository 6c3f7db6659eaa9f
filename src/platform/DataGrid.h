#pragma once
#include <QColor>
#include <QFont>
#include <QGraphicsProxyWidget>
#include <QList>
#include <QStyledItemDelegate>
#include <QVariant>

class QStandardItemModel;
class QTableView;
class DataGridHeader;
class DataGridHeaderTouch;
class DataGridSortModel;

// A column of a data grid: its header text, its share of the grid's width,
// how a header tap sorts it and which way the first tap sorts.
struct DataGridColumn
{
    enum class Sort { Text, Numeric };
    QString header;
    qreal proportion = 1;
    Sort sort = Sort::Text;
    Qt::SortOrder firstOrder = Qt::AscendingOrder;
    Qt::Alignment headerAlign = Qt::AlignLeft;
};

// How the header row looks.
struct DataGridHeaderStyle
{
    QFont font;
    QColor text = QColor(0x55, 0x55, 0x55);
    QColor fill = QColor(255, 255, 255, 235);
    QColor indicator = QColor(0x4A, 0x85, 0xFF);
    qreal cornerRadius = 8;
};

// A table of rows under a header row, shown in the display tree: a table view
// over an item model, sorted through a proxy when a header is tapped, each
// column drawn by its own delegate. Columns share the width by proportion and
// cannot be resized; rows have one fixed height; there is no selection, no
// editing and no scrolling (the grid is as tall as its rows).
//
// A row may be marked as filler: filler rows stay after the real rows in
// either sort order, in the order they were added.
//
// Header taps are forgiving, as a button's are: each column's header takes
// presses in its section and in a band of the header touch margin just above
// the header row (nothing of it is drawn), and a press sorts when it is
// released inside that same area.
class DataGrid : public QGraphicsProxyWidget
{
    Q_OBJECT

public:
    // Roles of a cell's item: the value a header tap sorts by, whether the row
    // is filler, and a value the whole row carries for its delegates.
    static constexpr int SortRole = Qt::UserRole + 1;
    static constexpr int FillerRole = Qt::UserRole + 2;
    static constexpr int RowDataRole = Qt::UserRole + 3;

    explicit DataGrid(QList<DataGridColumn> columns, QGraphicsItem* parent = nullptr);
    ~DataGrid() override;

    // Places the grid: its top-left corner and width in its parent's units;
    // the height follows from the header, the rows' height and their count.
    // Heights are rounded to whole pixels.
    void SetGeometry(QPointF topLeft, qreal width, qreal headerHeight, qreal rowHeight, int visibleRows);
    void SetHeaderStyle(const DataGridHeaderStyle& style);
    // How far above the header row a press still counts as a press on the
    // header column under it, in the grid's units (0: none, the default).
    void SetHeaderTouchMargin(qreal margin);
    qreal HeaderTouchMargin() const { return m_headerTouchMargin; }
    // The grid owns the delegate.
    void SetColumnDelegate(int column, QStyledItemDelegate* delegate);

    // Adds a row of one display value per column. `sortValues` (optional, per
    // column) are what a header tap sorts by; the display values otherwise.
    void AddRow(const QVariantList& values, const QVariantList& sortValues = {}, bool filler = false,
                const QVariant& rowData = {});
    void Clear();
    // The smallest letters the header and the shown cells are set in, in the
    // grid's pixels (0 when it shows no text): what a reader has to make out.
    qreal SmallestTextPixelSize() const;

    int ColumnCount() const { return int(m_columns.size()); }
    int RowCount() const;
    // A cell as shown (after sorting): its display value, row value and filler mark.
    QVariant Value(int row, int column) const;
    QVariant RowData(int row) const;
    bool IsFiller(int row) const;
    QModelIndex ShownIndex(int row, int column) const;

    void SortByColumn(int column, Qt::SortOrder order);
    // What a tap on the column's header does: sorts by it, the other way
    // when the rows are sorted by it already, else its first order.
    void ClickHeader(int column);
    // The column last sorted by (-1: added order) and its order.
    int SortColumn() const;
    Qt::SortOrder SortOrder() const;

    // Where things are, in the grid's own units.
    QRectF HeaderRect(int column) const;
    // The area that takes presses for the column's header: its section and
    // the touch margin above it.
    QRectF HeaderHitRect(int column) const;
    QRectF CellRect(int row, int column) const;
    qreal ColumnWidth(int column) const;
    qreal HeaderHeight() const { return m_headerHeight; }
    qreal RowHeight() const { return m_rowHeight; }

    QTableView* View() const { return m_view; }

private:
    QList<DataGridColumn> m_columns;
    QTableView* m_view = nullptr;
    DataGridHeader* m_header = nullptr;
    DataGridHeaderTouch* m_headerTouch = nullptr;
    QStandardItemModel* m_model = nullptr;
    DataGridSortModel* m_sorted = nullptr;
    int m_headerHeight = 0;
    int m_rowHeight = 0;
    qreal m_headerTouchMargin = 0;
};

// The base of a grid's cell renderers: each cell is a background picture of
// the whole row (the cell shows its own slice of it, so a row reads as one
// band) and a line or lines of text, set smaller to fit the cell when too
// wide, down to a smallest size, and cut with an ellipsis below that.
class GridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    struct CellLook
    {
        QString backgroundArt;  // drawn art name; none: no background
        QString text;           // '\n' breaks lines
        QFont font;
        QColor color = Qt::black;
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        qreal minPixelSize = 11;
        qreal padding = 6;  // left and right, in px
        // A one-line text that would have to be set smaller than on two
        // lines breaks at the space nearest its middle.
        bool wrap = false;
        // When set, the face for text too wide for the cell at the smallest size.
        QFont narrowFont;
    };
    // The text as drawn: its lines and the font they share.
    struct CellText
    {
        QStringList lines;
        QFont font;
    };

    using QStyledItemDelegate::QStyledItemDelegate;

    // What the cell at `index` (an index of the shown rows) looks like.
    virtual CellLook Look(const QModelIndex& index) const = 0;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The font `lines` are drawn with: `font`, set smaller (in steps by the
    // share the text is too large) until every line fits `room` or the
    // smallest size is reached.
    static QFont FittedFont(const QFont& font, const QStringList& lines, QSizeF room, qreal minPixelSize);
    // How the look's text is set in a cell with `room` inside its padding.
    static CellText LayOutText(const CellLook& look, QSizeF room);
    // The drawn art `name` at `size` device pixels, from the picture cache.
    static QPixmap ArtPicture(const QString& name, QSize size);
};
