/*
 * Builds the common frame of the records screens and swaps grids in and out of it. The constructor
 * makes only the background and title; a derived constructor then calls BuildControlsPanel, which
 * also lays the card, and Init hands each new grid to PlaceGrid. Card, grid and empty note all
 * take their place from GridGeometryFor, so they line up as long as they use the same screen size.
 * Stacking is fixed by z values: background -2, card -1, grid 1, note 2. Without a Layout the
 * screen counts as 320 x 480 and has no title.
 */
#include "records/RecordsScreen.h"
#include "platform/DataGrid.h"
#include "platform/Fonts.h"
#include "platform/TextNode.h"
#include "furniture/ControlsPanel.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/Navigator.h"
#include "ui/Layout.h"
#include "ui/Settings.h"
#include "platform/ArtClip.h"
#include <QGraphicsScene>
#include <algorithm>

// The base is built before the members, so services.ui is read before the move; settings and
// layout come from m_ui because the parameter has been moved from by then.
RecordsScreen::RecordsScreen(RecordsServices services, QColor background, const QString& title)
    : IMobileView(services.ui), m_services(std::move(services)), m_set(&m_ui.GetSettings()), m_layout(m_ui.layout)
{
    const QSizeF screen = m_layout ? m_layout->size() : QSizeF(320, 480);

    m_bkg = new ShapeNode;
    m_bkg->FillRect(QRectF(QPointF(), screen), background);
    AddChild(m_bkg);

    if (m_layout) {
        m_titleTextField = m_layout->GetGridPageTextField();
        m_titleTextField->SetText(title);
        AddChild(m_titleTextField);
    }

}

void RecordsScreen::BuildControlsPanel(const QStringList& controls)
{
    m_controlsPanel = new ControlsPanel(this);
    m_controlsPanel->Init(controls);
    AddChild(m_controlsPanel);
    m_controlsPanel->PlaceAtBottom();
    // Comes after PlaceAtBottom, because the card's lower edge is worked out from the panel's
    // position.
    AddGridCard();
}

void RecordsScreen::AddGridCard()
{
    // A rounded card behind the grid, so the table reads as one piece; it
    // stops short of the controls panel.
    const QSizeF screen = m_layout ? m_layout->size() : QSizeF(320, 480);
    const GridGeometry grid = GridGeometryFor(screen);
    const qreal margin = std::max(4.0, screen.width() * 0.015);
    const qreal height = std::round(grid.headerHeight) + 10 * std::round(grid.rowHeight);
    // The panel's y is taken as the middle of its background, so half the height is subtracted to
    // get the top edge.
    const qreal panelTop = m_controlsPanel && m_controlsPanel->Background()
                               ? m_controlsPanel->y() - m_controlsPanel->Background()->DisplayedHeight() / 2
                               : screen.height();
    // On 320 x 480 the rounded sizes give 24 + 10 * 29 = 314, so the card ends at 96 + 314 + 4.8 =
    // 414.8 unless the panel's limit is higher up.
    const qreal bottom = std::min(grid.topLeft.y() + height + margin, panelTop - 2);
    const QRectF card(grid.topLeft.x() - margin, grid.topLeft.y() - margin, grid.width + 2 * margin,
                      bottom - (grid.topLeft.y() - margin));
    m_gridCard = new ShapeNode;
    m_gridCard->FillRect(card, QColor(255, 255, 255), 0.35, margin * 3);
    // Above the background and under the grid and the panel.
    m_gridCard->setZValue(-1);
    // Left at 0 the background would cover the card, as siblings with a higher z are drawn on top.
    m_bkg->setZValue(-2);
    AddChild(m_gridCard);
}

void RecordsScreen::AddWordWallButton()
{
    // In the top right corner beside the title, a finger's height, clear of
    // the header's touch band.
    const QSizeF screen = m_layout ? m_layout->size() : QSizeF(320, 480);
    m_wordWallButton = new SimpleButtonExtended(ControlsPanel::BUTTON_ART, QStringLiteral("Word\nWall"),
                                                QStringLiteral("wordWall"));
    Layout::AdjustToScaleRelativeToY(m_wordWallButton, 1.0, 44 * screen.width() / 320);
    const qreal margin = screen.width() * 0.01;
    // The position is the button's centre, hence the half width and half height.
    m_wordWallButton->setPos(screen.width() - margin - m_wordWallButton->DisplayedWidth() / 2,
                             margin + m_wordWallButton->DisplayedHeight() / 2);
    AddChild(m_wordWallButton);
    Navigator* navigator = m_ui.navigator;
    // With no navigator a tap does nothing, not even CleanUp; otherwise CleanUp runs before the
    // next screen is asked for.
    connect(m_wordWallButton, &ArtButton::Released, this, [this, navigator] {
        if (!navigator)
            return;
        CleanUp();
        navigator->OnOpeningScreen_ShowWordWall();
    });
}

