/*
 * Fills the records grid with one profile's recent results and decides how its cells look. Init
 * does the whole job each time: it makes and places a grid, adds the rows from the query, sets the
 * shared text scale and gives each column its own renderer. The constructor builds no grid, so the
 * first one needs a call to Init; after that Init also runs on QuizResultsCleared. A deletion
 * confirmed in the alert box relies on that signal to refresh the grid, as OnResetQuizResults does
 * not call Init itself.
 */
#include "records/ResultsLogScreen.h"
#include "furniture/AlertBox.h"
#include "furniture/CustomEvent.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"
#include "data/RecordsQueries.h"
#include "platform/DateFormat.h"
#include "platform/Fonts.h"
#include "ui/Layout.h"

namespace {
const QString FILLER_TEXT = QStringLiteral("...");
const QString FILLER_BAND = QStringLiteral("color0");
const QString NARROW_FONT = QStringLiteral("Arial Narrow");
}  // namespace

ResultsLog_CellRenderer::ResultsLog_CellRenderer(int column, const QString& fontRole, QObject* parent)
    : GridCellDelegate(parent), m_column(column), m_fontRole(fontRole)
{
}

QString ResultsLog_CellRenderer::BackgroundArt(const QString& band)
{
    static const QStringList bands = {"color1", "color2", "color3", "color4", "color5"};
    // An unknown or empty band falls back to the filler's art, so the name is always one of six.
    return SKIN_PREFIX + (bands.contains(band) ? band : FILLER_BAND);
}

QString ResultsLog_CellRenderer::TimeText(qint64 msSinceEpoch)
{
    return DateFormat::Format(QDateTime::fromMSecsSinceEpoch(msSinceEpoch), TIME_PATTERN);
}

QString ResultsLog_CellRenderer::CellText(int column, const QVariant& value, bool filler)
{
    // Tested first because filler rows hold -1 in each column, which would otherwise show as a
    // date around 1970 or as -1%.
    if (filler)
        return FILLER_TEXT;
    switch (column) {
    case ResultsLogScreen::TIME:
        return TimeText(value.toLongLong());
    case ResultsLogScreen::SCORE:
        return QString::number(value.toInt()) + QLatin1Char('%');
    default:
        return value.toString();
    }
}

