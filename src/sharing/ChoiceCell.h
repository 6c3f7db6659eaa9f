#pragma once
#include "platform/Node.h"

class ShapeNode;
class TextNode;

// One choice of the words dialogs: a rounded cell with one or two lines of
// text, drawn chosen (filled blue, white text) or not (white with a blue rim).
// A press counts when it is released inside the cell.
class ChoiceCell : public Node
{
    Q_OBJECT
public:
    ChoiceCell(qreal width, qreal height, QGraphicsItem* parent = nullptr);

    void SetText(const QString& firstLine, const QString& secondLine);
    void SetChosen(bool chosen);
    bool IsChosen() const { return m_chosen; }
    QString Text() const;
    QRectF boundingRect() const override { return QRectF(0, 0, m_width, m_height); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
    // Presses it as a finger would.
    void Activate() { emit Clicked(); }

signals:
    void Clicked();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void Redraw();
    qreal m_width, m_height;
    bool m_chosen = false;
    ShapeNode* m_shape;
    TextNode* m_first;
    TextNode* m_second;
};
