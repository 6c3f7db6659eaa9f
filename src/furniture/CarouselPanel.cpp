/*
 * Lays out a page of buttons over a background that is made afresh at each layout. SetButtonsArray
 * hands over the buttons and the art they are measured by; UpdateLayout then turns grid cells into
 * scales and positions, so it has to run after the buttons change.
 */
#include "furniture/CarouselPanel.h"
#include "platform/ArtButton.h"
#include "platform/ArtLibrary.h"
#include "furniture/LabelFit.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/Layout.h"
#include <cmath>

CarouselPanel::CarouselPanel(const QString& name, const QString& bkgClass, QGraphicsItem* parent)
    : Node(parent), m_name(name), m_bkgClass(bkgClass)
{
}

void CarouselPanel::SetButtonsArray(const QList<ArtButton*>& buttons, Node* metricsArt)
{
    m_buttonsArray = buttons;
    m_buttonArtForMetrics.reset(metricsArt);
    for (ArtButton* button : buttons)
        AddChild(button);
}

void CarouselPanel::UpdateLayout(qreal width, qreal height, qreal readableSize)
{
    m_width = width;
    m_height = height;
    delete m_bkg;
    m_bkg = ArtLibrary::Create(m_bkgClass);
    if (m_bkg) {
        m_bkg->SetDisplayedWidth(width);
        m_bkg->SetDisplayedHeight(height);
        m_bkg->setPos(0, 0);
        AddChild(m_bkg);
        // The background is added after the buttons and would otherwise be drawn over them.
        m_bkg->setZValue(-1);  // under the buttons
    }
    if (m_buttonsArray.isEmpty())
        return;
    // Whole division: 8 buttons give 4 columns, and so do 9. Buttons left without a cell are
    // hidden below.
    const int columns = int(m_buttonsArray.size()) / N_BUTTON_ROWS;
    const QSizeF area(width, height);
    const QList<PositionInGrid> cells = Layout::SetAllowedWordPositionsArray4(
        // Narrow gaps: the tiles grow as large as a readable two-line label needs.
        columns, N_BUTTON_ROWS, area, QPointF(width / 40, height / 40), m_buttonArtForMetrics.get());
    for (int i = 0; i < m_buttonsArray.size(); ++i) {
        ArtButton* button = m_buttonsArray[i];
        if (i >= cells.size()) {
            button->setVisible(false);
            continue;
        }
        button->setVisible(true);
        button->SetScale(cells[i].m_scale);
        // Cells count from the area's corner, the panel from its centre: at width 200, a cell at x
        // 50 goes to -50.
        button->setPos(cells[i].x - width / 2, cells[i].y - height / 2);
        // Labels are fitted at the size they are shown at: two lines, then cut short.
        if (auto* labelled = qobject_cast<SimpleButtonExtended*>(button); labelled && readableSize > 0)
            LabelFit::FitLabel(labelled, int(std::ceil(readableSize / cells[i].m_scale)));
    }
}
