/*
 * Shows one custom list page by page and passes the user's taps on to the sounds, the recorder,
 * the rename dialog and the chooser. Init must run first: it stores the list key, counts the
 * words, makes the grid and loads the first page. Sorting and paging only change m_currentSortMode
 * and m_nFirstEntry, then call LoadPage, which fills the grid and starts a new SoundManager for
 * the same words. Sounds that fail are learned of later, through its Settled signal, and come back
 * to the grid as marks. UpdateLayout places everything from the screen size and the panel's
 * height.
 */
#include "editor/CustomWordsListScreen.h"
#include "data/CustomWordText.h"
#include "data/LevelData.h"
#include "furniture/ChangeListNameDialog.h"
#include "editor/CustomWordDetailsScreen.h"
#include "editor/CustomWordStorage.h"
#include "editor/CustomWordsGrid.h"
#include "editor/EditorScreensContainer.h"
#include "media/SoundManager.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/TextNode.h"
#include "furniture/AlertBox.h"
#include "furniture/ControlsPanel.h"
#include "furniture/SimpleButtonExtended.h"
#include "data/LevelCatalogue.h"
#include "ui/DialogHost.h"
#include "ui/Layout.h"
#include <algorithm>
#include "ui/Utils.h"
#include "ui/TextFieldUtils.h"

namespace {
constexpr qreal SORT_PRESS_SCALE = 0.95;
constexpr qreal DISABLED_OPACITY = 0.8;
constexpr int TITLE_MIN_FONT_SIZE = 8;
}

CustomWordsListScreen::CustomWordsListScreen(EditorScreensContainer* container, QGraphicsItem* parent)
    : IMobileView(container->Ui(), parent), m_container(container)
{
    const Layout& layout = *m_ui.layout;
    // The title follows the list's name, whoever renamed it.
    if (DataEvents* events = m_container->Services().data.Events())
        connect(events, &DataEvents::CustomListRenamed, this, [this](const QString& listKey) {
            // Renames of other lists are ignored. When the key has no level, the title stays as
            // Init set it, which is the key itself.
            if (listKey == m_listKey && m_currentLevel) {
                m_title->SetText(m_currentLevel->GetWordListEditorTitle());
                PlaceTitle();
            }
        });
    const qreal H = layout.size().height();

    m_bkg = qobject_cast<ArtClip*>(ArtLibrary::Create(QStringLiteral("CustomWordDetailsScreen_bkg")));
    if (m_bkg)
        AddChild(m_bkg);
    // Added between the background and the controls, so the half-transparent bands tint the
    // picture and the buttons stay above them.
    m_bands = new ShapeNode;
    AddChild(m_bands);

    m_back = new SimpleButtonExtended(QStringLiteral("Forward_button_art"), QString(), QStringLiteral("back"));
    // Both arrows use the same art; the back one is turned half round.
    m_back->setRotation(180);
    m_forward = new SimpleButtonExtended(QStringLiteral("Forward_button_art"), QString(), QStringLiteral("forward"));
    m_sortAlpha = new SimpleButtonExtended(QStringLiteral("SortAtoZ_button_art"), QString(), SORT_ALPHA, SORT_PRESS_SCALE);
    // The OFF art becomes the button's second look, which UpdateSortButtons shows while the other
    // order is in use.
    m_sortAlpha->SetVisual2(QStringLiteral("SortAtoZ_OFF_button_art"));
    m_sortTime = new SimpleButtonExtended(QStringLiteral("SortTime_button_art"), QString(), SORT_TIME, SORT_PRESS_SCALE);
    m_sortTime->SetVisual2(QStringLiteral("SortTime_OFF_button_art"));
    m_editName = new SimpleButtonExtended(QStringLiteral("EditName_button_art"), QString(), QStringLiteral("editName"));
    for (SimpleButtonExtended* b : {m_back, m_forward, m_sortAlpha, m_sortTime, m_editName})
        AddChild(b);
    connect(m_back, &SimpleButtonExtended::ButtonClicked, this, [this] { PageBack(); });
    connect(m_forward, &SimpleButtonExtended::ButtonClicked, this, [this] { PageForward(); });
    connect(m_sortAlpha, &SimpleButtonExtended::ButtonClicked, this, [this] { SetSortMode(SORT_ALPHA); });
    connect(m_sortTime, &SimpleButtonExtended::ButtonClicked, this, [this] { SetSortMode(SORT_TIME); });
    connect(m_editName, &SimpleButtonExtended::ButtonClicked, this, [this] { OnEditListNameButton(); });

    m_panel = new ControlsPanel(this);
    m_panel->Init({QStringLiteral("backButton"), QStringLiteral("addWordButton")});
    AddChild(m_panel);

    m_title = layout.GetGridPageTextField(4, 0.15 * H);
    // Kept before any name has been fitted, so PlaceTitle can start from the full size each time.
    m_titleFontSize = int(m_title->GetDefaultTextFormat().size);
    // The rounded face of every other title.
    TextFormat titleFormat = m_title->GetDefaultTextFormat();
    titleFormat.font = QStringLiteral("Arial Rounded MT Bold");
    m_title->SetDefaultTextFormat(titleFormat);
    m_title->SetTextFormat(titleFormat);
    m_stats = layout.GetGridPageTextField(2);
    m_sortLabel = layout.GetGridPageTextField(3);
    for (TextNode* t : {m_title, m_stats, m_sortLabel})
        AddChild(t);
    // Dark text on the light bands of this screen.
    TextFormat statsFormat = m_stats->GetDefaultTextFormat();
    statsFormat.color = 0x2B3A67;
    m_stats->SetDefaultTextFormat(statsFormat);
    m_stats->SetTextFormat(statsFormat);
    TextFormat sortFormat = m_sortLabel->GetDefaultTextFormat();
    sortFormat.color = 0x2B3A67;
    sortFormat.align = TextFormat::Align::Right;
    // Raises the label to the layout's readable size but never makes it smaller.
    sortFormat.size = std::max<qreal>(sortFormat.size, layout.ReadableTextSize());
    m_sortLabel->SetDefaultTextFormat(sortFormat);
    m_sortLabel->SetTextFormat(sortFormat);
}

