#pragma once
#include "platform/Node.h"
#include <QColor>
#include <QList>
#include <QString>

class ArtClip;
class TextNode;

// One row of a custom list: the word, its sound file ID and the edit icon.
// A filler row has an empty word. A word whose recording is missing or
// damaged is marked as needing a new recording.
struct CustomWordsRow
{
    QString word;
    QString soundFileName;
    bool needsRecording = false;
};

// The list screen's word grid: a header ("Word", "Actions") and a fixed
// number of rows with alternating backgrounds. The Word column is twice as
// wide as the Actions column; a row does not light up when touched. A tap
// reports the row and whether it fell in the Actions column.
class CustomWordsGrid : public Node
{
    Q_OBJECT
public:
    static constexpr int WORD_COLUMN_WIDTH = 20;
    static constexpr int ACTIONS_COLUMN_WIDTH = 10;
    // The editor's one warning colour (the coral of its Delete button).
    static constexpr QRgb WARNING_COLOR = 0xFFE8463A;

    explicit CustomWordsGrid(int nRows, QGraphicsItem* parent = nullptr);

    // Size of the whole grid; the header and every row are height / (rows + 1) tall.
    void SetSize(qreal width, qreal height);
    void SetRows(const QList<CustomWordsRow>& rows);
    // Marks the rows whose sound file ID is among `ids` as needing a new recording.
    void MarkNeedsRecording(const QStringList& ids);
    // The text of the mark a row needing a new recording shows.
    static inline const QString NEEDS_RECORDING_TEXT = QStringLiteral("record again");
    const QList<CustomWordsRow>& Rows() const { return m_rows; }
    int NumRows() const { return m_nRows; }
    qreal RowHeight() const { return m_height / (m_nRows + 1); }
    qreal WordColumnWidth() const;
    // The centre of a row's Word or Actions cell, in the grid's units.
    QPointF CellCentre(int row, bool actions) const;
    // The edit icon's centre inside an Actions cell: three quarters of the
    // column's width, half the row's height.
    static QPointF GetIconPosition(qreal columnWidth, qreal rowHeight);
    bool IsIconShown(int row) const;

    QRectF boundingRect() const override;
    QRectF ContentRect() const override { return boundingRect(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void RowTapped(int row, bool actionsColumn);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void Rebuild();
    int RowAt(QPointF p) const;

    int m_nRows;
    qreal m_width = 288;
    qreal m_height = 220;
    QList<CustomWordsRow> m_rows;
    Node* m_content = nullptr;
    QList<ArtClip*> m_icons;
    int m_pressedRow = -1;
};
