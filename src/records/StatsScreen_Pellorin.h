#pragma once
#include "platform/DataGrid.h"
#include "platform/TextNode.h"
#include "records/RecordsScreen.h"
#include "furniture/PanelOwners.h"

// Draws the problem-words grid: rows on alternating light bands that never
// highlight, the word dark and left, the score red and the counts grey, right.
class StatsScreen_CellRenderer : public GridCellDelegate
{
    Q_OBJECT

public:
    static inline const QString UP_SKIN = QStringLiteral("CellRenderer_upSkin");
    static inline const QString UP_SKIN_2 = QStringLiteral("CellRenderer_upSkin2");

    // The rows' text format (font role, size) is the grid's row format.
    StatsScreen_CellRenderer(int column, const TextFormat& rowFormat, QObject* parent = nullptr);
    CellLook Look(const QModelIndex& index) const override;
    // The look of `text` in this renderer's column on row `row`.
    CellLook LookOf(const QString& text, int row) const;
    // Sets the column's text size (every row of a column shares one size).
    void SetTextSize(qreal px) { m_format.size = px; }

private:
    int m_column;
    TextFormat m_format;
};

// "Problem Words": the ten words the child gets wrong most, over every level
// and list, worst first, with a way to clear all word statistics.
class StatsScreen_Pellorin : public RecordsScreen, public IWordStatsControlsOwner
{
    Q_OBJECT

public:
    static constexpr int m_nProblemWordsGridRows = 10;
    static inline const QString FILLER = QStringLiteral("...");
    static inline const QString EMPTY_TEXT = QStringLiteral("No problem words yet.\nWords missed in a game show here.");
    static inline const QString RESET_QUESTION = QStringLiteral("Are you sure you want to delete word statistics?");

    explicit StatsScreen_Pellorin(RecordsServices services);

    // Runs the problem-word query and builds a new grid in place of the old.
    void Init() override;
    // "Reset Stats": asks first, then resets the counts on YES.
    void OnResetWordStats() override;

    enum Column { WORD, SCORE, RIGHT, WRONG };
};
