#pragma once
#include "platform/Node.h"
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class ArtClip;
class IMobileView;
class Layout;
class SimpleButtonExtended;

// The panel of buttons along the bottom of a screen. The screen asks for its
// controls by name, in order; the panel builds, spaces and wires them:
//
//   "homeButton"        Home         the game's stop request (game screen only acts)
//   "homeButton_auto"   Home         back to the home screen, cleaning this one up
//   "shakeButton"       Shake        the game screen's shake
//   "moreAppsButton"    More Apps    the more-apps page (left out while outside links are off)
//   "resetWordsStats"   Reset Stats  the word statistics screen's reset
//   "resetResultsStats" Delete Results  the owner's delete-results question
//   "backButton"        Done         the recorder's or list screen's back
//   "addWordButton"     (a picture)  the list screen's add word; kept in m_pAddWordButton
//   "helpButton"        ?            the screen's help
//
// A control whose role the owner does not offer (see PanelOwners.h), or a
// name not listed, builds nothing and leaves its slot empty. Buttons react on
// release. The panel is built once and not rebuilt on layout changes.
class ControlsPanel : public Node
{
    Q_OBJECT

public:
    static inline const QString BUTTON_ART = QStringLiteral("BasicButton_art");
    static inline const QString ADD_WORD_ART = QStringLiteral("AddWord_button_art");
    static inline const QString BKG_ART = QStringLiteral("ControlsPanelBkg1");
    static constexpr qreal HELP_LABEL_SIZE = 26;

    explicit ControlsPanel(IMobileView* owner, QGraphicsItem* parent = nullptr);
    ~ControlsPanel() override;

    // Builds the controls once; later calls do nothing.
    void Init(const QStringList& controls);

    // Puts the panel on the bottom edge of its screen: origin at the screen's
    // horizontal centre, height minus half the panel's height.
    void PlaceAtBottom();

    // Slot maths. A list of one control gets two slots (it stands left of
    // centre). Slot centres are x = (i - (n - 1) / 2) x step with
    // step = (W - b) / (n - 1), W = screen width - 50 truncated to whole
    // pixels and b one button's width: the outer buttons stand 25 px in.
    static int SlotCount(int nControls);
    static QList<qreal> SlotCentres(qreal screenWidth, qreal buttonWidth, int nSlots);

    int NumSlots() const { return m_nControls; }
    QList<QPointF> SlotPositions() const { return m_buttonPositionsArray; }
    // The button in slot i, or none for an empty slot.
    SimpleButtonExtended* ControlInSlot(int i) const;
    // The built button with that message name, or none.
    SimpleButtonExtended* Control(const QString& messageName) const;
    // The panel's way back: its Home button, else its back (Done) button; none without either.
    SimpleButtonExtended* BackControl() const;
    ArtClip* Background() const { return m_bkg; }

    // The add-word button once built; the list screen makes it pulse.
    SimpleButtonExtended* m_pAddWordButton = nullptr;

private:
    SimpleButtonExtended* Build(const QString& control);
    SimpleButtonExtended* MakeButton(const QString& art, const QString& label, const QString& messageName,
                                     std::function<void()> onRelease);

    QPointer<IMobileView> m_pView;
    const Layout* m_layout = nullptr;
    ArtClip* m_bkg = nullptr;
    QString m_buttonArtClassName = BUTTON_ART;
    std::unique_ptr<Node> m_buttonArtForMetrics;
    int m_nControls = 0;
    QList<QPointF> m_buttonPositionsArray;
    QList<SimpleButtonExtended*> m_slots;
    bool m_built = false;
};
