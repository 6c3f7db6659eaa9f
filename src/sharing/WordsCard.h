#pragma once
#include "furniture/DialogBox.h"
#include <QList>

class ChoiceCell;
class ShapeNode;
class TextNode;

// The card the words dialogs are drawn on: a white card with the app's blue
// rim, a title, a note, an optional grid of choice cells and a row of answer
// buttons. Built in the units of a 320 px screen at 0.8 of its width, so it
// shows at scale 1 there; its origin is its centre.
class WordsCard : public DialogBox
{
    Q_OBJECT
public:
    static constexpr qreal WIDTH = 256;
    static constexpr qreal CELL_HEIGHT = 44;

    WordsCard(const QString& title, const QString& note, QGraphicsItem* parent = nullptr);

    // A cell of the grid; `columns` cells share a row (1 or 2). A cell of
    // another width than the one before it starts a row of its own.
    ChoiceCell* AddCell(int columns);
    // Lays the card out with its answer buttons, left to right, each answering
    // `type` with its label as message name; call once, after the cells.
    void Finish(const QStringList& buttons, const QString& type);

    void SetNote(const QString& note);
    QString Note() const;
    QString Title() const;
    const QList<ChoiceCell*>& Cells() const { return m_cells; }
    SimpleButtonExtended* Button(const QString& label) const;

protected:
    // Space under the note for what a card draws itself (the progress bar).
    void ReserveBand(qreal height) { m_band = height; }
    qreal BandTop() const { return m_bandTop; }

private:
    ShapeNode* m_card;
    TextNode* m_title;
    TextNode* m_note;
    QList<ChoiceCell*> m_cells;
    QList<int> m_cellColumns;
    qreal m_band = 0;
    qreal m_bandTop = 0;
    QList<SimpleButtonExtended*> m_buttons;
};
