#pragma once
#include "furniture/PanelOwners.h"
#include "platform/DataGrid.h"
#include "platform/TextNode.h"
#include "records/RecordsScreen.h"

// Draws the results-log grid: each row on the band of its accuracy (poor to
// excellent), the finishing time on two lines, the level and the percentage.
class ResultsLog_CellRenderer : public GridCellDelegate
{
    Q_OBJECT

public:
    static inline const QString SKIN_PREFIX = QStringLiteral("CellRenderer_skin_");
    static inline const QString TIME_PATTERN = QStringLiteral("MMMM dd, yyyy '\n' (h:mm:ss a)");
    // The text scale, set by the screen before the grid draws.
    static inline qreal m_scale = 1;

    ResultsLog_CellRenderer(int column, const QString& fontRole, QObject* parent = nullptr);
    CellLook Look(const QModelIndex& index) const override;
    // Draws the whole column in the narrow face (when one of its texts needs it).
    void SetNarrow(bool narrow) { m_bNarrow = narrow; }

    // The band's row art: "color1" to "color5" have their own, anything else
    // the filler's.
    static QString BackgroundArt(const QString& band);
    // The time column's text: the date, a line break, the time in brackets.
    static QString TimeText(qint64 msSinceEpoch);
    // What a cell shows for its row's values.
    static QString CellText(int column, const QVariant& value, bool filler);

private:
    int m_column;
    QString m_fontRole;
    bool m_bNarrow = false;
};

// "Recent Results": the ten newest finished games with their time, level and
// accuracy, and a way to delete the whole log.
class ResultsLogScreen : public RecordsScreen, public IResultsControlsOwner
{
    Q_OBJECT

public:
    static inline const QString EMPTY_TEXT = QStringLiteral("No results yet.\nPlay a game!");
    static inline const QString RESET_QUESTION = QStringLiteral("Are you sure you want to delete quiz results?");
    static constexpr int m_nResultsLogGridRows = 10;

    explicit ResultsLogScreen(RecordsServices services);
    // The "Delete Results" control: asks, then deletes every result on YES.
    void OnResetQuizResults() override;

    // Runs the results query and builds a new grid in place of the old.
    void Init() override;

    enum Column { TIME, LEVEL, SCORE };
};