CustomWordsListScreen::~CustomWordsListScreen() = default;

SimpleButtonExtended* CustomWordsListScreen::AddWordButton() const { return m_panel->m_pAddWordButton; }
SimpleButtonExtended* CustomWordsListScreen::DoneButton() const { return m_panel->Control(QStringLiteral("backButton")); }

// Starts the list from its first page in time order with a new grid, whatever was shown before.
// The count has to be known before LoadPage, which uses it to decide on the sounds and the arrows.
void CustomWordsListScreen::Init(const QString& listKey)
{
    m_listKey = listKey;
    // Rejected words left by a visit that never reached Done are purged when
    // the list is opened again; during a visit they stay listed until Done.
    if (!m_bOpened) {
        m_bOpened = true;
        m_container->Storage().PurgeRejected(listKey);
    }
    // Counted after the purge, so that words just removed are not included. A negative number
    // means that the count failed.
    m_cachedTotalNumberOfListEntries = m_container->Services().data.CustomWords().CountWords(listKey);
    m_currentLevel = m_container->Services().data.levels->GetLevelByKey(listKey);
    m_title->SetText(m_currentLevel ? m_currentLevel->GetWordListEditorTitle() : listKey);
    m_sortLabel->SetText(QStringLiteral("sort by"));

    // Deleting the old grid also ends its connection to OnRowTapped, so the new one is connected
    // afresh.
    delete m_grid;
    m_grid = new CustomWordsGrid(m_nGridRows);
    AddChild(m_grid);
    connect(m_grid, &CustomWordsGrid::RowTapped, this, &CustomWordsListScreen::OnRowTapped);

    m_currentSortMode = SORT_TIME;
    m_nFirstEntry = 0;
    LoadPage();
    // The new grid has its built-in size and sits at the origin until this puts it between the
    // bands.
    UpdateLayout();
    SetSortMode(SORT_TIME);
    UpdateStatsText();

    // An empty list invites the first word; the invitation ends once the list has words.
    if (SimpleButtonExtended* add = AddWordButton()) {
        if (m_cachedTotalNumberOfListEntries == 0 && !add->IsPulsing())
            add->SetScale(add->GetScale(), PULSE_SECONDS);
        else if (add->IsPulsing())
            add->SetScale(add->PulseBaseScale());
    }
}

