/*
 * Shows the current profile's problem words in a four-column grid and lets the user clear the word
 * statistics. Init runs the query, adds the rows, then fits one text size per column by measuring
 * that column's own values. Measuring and painting both go through the delegate's LookOf, so the
 * fitted size holds for what is drawn. A reset deletes only after YES in a dialog; the grid is
 * rebuilt when WordStatsCleared arrives, not by the reset handler itself.
 */
#include "records/StatsScreen_Pellorin.h"
#include "data/QuizQueries.h"
#include "data/RecordsQueries.h"
#include "platform/Fonts.h"
#include "furniture/AlertBox.h"
#include "ui/Layout.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"

StatsScreen_CellRenderer::StatsScreen_CellRenderer(int column, const TextFormat& rowFormat, QObject* parent)
    : GridCellDelegate(parent), m_column(column), m_format(rowFormat)
{
}

GridCellDelegate::CellLook StatsScreen_CellRenderer::Look(const QModelIndex& index) const
{
    // By shown row, so the bands alternate whatever the sort.
    return LookOf(index.data(Qt::DisplayRole).toString(), index.row());
}

// Takes plain text and a row in place of a model index, so that Init can ask for looks before the
// renderer is attached to the grid.
GridCellDelegate::CellLook StatsScreen_CellRenderer::LookOf(const QString& text, int row) const
{
    CellLook look;
    look.backgroundArt = row % 2 == 0 ? UP_SKIN_2 : UP_SKIN;
    look.text = text;
    switch (m_column) {
    case StatsScreen_Pellorin::WORD:
        // Words in the beginning readers' face, as the child sees them in a game.
        look.font = Fonts::Font(Fonts::QUIZ_WORD, m_format.size, true);
        look.color = QColor(0x22, 0x22, 0x22);
        look.align = Qt::AlignLeft | Qt::AlignVCenter;
        break;
    case StatsScreen_Pellorin::SCORE:
        look.font = Fonts::Font(m_format.font, m_format.size, m_format.bold);
        look.color = QColor(0xFF, 0x33, 0x22);
        look.align = Qt::AlignRight | Qt::AlignVCenter;
        break;
    // RIGHT and WRONG share this look.
    default:
        look.font = Fonts::Font(m_format.font, m_format.size, m_format.bold);
        look.color = QColor(0x55, 0x55, 0x55);
        look.align = Qt::AlignRight | Qt::AlignVCenter;
        break;
    }
    // Follows the text size with a floor of 6: size 20 gives 8, size 10 would give 4 and gets 6.
    look.padding = std::max(6.0, m_format.size * 0.4);
    return look;
}

StatsScreen_Pellorin::StatsScreen_Pellorin(RecordsServices services)
    : RecordsScreen(std::move(services), QColor(0x00, 0xAA, 0xFF), QStringLiteral("Problem Words"))
{
    // The grid follows the counts: a reset shows at once.
    if (DataEvents* events = m_services.data.Events())
        connect(events, &DataEvents::WordStatsCleared, this, &StatsScreen_Pellorin::Init);
    BuildControlsPanel(
        {QStringLiteral("homeButton_auto"), QStringLiteral("resetWordsStats"), QStringLiteral("moreAppsButton")});
    AddWordWallButton();
}

void StatsScreen_Pellorin::Init()
{
    using Sort = DataGridColumn::Sort;
    // Score and the counts sort as numbers, since as text 10 would come before 9.
    auto* grid = new DataGrid({
        {QStringLiteral("Word"), 34, Sort::Text, Qt::DescendingOrder, Qt::AlignLeft},
        {QStringLiteral("Score"), 22, Sort::Numeric, Qt::DescendingOrder, Qt::AlignRight},
        {QStringLiteral("Right"), 22, Sort::Numeric, Qt::AscendingOrder, Qt::AlignRight},
        {QStringLiteral("Wrong"), 22, Sort::Numeric, Qt::AscendingOrder, Qt::AlignRight},
    });
    PlaceGrid(grid);
    const TextFormat rowFormat = m_layout ? m_layout->GetGridMainTextFormat(grid->RowHeight()) : TextFormat();
    const QList<RecordsQueries::ProblemWord> words =
        m_services.data.Records().SelectProblemWords(m_ui.state->CurrentProfileId(), m_nProblemWordsGridRows);
    for (const RecordsQueries::ProblemWord& word : words)
        grid->AddRow({word.question, word.score, word.nRight, word.nWrong});

    // c is both the grid's column index and the renderer's case, so the Column enum must stay
    // unbroken and in the order the columns are listed above.
    for (int c = WORD; c <= WRONG; ++c) {
        auto* renderer = new StatsScreen_CellRenderer(c, rowFormat);
        // The column's words share one size: the largest at which the longest fits.
        qreal size = rowFormat.size;
        for (int row = 0; row < words.size(); ++row) {
            const GridCellDelegate::CellLook look = renderer->LookOf(grid->Value(row, c).toString(), row);
            const QSizeF room(grid->ColumnWidth(c) - 2 * look.padding, grid->RowHeight());
            // The smallest size wins: rows fitting at 24, 19 and 22 leave the column at 19.
            // Without words the row format's size stands.
            size = std::min(size, qreal(GridCellDelegate::LayOutText(look, room).font.pixelSize()));
        }
        // Set after the loop, so that each value is measured from the same starting size. A
        // smaller size never widens the padding, so text that fitted keeps at least the room it
        // was measured in.
        renderer->SetTextSize(size);
        grid->SetColumnDelegate(c, renderer);
    }
    // With no problem word, a note in the rows' place instead of ten empty rows.
    ShowEmptyNote(words.isEmpty() ? EMPTY_TEXT : QString());
    // Seven words get three filler rows. They come after the measuring, so their dots have no part
    // in the column sizes.
    for (int i = int(words.size()); i < m_nProblemWordsGridRows && !words.isEmpty(); ++i)
        grid->AddRow({FILLER, FILLER, FILLER, FILLER}, {}, true);
}

void StatsScreen_Pellorin::OnResetWordStats()
{
    // The answer comes later, in the listener, and the profile whose statistics go is the one
    // current at that moment.
    AlertBox* box = AlertBox::ShowCentred(this, AlertBox::YESNO, RESET_QUESTION);
    box->AddEventListener(CustomEvent::ALERT_BOX_YESNO_SELECTED, this, [this](const CustomEvent& e) {
        if (e.m_customMessage == QStringLiteral("YES"))
            m_services.data.Quiz().DeleteWordStats(m_ui.state->CurrentProfileId());
        else if (m_ui.dialogs)
            m_ui.dialogs->ShowDialogShade(false);
    });
}
