/*
 * Builds a row of control buttons from a list of control names and connects each one to the screen
 * that owns the panel. Init works out the slots, Build turns a name into a button, and a press
 * reaches the owner through the small interface it implements, or through the navigator. Finished
 * buttons are kept by slot and looked up later by message name, which differs from the control
 * name for several of them.
 */
#include "furniture/ControlsPanel.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "furniture/GrownUpCheck.h"
#include "furniture/OutsideLinkOpener.h"
#include "furniture/PanelOwners.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/IMobileView.h"
#include "ui/Layout.h"
#include "ui/Navigator.h"
#include "ui/OutsideLinks.h"
#include "ui/Settings.h"

ControlsPanel::ControlsPanel(IMobileView* owner, QGraphicsItem* parent)
    : Node(parent), m_pView(owner)
{
    m_layout = owner ? owner->Ui().layout : nullptr;
    m_bkg = qobject_cast<ArtClip*>(ArtLibrary::Create(BKG_ART));
    if (m_bkg) {
        AddChild(m_bkg);
        if (m_layout) {
            m_layout->AdjustToScale(m_bkg);
            // The panel's origin lies at mid-screen once PlaceAtBottom has run, so half a screen
            // to the left is the screen's left edge.
            m_bkg->setX(-m_layout->size().width() / 2);
        }
    }
    // This copy is not added to the panel; it is scaled like the real buttons and serves to
    // measure their width.
    m_buttonArtForMetrics.reset(ArtLibrary::Create(m_buttonArtClassName));
    if (m_buttonArtForMetrics && m_layout)
        m_layout->AdjustToScale(m_buttonArtForMetrics.get());
}

ControlsPanel::~ControlsPanel() = default;

// A lone control gets two slots, which puts it in the left one with the right one empty, not in
// the middle.
int ControlsPanel::SlotCount(int nControls) { return nControls == 1 ? 2 : nControls; }

// Gives x positions around 0, with the outer buttons' edges 25 units or slightly more from the
// screen's sides. For a 320 wide screen and 70 wide buttons, 270 is usable: three slots have a
// step of 100 and sit at -100, 0 and 100; two have a step of 200 and sit at -100 and 100. One slot
// is handled apart, as the step would divide by zero.
QList<qreal> ControlsPanel::SlotCentres(qreal screenWidth, qreal buttonWidth, int nSlots)
{
    QList<qreal> centres;
    if (nSlots <= 0)
        return centres;
    if (nSlots == 1)
        return {0.0};
    const qreal usable = qreal(int(screenWidth - 50));
    const qreal step = (usable - buttonWidth) / (nSlots - 1);
    for (int i = 0; i < nSlots; ++i)
        centres << (i - (nSlots - 1) / 2.0) * step;
    return centres;
}

void ControlsPanel::Init(const QStringList& controls)
{
    // The first call fixes the controls; later calls change nothing, whatever list they bring.
    if (m_built)
        return;
    m_built = true;
    QStringList list = controls;
    // Removed before the slots are counted, so the remaining controls spread out and leave no gap.
    if (m_pView && m_pView->Ui().state && !m_pView->Ui().GetSettings().GetShowExternalLinks())
        list.removeOne(QStringLiteral("moreAppsButton"));

    m_nControls = SlotCount(int(list.size()));
    const qreal width = m_layout ? m_layout->size().width() : 320;
    const qreal b = m_buttonArtForMetrics ? m_buttonArtForMetrics->DisplayedWidth() : 0;
    for (qreal x : SlotCentres(width, b, m_nControls))
        m_buttonPositionsArray << QPointF(x, 0);

    // A slot without a button is stored as null, which keeps the indexes of m_slots and
    // m_buttonPositionsArray in step. Readers of m_slots must allow for null.
    for (int i = 0; i < m_nControls; ++i) {
        SimpleButtonExtended* button = i < list.size() ? Build(list[i]) : nullptr;
        if (button) {
            if (m_layout)
                m_layout->AdjustToScale(button);
            button->setPos(m_buttonPositionsArray[i]);
            AddChild(button);
        }
        m_slots << button;
    }
}

SimpleButtonExtended* ControlsPanel::MakeButton(const QString& art, const QString& label, const QString& messageName,
                                                std::function<void()> onRelease)
{
    auto* button = new SimpleButtonExtended(art, label, messageName);
    connect(button, &SimpleButtonExtended::ButtonReleased, this, [onRelease = std::move(onRelease)] { onRelease(); });
    return button;
}