// Also returns to the first page and to time order. Words rejected during this visit stay listed,
// because m_bOpened is already set and the purge is skipped.
void CustomWordsListScreen::Refresh() { Init(m_listKey); }

void CustomWordsListScreen::UpdateStatsText()
{
    if (m_cachedTotalNumberOfListEntries < 0)
        m_stats->SetText(QStringLiteral("Sorry, the words of this list could not be counted."));
    else
        m_stats->SetText(QStringLiteral("Words in this list: ") + QString::number(m_cachedTotalNumberOfListEntries));
}

QStringList CustomWordsListScreen::FailedSoundIds() const
{
    QStringList failed;
    // A sound still loading is not ready either, so nothing is reported as failed until the
    // manager has settled.
    if (m_soundManager && m_soundManager->IsSettled())
        for (const SoundAsset* asset : m_soundManager->Assets())
            if (!asset->IsReady())
                failed << asset->FileID();
    return failed;
}

// Reads the marks from the grid, so the result is empty until the page's sounds have settled and
// some have failed.
QStringList CustomWordsListScreen::WordsNeedingRecording() const
{
    QStringList words;
    if (m_grid)
        for (const CustomWordsRow& row : m_grid->Rows())
            if (row.needsRecording)
                words << row.word;
    return words;
}

// Leaves out the filler rows: a last page with 3 words gives 3 entries, though the grid has ten
// rows.
QStringList CustomWordsListScreen::PageWords() const
{
    QStringList words;
    if (m_grid)
        for (const CustomWordsRow& row : m_grid->Rows())
            if (!row.word.isEmpty())
                words << row.word;
    return words;
}

// Reads the page that starts at m_nFirstEntry, in the current order, and gives the words to the
// grid and their sound IDs to a new SoundManager. Callers set the sort mode and the first entry
// beforehand.
void CustomWordsListScreen::LoadPage()
{
    const QList<CustomWordQueries::Entry> entries = m_container->Services().data.CustomWords()
        .PageOfWords(m_listKey, m_currentSortMode, m_nFirstEntry, m_nEntries);
    QList<CustomWordsRow> rows;
    QStringList ids;
    for (const CustomWordQueries::Entry& entry : entries) {
        // needsRecording is left at false, so each page starts unmarked until its own sounds have
        // settled.
        rows << CustomWordsRow{entry.word, entry.soundFileId};
        ids << entry.soundFileId;
    }
    m_grid->SetRows(rows);
    // An empty result replaces the sounds only when the list is known to be empty. With a total of
    // 12, or -1 after a failed count, the former IDs and manager are kept while the grid shows
    // filler rows.
    if (!entries.isEmpty() || m_cachedTotalNumberOfListEntries == 0) {
        m_soundFileNamesArray = ids;
        delete m_soundManager;
        m_soundManager = new SoundManager(m_container->Services().storageDir + QLatin1Char('/'), ids,
                                          SoundAsset::KIND_CUSTOM_SOUND, this);
        // Once every sound has loaded or failed, a word whose recording is
        // gone or damaged is marked: it is left out of games until recorded again.
        SoundManager* sounds = m_soundManager;
        connect(sounds, &SoundManager::Settled, this, [this, sounds] {
            // Only the manager now in use may mark rows; one that belonged to an earlier page
            // would report IDs for words no longer shown.
            if (sounds == m_soundManager)
                m_grid->MarkNeedsRecording(FailedSoundIds());
        });
    }
    UpdateArrows();
    UpdateSortButtons();
}

void CustomWordsListScreen::SetEnabledLook(SimpleButtonExtended* button, bool enabled)
{
    button->SetButtonEnabled(enabled);
    button->setOpacity(enabled ? 1.0 : DISABLED_OPACITY);
}