ArtButton* RecordsScreen::EscapeButton() const { return m_controlsPanel ? m_controlsPanel->BackControl() : nullptr; }

RecordsScreen::GridGeometry RecordsScreen::GridGeometryFor(QSizeF screen)
{
    GridGeometry g;
    // 320 x 480 gives a header of 24, rows of 28.8, a width of 288 and a top left of (16, 96).
    g.headerHeight = screen.height() / 20;
    g.rowHeight = 1.2 * g.headerHeight;
    g.width = 0.9 * screen.width();
    g.topLeft = QPointF(0.05 * screen.width(), screen.height() / 5);
    return g;
}

qreal RecordsScreen::HeaderTouchHeight(QSizeF screen) { return 44 * screen.width() / 320; }

qreal RecordsScreen::HeaderTextSize(const Layout& layout, qreal headerHeight)
{
    return std::max(layout.GetGridHeaderTextFormat().size, headerHeight * 0.46);
}

void RecordsScreen::ShowEmptyNote(const QString& text)
{
    if (text.isEmpty()) {
        // Deleting null does nothing, so the note can be taken away twice; the reset lets the next
        // text build a fresh one.
        delete m_emptyNote;
        m_emptyNote = nullptr;
        return;
    }
    const QSizeF screen = m_layout ? m_layout->size() : QSizeF(320, 480);
    const GridGeometry g = GridGeometryFor(screen);
    if (!m_emptyNote) {
        m_emptyNote = new TextNode;
        m_emptyNote->SetSelectable(false);
        m_emptyNote->SetWordWrap(true);
        TextFormat format = m_layout ? m_layout->GetGridMainTextFormat() : TextFormat();
        // Large and calm: the one thing on the card.
        format.size = std::max(16.0, screen.height() / 22);
        format.align = TextFormat::Align::Center;
        m_emptyNote->SetDefaultTextFormat(format);
        m_emptyNote->setZValue(2);
        AddChild(m_emptyNote);
    }
    const qreal inset = g.width * 0.06;
    m_emptyNote->SetFieldSize(g.width - 2 * inset, 10 * g.rowHeight);
    // Field size and text must be set before TextHeight is read below, since the wrapped height
    // decides the centring. A 60 px high text on 320 x 480 goes to 120 + (288 - 60) / 2 - 2 = 232.
    m_emptyNote->SetText(text);
    // Centred in the rows' room under the header.
    const qreal bodyTop = g.topLeft.y() + g.headerHeight;
    m_emptyNote->setPos(g.topLeft.x() + inset, bodyTop + (10 * g.rowHeight - m_emptyNote->TextHeight()) / 2 - 2);
}

void RecordsScreen::PlaceGrid(DataGrid* grid)
{
    if (m_datagrid) {
        // Out of the scene now, deleted once any event it is handling returns.
        if (QGraphicsScene* scene = m_datagrid->scene())
            scene->removeItem(m_datagrid);
        m_datagrid->deleteLater();
    }
    m_datagrid = grid;
    const QSizeF screen = m_layout ? m_layout->size() : QSizeF(320, 480);
    const GridGeometry g = GridGeometryFor(screen);
    grid->SetGeometry(g.topLeft, g.width, g.headerHeight, g.rowHeight, 10);
    // On 320 x 480 a header of 24 px gets 20 px more to reach 44. The upper limit keeps the band
    // from reaching above the screen's top.
    grid->SetHeaderTouchMargin(
        std::clamp(HeaderTouchHeight(screen) - grid->HeaderHeight(), 0.0, g.topLeft.y()));

    DataGridHeaderStyle style;
    const TextFormat format = m_layout ? m_layout->GetGridHeaderTextFormat() : TextFormat();
    style.font = Fonts::Font(format.font, m_layout ? HeaderTextSize(*m_layout, g.headerHeight) : format.size, true);
    style.text = format.Color();
    style.fill = QColor(255, 255, 255, 240);
    style.indicator = QColor(0x4A, 0x85, 0xFF);
    style.cornerRadius = g.headerHeight * 0.35;
    grid->SetHeaderStyle(style);
    grid->setParentItem(this);
    grid->setZValue(1);
}
