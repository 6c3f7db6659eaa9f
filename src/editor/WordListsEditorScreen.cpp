/*
 * Shows the list chooser: buttons for the custom levels in a grid over an art panel, with a title
 * above and the home and help controls below. Init makes the parts once and then has UpdateLayout
 * place them; a button press hands its list key to the container, which slides to that list. On
 * the way back the container calls RefreshOpenCustomWordsListButtonNames to renew the labels.
 */
#include "editor/WordListsEditorScreen.h"
#include "data/LevelData.h"
#include "editor/EditorScreensContainer.h"
#include "editor/HelpDialog_WordListsEditorScreen.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/TextNode.h"
#include "furniture/ControlsPanel.h"
#include "furniture/LabelFit.h"
#include "furniture/SimpleButtonExtended.h"
#include "data/LevelCatalogue.h"
#include "ui/DialogHost.h"
#include "ui/Layout.h"
#include <memory>

WordListsEditorScreen::WordListsEditorScreen(EditorScreensContainer* container, QGraphicsItem* parent)
    : IMobileView(container->Ui(), parent), m_container(container)
{
}

void WordListsEditorScreen::Init()
{
    const Layout& layout = *m_ui.layout;
    const LevelCatalogue& catalogue = *m_container->Services().data.levels;
    m_bands = new ShapeNode;
    AddChild(m_bands);

    m_title = layout.GetGridPageTextField(1);
    m_title->SetText(QStringLiteral("Custom Words"));
    AddChild(m_title);

    QList<LevelData*> levels = catalogue.GetStandardLevelsArray();
    levels += catalogue.GetExtendedLevelsArray();
    // The list buttons are made only when the catalogue has the expected number of levels;
    // otherwise the screen opens without them.
    if (levels.size() == N_LEVELS_EXPECTED) {
        for (LevelData* level : levels) {
            if (!level || !level->IsCustomLevel())
                continue;
            // Levels and buttons are appended in step, so one index finds both; the label refresh
            // relies on this.
            m_allCustomLevelsArray << level;
            // The level's database key serves as the button's name, and goes to the container as
            // the list key when the button is pressed.
            auto* button = new SimpleButtonExtended(QStringLiteral("EditCustomListButton_art"),
                                                    level->GetCustomWordListsEditorButtonLabel(), level->GetDBKey());
            LabelFit::FitLabel(button);
            connect(button, &SimpleButtonExtended::ButtonClicked, this, [this](SimpleButtonExtended* b) {
                m_container->Switch_WordListsEditorScreen_to_CustomWordsListScreen(b->Name());
            });
            m_openCustomWordsListButtonsArray << button;
        }
    }
    // Added before the buttons so that they are drawn on top of it.
    m_actionArea = qobject_cast<ArtClip*>(ArtLibrary::Create(QStringLiteral("ActionArea_EditWordsLists")));
    if (m_actionArea)
        AddChild(m_actionArea);
    for (SimpleButtonExtended* button : m_openCustomWordsListButtonsArray)
        AddChild(button);

    m_panel = new ControlsPanel(this);
    m_panel->Init({QStringLiteral("homeButton_auto"), QStringLiteral("helpButton")});
    AddChild(m_panel);
    UpdateLayout();
}

// Null when no button carries the key.
SimpleButtonExtended* WordListsEditorScreen::ListButton(const QString& listKey) const
{
    for (SimpleButtonExtended* button : m_openCustomWordsListButtonsArray)
        if (button->Name() == listKey)
            return button;
    return nullptr;
}

void WordListsEditorScreen::RefreshOpenCustomWordsListButtonNames()
{
    for (int i = 0; i < m_openCustomWordsListButtonsArray.size() && i < m_allCustomLevelsArray.size(); ++i) {
        SimpleButtonExtended* button = m_openCustomWordsListButtonsArray[i];
        const QString label = m_allCustomLevelsArray[i]->GetCustomWordListsEditorButtonLabel();
        if (button->Text() == label)
            continue;
        // Fresh label fields at the art's size, then fitted: a name shorter
        // than the one before grows back.
        button->SetText(label);
        button->SetArt(button->ArtName());
        LabelFit::FitLabel(button);
    }
}

void WordListsEditorScreen::UpdateLayout()
{
    // Init makes the panel after the bands and the title, so once it exists they do too.
    if (!m_panel)
        return;
    const QSizeF size = m_ui.layout->size();
    const qreal W = size.width(), H = size.height();
    m_panel->PlaceAtBottom();
    const qreal P = m_panel->DisplayedHeight();
    // What the fixed bands and the panel leave over: with H 1000 and P 100, band4 is 590 and runs
    // from 210 to 800.
    const qreal band4 = H - (0.10 + 0.05 + 0.06 + 0.10) * H - P;
    const qreal top4 = (0.10 + 0.05 + 0.06) * H;

    m_bands->Clear();
    m_bands->FillRect(QRectF(0, 0, W, 0.10 * H), QColor(0x4A, 0x85, 0xFF));
    m_bands->FillRect(QRectF(0, 0.10 * H, W, 0.11 * H), QColor(0x9C, 0xBC, 0xFF));
    m_bands->FillRect(QRectF(0, top4, W, band4), QColor(0xC4, 0xDA, 0xFF));
    m_bands->FillRect(QRectF(0, top4 + band4, W, H - top4 - band4), QColor(0x9C, 0xBC, 0xFF));
    // A soft wave where the title band meets the sky.
    m_bands->FillRect(QRectF(0, 0.10 * H - 0.01 * H, W, 0.02 * H), QColor(0x85, 0xB3, 0xE0), 0.6, 0.01 * H);

    m_title->SetFieldSize(W, 0.10 * H);
    m_title->setPos(0, (0.10 * H - m_title->TextHeight()) / 2);

    const QRectF area(0.1 * W, top4, 0.8 * W, band4);
    if (m_actionArea) {
        const QRectF art = m_actionArea->ContentRect();
        m_actionArea->SetScaleXY(area.width() / art.width(), area.height() / art.height());
        // The art's bounds need not start at its origin, so their offset is scaled and taken off:
        // art 400 wide starting at -200, stretched to 800 in an area at 100, goes to x 500.
        m_actionArea->setPos(area.topLeft() - QPointF(art.left() * m_actionArea->GetScaleX(),
                                                      art.top() * m_actionArea->GetScaleY()));
    }
    // A spare button for the grid to measure; it is not added to the screen and is freed on
    // return.
    std::unique_ptr<SimpleButtonExtended> metrics(
        new SimpleButtonExtended(QStringLiteral("EditCustomListButton_art"), QStringLiteral("custom 10")));
    const QList<PositionInGrid> cells = Layout::SetAllowedWordPositionsArray4(
        2, 5, area.size(), QPointF(area.width() / 20, area.height() / 40), metrics.get());
    // Cells are relative to the area's corner, and a button beyond the last cell keeps the place
    // it had.
    for (int i = 0; i < m_openCustomWordsListButtonsArray.size() && i < cells.size(); ++i) {
        SimpleButtonExtended* button = m_openCustomWordsListButtonsArray[i];
        button->SetScale(cells[i].m_scale);
        button->setPos(area.left() + cells[i].x, area.top() + cells[i].y);
    }
}

void WordListsEditorScreen::OnHelp()
{
    auto* help = new HelpDialog_WordListsEditorScreen;
    help->Init(this, QString());
    m_ui.dialogs->ShowCentred(help);
}

// Null until Init has made the panel.
ArtButton* WordListsEditorScreen::EscapeButton() const { return m_panel ? m_panel->BackControl() : nullptr; }