void CustomWordsListScreen::UpdateArrows()
{
    // The arrows appear only when the list needs a second page: 10 words hide them, 11 show them,
    // and a failed count of -1 hides them too.
    const bool shown = m_cachedTotalNumberOfListEntries > m_nEntries;
    m_back->setVisible(shown);
    m_forward->setVisible(shown);
    SetEnabledLook(m_back, shown && m_nFirstEntry > 0);
    // With 25 words the forward arrow works at first entry 0 and 10, but not at 20, since 20 + 10
    // is past the total.
    SetEnabledLook(m_forward, shown && m_nFirstEntry + m_nEntries < m_cachedTotalNumberOfListEntries);
}

void CustomWordsListScreen::UpdateSortButtons()
{
    // Look 1 is the lit button of the order in use, look 2 the OFF art.
    m_sortAlpha->ShowVisualState(m_currentSortMode == SORT_ALPHA ? 1 : 2);
    m_sortTime->ShowVisualState(m_currentSortMode == SORT_TIME ? 1 : 2);
    FitSortTargets();
}

void CustomWordsListScreen::FitSortTargets()
{
    // Each look has its own size: the target is made finger-sized for the one shown.
    const qreal finger = Layout::FINGER_PX * (m_ui.layout ? m_ui.layout->size().width() : 320) / 320;
    for (SimpleButtonExtended* sort : {m_sortAlpha, m_sortTime})
        sort->SetMinimumTouchSize(finger);
}

void CustomWordsListScreen::SetSortMode(const QString& mode)
{
    m_currentSortMode = mode;
    // A position in one order means nothing in the other, so a change of order goes back to the
    // first page.
    m_nFirstEntry = 0;
    LoadPage();
}

void CustomWordsListScreen::PageForward()
{
    // Checked here as well as in UpdateArrows, because the method is public. With 20 words and
    // first entry 10, 10 + 10 reaches the total and the page stays.
    if (m_nFirstEntry + m_nEntries >= m_cachedTotalNumberOfListEntries)
        return;
    m_nFirstEntry += m_nEntries;
    LoadPage();
}

void CustomWordsListScreen::PageBack()
{
    if (m_nFirstEntry <= 0)
        return;
    // Pages move in steps of m_nEntries from 0; the lower bound keeps the query from ever getting
    // a negative start.
    m_nFirstEntry = qMax(0, m_nFirstEntry - m_nEntries);
    LoadPage();
}

void CustomWordsListScreen::OnRowTapped(int row, bool actionsColumn)
{
    const QList<CustomWordsRow>& rows = m_grid->Rows();
    if (row < 0 || row >= rows.size())
        return;
    const CustomWordsRow& r = rows[row];
    // A filler row answers with the hint in both columns, so this test has to come before the one
    // for the column.
    if (r.word.isEmpty()) {
        AlertBox::ShowCentred(this, AlertBox::OK, QStringLiteral("To add a word, please press the '+Add Word' button below."));
        return;
    }
    // The whole Actions cell opens the word, not just the icon drawn in it.
    if (actionsColumn) {
        m_container->Switch_CustomWordsListScreen_to_CustomWordDetailsScreen(CustomWordDetailsScreen::MODE_VIEW, r.word,
                                                                            m_listKey);
        return;
    }
    if (m_soundManager)
        m_soundManager->playSound(r.soundFileName);
}

// Opens the recorder on a new word once permission and microphone allow it. Both checks are
// optional callbacks, and one that is not set counts as passed.
void CustomWordsListScreen::OnAddWordButton()
{
    const EditorServices& services = m_container->Services();
    // The request's answer is not waited for. This press ends here, and the next one tests the
    // permission again.
    if (services.isPermissionGranted && !services.isPermissionGranted()) {
        if (services.requestPermission)
            services.requestPermission();
        return;
    }
    if (services.isMicrophoneAvailable && !services.isMicrophoneAvailable(true))
        return;
    m_container->Switch_CustomWordsListScreen_to_CustomWordDetailsScreen(CustomWordDetailsScreen::MODE_ADD, QString(),
                                                                        m_listKey);
}

