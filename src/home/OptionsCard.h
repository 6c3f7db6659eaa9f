#pragma once
#include "platform/Node.h"
#include "ui/IMobileView.h"
#include <QPointer>
#include <functional>

class AppDataStore;
class ArtClip;
class DialogHost;
class Settings;
class SimpleButtonExtended;
struct UiServices;

// A card in the options' look: the art "OptionsDialog_bkg" with its title
// ribbon, a blue tray and a yellow tray that receive buttons in one column,
// and a row of buttons at the card's origin, OK on the right. OK stores the
// options and asks the owning view to close the card; Escape does the same.
// The options and the box for grown-ups are both such cards.
class OptionsCard : public Node, public IEscapeButton
{
    Q_OBJECT
public:
    static inline const QString BKG_ART = QStringLiteral("OptionsDialog_bkg");
    static inline const QString BUTTON_ART_SUFFIX = QStringLiteral("3_art");
    static inline const QString OPTION_ART = QStringLiteral("BasicButtonOneLine3_art");
    static inline const QString SMALL_BUTTON_ART = QStringLiteral("OptionsDialogGeneric_button_art");
    // The trays' field names in the art.
    static inline const QString SETTINGS_TRAY = QStringLiteral("m_settingsArea");
    static inline const QString LINKS_TRAY = QStringLiteral("m_connectionsArea");
    // The trays are laid out for this many rows each, so a button keeps its
    // size whether its tray is full or not.
    static constexpr int SETTINGS_ROWS = 3;
    static constexpr int LINKS_ROWS = 2;
    // 80 % of the screen's width, at most this share of its height.
    static constexpr double WIDTH_SHARE = 0.8;
    static constexpr double HEIGHT_SHARE = 0.92;
    // The bottom row of two: the space between them (a share of the card's
    // height) and the share of the card's width they may take together.
    static constexpr double BOTTOM_ROW_GAP = 0.025;
    static constexpr double BOTTOM_ROW_WIDTH_SHARE = 0.88;

    // Shows the card over the shade, sized and placed on the screen: its
    // origin a third of its height below the centre.
    static void Show(OptionsCard* card, const UiServices& ui);

    SimpleButtonExtended* OkButton() const { return m_ok; }
    ArtButton* EscapeButton() const override;
    ArtClip* Background() const { return m_bkg; }
    void SetMainText(const QString& title);

protected:
    OptionsCard(IMobileView* view, const QString& title, QGraphicsItem* parent = nullptr);

    // One of the art's option buttons (the one-line pill), reacting on click.
    static SimpleButtonExtended* MakeOption(const QString& label, const QString& name);
    // Puts the buttons into the tray, top to bottom, in a grid of `rows`.
    void PlaceInTray(const QString& tray, const QList<SimpleButtonExtended*>& buttons, int rows);
    // OK at the card's origin, 12 % of the card's height, and `beside` (when
    // given) as tall, on its left.
    void AddBottomRow(SimpleButtonExtended* beside = nullptr);
    // Runs `action` once a grown-up passes the check (at once while it is off).
    void AskGrownUp(std::function<void()> action);
    // Stores the options and closes the card.
    void OnOk();

    QPointer<IMobileView> m_pView;  // the screen may go while the card still shows
    AppDataStore* m_state;
    QPointer<DialogHost> m_dialogs;
    Settings* m_set;

private:
    ArtClip* m_bkg = nullptr;
    SimpleButtonExtended* m_ok = nullptr;
};