GridCellDelegate::CellLook ResultsLog_CellRenderer::Look(const QModelIndex& index) const
{
    // Only the time column has the 11 px floor: at scale 1 it gets 11 and the others 16, at scale
    // 2 it gets 20 and the others 32.
    CellLook look;
    const bool filler = index.data(DataGrid::FillerRole).toBool();
    look.backgroundArt = BackgroundArt(index.data(DataGrid::RowDataRole).toString());
    look.text = CellText(m_column, index.data(Qt::DisplayRole), filler);
    look.color = QColor(0x22, 0x22, 0x22);
    // Readable at a glance on the smallest screen: never below 11 px.
    const qreal size = m_column == ResultsLogScreen::TIME ? std::max(11.0, 10 * m_scale) : 16 * m_scale;
    // After SetNarrow(true) this font and narrowFont below are the same.
    look.font = Fonts::Font(m_bNarrow ? NARROW_FONT : m_fontRole, size, true);
    // A long date or list name on a small screen: the narrow face before any cut.
    look.narrowFont = Fonts::Font(NARROW_FONT, size, true);
    look.wrap = m_column == ResultsLogScreen::LEVEL;
    look.align = (m_column == ResultsLogScreen::TIME ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    // Clear of the band's stripe at the left end.
    look.padding = std::max(6.0, (m_column == ResultsLogScreen::TIME ? 12 : 7) * m_scale);
    return look;
}

ResultsLogScreen::ResultsLogScreen(RecordsServices services)
    : RecordsScreen(std::move(services), QColor(0x4A, 0x85, 0xFF), QStringLiteral("Recent Results"))
{
    // The grid follows the results: a deletion shows at once.
    if (DataEvents* events = m_services.data.Events())
        connect(events, &DataEvents::QuizResultsCleared, this, &ResultsLogScreen::Init);
    BuildControlsPanel(
        {QStringLiteral("homeButton_auto"), QStringLiteral("resetResultsStats"), QStringLiteral("moreAppsButton")});
    AddWordWallButton();
}

void ResultsLogScreen::Init()
{
    using Sort = DataGridColumn::Sort;
    auto* grid = new DataGrid({
        {QStringLiteral("Time"), 40, Sort::Numeric, Qt::AscendingOrder, Qt::AlignLeft},
        // Level names are text: sorted alphabetically.
        {QStringLiteral("Level"), 30, Sort::Text, Qt::AscendingOrder, Qt::AlignRight},
        {QStringLiteral("Score"), 30, Sort::Numeric, Qt::AscendingOrder, Qt::AlignRight},
    });
    // Placed before the renderers are made, because the narrow-face test below needs the column
    // widths and row height that come from the geometry set here.
    PlaceGrid(grid);

    const QList<RecordsQueries::Result> results =
        m_services.data.Records().SelectRecentResults(m_ui.state->CurrentProfileId(), m_nResultsLogGridRows);
    // The time goes in as milliseconds, so the numeric sort can order it; CellText makes the date
    // from it.
    for (const RecordsQueries::Result& result : results)
        grid->AddRow({result.time.toMSecsSinceEpoch(), result.topic, result.accuracy}, {}, false,
                     RecordsQueries::GetRowColor(result.accuracy));
    // With no game yet, a note in the rows' place instead of ten empty rows.
    ShowEmptyNote(results.isEmpty() ? EMPTY_TEXT : QString());
    // Three results get seven fillers. With no results the second condition ends the loop at once,
    // leaving the note alone on the card.
    for (int i = int(results.size()); i < m_nResultsLogGridRows && !results.isEmpty(); ++i)
        grid->AddRow({-1, -1, -1}, {}, true, FILLER_BAND);

    // One static value serves all the renderers; it must be set before Look is called below, which
    // sizes the text by it.
    ResultsLog_CellRenderer::m_scale = m_layout ? m_layout->GetMainScale() : 1;
    const QString fontRole = m_layout ? m_layout->GetGridMainTextFormat().font : QStringLiteral("Arial");
    for (int c = TIME; c <= SCORE; ++c) {
        auto* renderer = new ResultsLog_CellRenderer(c, fontRole);
        grid->SetColumnDelegate(c, renderer);
        // One face down the column: the narrow one when any text needs it.
        bool narrow = false;
        // The renderer is not narrow yet, so each cell is tried in the normal face first; the
        // first that comes back in the narrow one ends the loop. Fillers are tried too, and a grid
        // without rows keeps the normal face.
        for (int row = 0; row < grid->RowCount() && !narrow; ++row) {
            const GridCellDelegate::CellLook look = renderer->Look(grid->ShownIndex(row, c));
            // Padding is taken off twice, once for each side of the cell.
            const QSizeF room(grid->ColumnWidth(c) - 2 * look.padding, grid->RowHeight());
            narrow = GridCellDelegate::LayOutText(look, room).font.family() == look.narrowFont.family();
        }
        renderer->SetNarrow(narrow);
    }
}

void ResultsLogScreen::OnResetQuizResults()
{
    AlertBox* box = AlertBox::ShowCentred(this, AlertBox::YESNO, RESET_QUESTION);
    box->AddEventListener(CustomEvent::ALERT_BOX_YESNO_SELECTED, this, [this](const CustomEvent& e) {
        if (e.m_customMessage == QStringLiteral("YES"))
            m_services.data.Quiz().DeleteQuizResults(m_ui.state->CurrentProfileId());
        // Outside the test for YES, so the shade goes away on either answer.
        if (m_ui.dialogs)
            m_ui.dialogs->ShowDialogShade(false);
    });
}