void CustomWordsListScreen::OnEditListNameButton()
{
    // One name dialog at a time. The pointer is a QPointer, so it turns null by itself if the
    // dialog is destroyed elsewhere, and the button works again.
    if (m_nameDialog)
        return;
    m_nameDialog = new ChangeListNameDialog(this, QStringLiteral("Edit List Name:"), m_title->GetText());
    m_nameDialog->setX(m_ui.layout->center().x());
    m_nameDialog->AddEventListener(CustomEvent::ALERT_BOX_OK_SELECTED, this,
                                   [this](const CustomEvent& e) { OnNameDialogAnswer(e.m_customMessage); });
    m_ui.dialogs->ShowDialog_2(m_nameDialog);
}

// Tests the name in turn for being empty, for a problem with its text and for being taken. Each
// failed test writes its reason into the dialog and leaves it open for another try. Messages other
// than SAVE are ignored here.
void CustomWordsListScreen::OnNameDialogAnswer(const QString& message)
{
    if (message != QLatin1String("SAVE") || !m_nameDialog)
        return;
    WordDatabase& database = *m_container->Services().data.database;
    // Trimmed before the tests, so a name made only of spaces counts as empty and " Pets " is
    // compared and stored as "Pets".
    const QString name = Utils::TrimStringLeftRight(m_nameDialog->GetInputTextFieldText());
    if (name.isEmpty()) {
        m_nameDialog->SetErrorText(QStringLiteral("Please enter at least one character or cancel."));
        return;
    }
    if (const QString problem = CustomWordText::ListNameProblem(name); !problem.isEmpty()) {
        // The error field takes HTML, as the message about a taken name shows, so a "<" in the
        // text must be escaped to appear as typed.
        m_nameDialog->SetErrorText(problem.toHtmlEscaped());
        return;
    }
    if (!database.IsListNameTaken(name, m_listKey)) {
        // The store tells the levels and this screen's title of the new name.
        if (!database.UpdateCustomListName(m_listKey, name).isEmpty())
            return;
        ChangeListNameDialog* dialog = m_nameDialog;
        // Cleared before the dialog is removed, so the screen no longer counts it as open, however
        // long the host keeps the object.
        m_nameDialog = nullptr;
        m_ui.dialogs->RemoveDialog(dialog);
        return;
    }
    m_nameDialog->SetErrorText(QStringLiteral("A custom list named <font color='#ffffff'>") + name.toHtmlEscaped()
                               + QStringLiteral("</font> already exists. <br>Please enter another name or cancel."));
}

// Needed after each change of the title's text or field size, as both the fitted font and the
// height follow from them. Init leaves this to UpdateLayout, which sets the field size first.
void CustomWordsListScreen::PlaceTitle()
{
    // A long list name ("WWWWWWWWWWWW") shrinks to stay clear of the edit-name button.
    TextFieldUtils::ShrinkToFit(m_title, m_titleFontSize, TITLE_MIN_FONT_SIZE);
    // Centred in the title band, which the field spans.
    m_title->setPos(m_title->x(), (m_title->FieldHeight() - m_title->TextHeight()) / 2);
}

int CustomWordsListScreen::RemoveBadWords()
{
    const int removed = m_container->Storage().PurgeAllRejected();
    return qMax(0, removed);
}

void CustomWordsListScreen::OnBackButton()
{
    // A second press while the screens are sliding is ignored, so the switch is not started twice.
    if (m_container->IsSliding())
        return;
    // Done before the switch, so the rejected words are gone by the time the chooser is asked for.
    RemoveBadWords();
    m_container->Switch_CustomWordsListScreen_to_WordListsEditorScreen();
}

// Ends what could outlast the visit: the pulse of the Add Word button and the dialogs this screen
// owns.
void CustomWordsListScreen::CleanUp()
{
    if (SimpleButtonExtended* add = AddWordButton())
        add->StopPulse();
    DialogBox::DismissOwnedBy(this);
}