// Returns null for an unknown name, and for some controls also when the owner lacks the matching
// interface; Init then leaves that slot empty. "homeButton" and "resetResultsStats" are made for
// whatever owner there is, and the interface is looked for when the action runs.
SimpleButtonExtended* ControlsPanel::Build(const QString& control)
{
    IMobileView* view = m_pView;
    const QString& art = m_buttonArtClassName;
    // Each action looks its owner up again when it runs: the screen may be on
    // its way out by then.
    const QPointer<IMobileView> owner(view);
    Navigator* navigator = view ? view->Ui().navigator : nullptr;
    // The outside link and the deletions ask a grown-up first.
    const UiServices ui = view ? view->Ui() : UiServices{};

    if (control == "homeButton") {
        return MakeButton(art, "Home", "home", [owner] {
            if (auto* game = dynamic_cast<IGameControlsOwner*>(owner.data()))
                game->onStopGameButtonClicked();
        });
    }
    // Shares the message name "home" with the button above but leaves through the navigator, so
    // the owner needs no game interface.
    if (control == "homeButton_auto") {
        return MakeButton(art, "Home", "home", [owner, navigator] {
            if (owner && navigator)
                navigator->OnAnyScreen_BackToOpeningScreen(owner);
        });
    }
    if (control == "shakeButton" && dynamic_cast<IGameControlsOwner*>(view)) {
        return MakeButton(art, "Shake", "shake", [owner] {
            if (auto* game = dynamic_cast<IGameControlsOwner*>(owner.data()))
                game->OnShakeButton();
        });
    }
    if (control == "moreAppsButton") {
        return MakeButton(art, "More Apps", "moreApps",
                          [this, ui, owner] {
                              GrownUpCheck::Then(ui, owner, [this] {
                                  OutsideLinkOpener::Open(&OutsideLinks::OpenMoreAppsPage, this);
                              });
                          });
    }
    if (control == "resetWordsStats" && dynamic_cast<IWordStatsControlsOwner*>(view)) {
        return MakeButton(art, "Reset Stats", "resetWordsStats", [ui, owner] {
            // The owner is looked up after the check has passed, not when the button is pressed,
            // because the screen may have gone in between.
            GrownUpCheck::Then(ui, owner, [owner] {
                if (auto* stats = dynamic_cast<IWordStatsControlsOwner*>(owner.data()))
                    stats->OnResetWordStats();
            });
        });
    }
    if (control == "resetResultsStats") {
        return MakeButton(art, "Delete Results", "resetResultsStats", [ui, owner] {
            GrownUpCheck::Then(ui, owner, [owner] {
                if (auto* results = dynamic_cast<IResultsControlsOwner*>(owner.data()))
                    results->OnResetQuizResults();
            });
        });
    }
    if (control == "backButton" && dynamic_cast<IBackButtonOwner*>(view)) {
        return MakeButton(art, "Done", "backButton", [owner] {
            if (auto* back = dynamic_cast<IBackButtonOwner*>(owner.data()))
                back->OnBackButton();
        });
    }
    if (control == "addWordButton" && dynamic_cast<IAddWordOwner*>(view)) {
        // The label is empty and the button has art of its own. It is also kept in a member
        // besides its slot.
        m_pAddWordButton = MakeButton(ADD_WORD_ART, "", "addWord", [owner] {
            if (auto* list = dynamic_cast<IAddWordOwner*>(owner.data()))
                list->OnAddWordButton();
        });
        return m_pAddWordButton;
    }
    if (control == "helpButton") {
        SimpleButtonExtended* help = MakeButton(art, "?", "helpButton", [owner] {
            if (owner)
                owner->OnHelp();
        });
        // A lone question mark reads best large.
        help->SetLabelSize(HELP_LABEL_SIZE);
        return help;
    }
    return nullptr;
}

// Needs the layout's current size. On a 320 by 480 screen with a background 60 high, the panel's
// origin goes to (160, 450), so a background centred vertically on it ends at the bottom edge.
void ControlsPanel::PlaceAtBottom()
{
    if (!m_layout)
        return;
    const qreal height = m_bkg ? m_bkg->DisplayedHeight() : DisplayedHeight();
    setPos(m_layout->size().width() / 2, m_layout->size().height() - height / 2);
}

SimpleButtonExtended* ControlsPanel::ControlInSlot(int i) const { return i >= 0 && i < m_slots.size() ? m_slots[i] : nullptr; }

// Both home controls carry the name "home", so either is found here, and it wins over Done when a
// panel has both.
SimpleButtonExtended* ControlsPanel::BackControl() const
{
    if (SimpleButtonExtended* home = Control(QStringLiteral("home")))
        return home;
    return Control(QStringLiteral("backButton"));
}

// Takes the message name, such as "home" or "shake", not the control name given to Init. Empty
// slots are skipped and the leftmost match is returned.
SimpleButtonExtended* ControlsPanel::Control(const QString& messageName) const
{
    for (SimpleButtonExtended* button : m_slots)
        if (button && button->Name() == messageName)
            return button;
    return nullptr;
}
