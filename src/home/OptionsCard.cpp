/*
 * Builds a card of background art with two trays of buttons and a bottom row, and puts it on the
 * screen. A derived class hands its buttons to PlaceInTray and AddBottomRow in its constructor;
 * Show then scales the finished card, places it and adds it to the dialogs layer. OnOk stores the
 * settings and closes the card through the view or, once that is gone, through the dialog host.
 */
#include "home/OptionsCard.h"
#include "furniture/GrownUpCheck.h"
#include "furniture/LabelFit.h"
#include "furniture/SimpleButtonExtended.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/TextNode.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"
#include "ui/Layout.h"
#include "ui/Settings.h"
#include "ui/UiServices.h"
#include <memory>

namespace {
// The widest label an option button shows: the grid is measured with it.
const QString WIDEST_OPTION_LABEL = QStringLiteral("15 questions per quiz");
}

void OptionsCard::Show(OptionsCard* card, const UiServices& ui)
{
    if (!card || !ui.dialogs || !ui.layout)
        return;
    ui.dialogs->ShowDialogShade(true);
    ui.layout->AdjustDialogBoxScale(card, WIDTH_SHARE);
    // A squat screen keeps the tall card whole.
    const qreal room = ui.layout->size().height() * HEIGHT_SHARE;
    // Fitting the width can leave the card too tall. On a screen 500 high the room is 460, so a
    // card 575 high has its scale multiplied by 0.8.
    if (card->DisplayedHeight() > room)
        card->SetScale(card->GetScale() * room / card->DisplayedHeight());
    // Placed after the scaling, because the offset uses the final height.
    card->setPos(ui.layout->center().x(), ui.layout->center().y() + card->DisplayedHeight() / 3);
    ui.dialogs->DialogsLayer()->AddChild(card);
}

OptionsCard::OptionsCard(IMobileView* view, const QString& title, QGraphicsItem* parent)
    : Node(parent), m_pView(view), m_state(view->Ui().state), m_dialogs(view->Ui().dialogs),
      m_set(&view->Ui().GetSettings())
{
    // Null also when the art is not an ArtClip; the methods below test m_bkg before using it.
    m_bkg = qobject_cast<ArtClip*>(ArtLibrary::Create(BKG_ART));
    if (m_bkg)
        AddChild(m_bkg);
    SetMainText(title);
}

void OptionsCard::SetMainText(const QString& title)
{
    if (TextNode* field = m_bkg ? m_bkg->TextField(QStringLiteral("m_mainTextField")) : nullptr)
        field->SetText(title);
}

SimpleButtonExtended* OptionsCard::MakeOption(const QString& label, const QString& name)
{
    return new SimpleButtonExtended(OPTION_ART, label, name);
}

void OptionsCard::PlaceInTray(const QString& tray, const QList<SimpleButtonExtended*>& buttons, int rows)
{
    // A node standing for the tray: origin at the middle of its top edge,
    // scale 1, so the buttons keep their size on screen.
    auto* area = new Node(this);
    const QRectF rect = m_bkg ? m_bkg->FieldRect(tray) : QRectF();
    area->setPos(rect.center().x(), rect.top());
    const QSizeF size = rect.size();
    // Only a sample to measure with: it gets no parent, so the unique_ptr must free it.
    std::unique_ptr<SimpleButtonExtended> metrics(new SimpleButtonExtended(OPTION_ART, WIDEST_OPTION_LABEL));
    // More buttons than `rows` add rows instead of being dropped.
    const QList<PositionInGrid> cells = Layout::SetAllowedWordPositionsArray4(
        1, std::max(rows, int(buttons.size())), size, QPointF(size.width() / 10, size.height() / 10), metrics.get());
    for (int i = 0; i < buttons.size() && i < cells.size(); ++i) {
        SimpleButtonExtended* button = buttons[i];
        area->AddChild(button);
        // Cells count x from the tray's left edge, but the area's origin is its middle: in a tray
        // 200 wide, x = 100 becomes 0.
        button->setPos(cells[i].x - size.width() / 2, cells[i].y);
        button->SetScale(cells[i].m_scale);
    }
}

void OptionsCard::AddBottomRow(SimpleButtonExtended* beside)
{
    const qreal cardHeight = DisplayedHeight();
    m_ok = new SimpleButtonExtended(SMALL_BUTTON_ART, QStringLiteral("OK"), QStringLiteral("ok"));
    Layout::AdjustToScaleRelativeToY(m_ok, 0.12, cardHeight);
    m_ok->setPos(0, 0);
    AddChild(m_ok);
    connect(m_ok, &ArtButton::Clicked, this, &OptionsCard::OnOk);
    if (!beside)
        return;
    Layout::AdjustToScaleRelativeToY(beside, 0.12, cardHeight);
    LabelFit::FitLabel(beside);
    AddChild(beside);
    // The pair stays inside the card's inner rim: a little smaller when needed.
    const qreal gap = cardHeight * BOTTOM_ROW_GAP;
    const qreal room = (m_bkg ? m_bkg->DisplayedWidth() : DisplayedWidth()) * BOTTOM_ROW_WIDTH_SHARE - gap;
    // Measured with their shadows, so the gap is clear between everything drawn.
    const auto width = [](const SimpleButtonExtended* b) { return b->mapRectToParent(b->boundingRect()).width(); };
    // Only ever shrinks. A card 300 wide and 400 high has a gap of 10 and room for 254; two
    // buttons 150 wide each get a factor of about 0.85.
    const qreal fit = std::min(1.0, room / (width(m_ok) + width(beside)));
    m_ok->SetScale(m_ok->GetScale() * fit);
    beside->SetScale(beside->GetScale() * fit);
    // Measured again after shrinking: widths of 127 and the gap of 10 put the origins 137 apart.
    const qreal distance = (width(m_ok) + width(beside)) / 2 + gap;
    m_ok->setPos(distance / 2, 0);
    beside->setPos(-distance / 2, 0);
}

// With the view gone the action is dropped, not run without the check.
void OptionsCard::AskGrownUp(std::function<void()> action)
{
    if (m_pView)
        GrownUpCheck::Then(m_pView->Ui(), this, std::move(action));
}

void OptionsCard::OnOk()
{
    // Stored first, so the options are kept whichever way the card closes.
    if (m_state)
        m_state->SaveAppSettings();
    if (m_pView)
        m_pView->CloseDialog(this);
    else if (m_dialogs)
        m_dialogs->RemoveDialog(this);  // its screen is gone: the card still closes
}

// Null until AddBottomRow has run.
ArtButton* OptionsCard::EscapeButton() const { return m_ok; }