void CustomWordsListScreen::UpdateLayout()
{
    const QSizeF size = m_ui.layout->size();
    const qreal W = size.width(), H = size.height();
    // The panel goes first, because the grid gets the height that the panel leaves over.
    m_panel->PlaceAtBottom();
    const qreal P = m_panel->DisplayedHeight();
    // The fixed bands take 0.31 of the height and the grid gets the rest. With H = 480 and P = 50
    // it is 480 - 148.8 - 50 = 281.2 high, from 100.8 to 382; the arrows' band then ends at 430,
    // where the panel begins.
    const qreal band4 = H - (0.10 + 0.05 + 0.06 + 0.10) * H - P;
    const qreal top2 = 0.10 * H, top3 = 0.15 * H, top4 = 0.21 * H, top5 = top4 + band4;

    if (m_bkg) {
        const QRectF art = m_bkg->ContentRect();
        m_bkg->SetScaleXY(W / art.width(), H / art.height());
        m_bkg->setPos(-art.left() * m_bkg->GetScaleX(), -art.top() * m_bkg->GetScaleY());
    }
    // Layout can run many times; without this the half-transparent bands would pile up and grow
    // denser.
    m_bands->Clear();
    m_bands->FillRect(QRectF(0, 0, W, top2), QColor(0x4A, 0x85, 0xFF));
    // One band lies behind both the word count and the sort row, from top2 to top4.
    m_bands->FillRect(QRectF(0, top2, W, top4 - top2), QColor(0xFF, 0xFF, 0xFF), 0.45);
    m_bands->FillRect(QRectF(0, top5, W, 0.10 * H), QColor(0x85, 0xB3, 0xE0), 0.35);

    const qreal s = W / 320.0;
    m_title->SetFieldSize(0.75 * W, 0.10 * H);
    m_title->setX(0.05 * W);
    PlaceTitle();
    // The smaller of the width and height scales wins, so the button fits on wide, low screens
    // too. At 320 by 480 that is 0.85, not 1.
    m_editName->SetScale(qMin(s, 0.085 * H / 48));
    m_editName->setPos(0.9 * W, top2 / 2);

    m_stats->SetFieldSize(W, 0.05 * H);
    // Text that fits stays at the top of its row, and taller text is raised by half the excess: in
    // a row 24 high, text of 30 moves up 3.
    m_stats->setPos(0, top2 + qMin<qreal>(0, (0.05 * H - m_stats->TextHeight()) / 2));

    const qreal sortScale = qMin(s, 0.05 * H / 30);
    m_sortLabel->SetFieldSize(0.42 * W, 0.06 * H);
    m_sortLabel->setPos(0.05 * W, top3 + (0.06 * H - m_sortLabel->TextHeight()) / 2);
    m_sortAlpha->SetScale(sortScale);
    m_sortTime->SetScale(sortScale);
    m_sortAlpha->setPos(0.50 * W + 32 * sortScale, top3 + 0.03 * H);
    // The offset grows with the button scale, which keeps the two sort buttons apart in
    // proportion. At 320 by 480 the scale is 0.8 and they stand at x = 185.6 and about 247.
    m_sortTime->setPos(0.50 * W + 32 * sortScale * 3.4, top3 + 0.03 * H);
    // Repeated after the new scales are set, because the touch size depends on how large the
    // buttons are shown.
    FitSortTargets();

    // Before Init there is no grid; Init calls this method again once it has made one.
    if (m_grid) {
        // SetSize makes the grid draw itself again for the new height: 281.2 shared by the header
        // and ten rows gives rows about 25.6 high.
        m_grid->SetSize(0.9 * W, band4);
        m_grid->setPos(0.05 * W, top4);
    }
    const qreal arrowScale = qMin(s, 0.09 * H / 48);
    m_back->SetScale(arrowScale);
    m_forward->SetScale(arrowScale);
    m_back->setPos(0.25 * W, top5 + 0.05 * H);
    m_forward->setPos(0.75 * W, top5 + 0.05 * H);
}

ArtButton* CustomWordsListScreen::EscapeButton() const { return m_panel ? m_panel->BackControl() : nullptr; }
