#pragma once
#include "home/HomeRules.h"
#include "home/HomeServices.h"
#include "home/OptionsCard.h"
#include "ui/IMobileView.h"
#include "ui/Layout.h"
#include "platform/Tween.h"
#include <QList>

class ArtButton;
class Carousel;
class LevelData;
class Settings;
class ShapeNode;
class SimpleButtonExtended;
class StartupNotice;

// The home screen: the title over a header strip, the level carousel, the
// navigation band (rate, "View Results", "View Problem Words", each offered
// by its rule when the screen is built), "Manage Custom Words" and the
// options button. A level press starts a game of that level, after warning
// about an empty or short custom list.
class OpeningScreen_Pellorin : public IMobileView
{
    Q_OBJECT
public:
    static inline const QString BKG_ART = QStringLiteral("OpeningScreen_bkg_Pellorin");
    static inline const QString TITLE_ART = QStringLiteral("OpeningPageTitle_Pellorin");
    static inline const QString SUN_ART = QStringLiteral("OpeningScreen_sun_Pellorin");
    static inline const QString MANAGE_CUSTOM_WORDS = QStringLiteral("Manage Custom Words");
    static constexpr double RATE_PULSE_TIME = 2;
    // Breaths of the rate button each time the screen is laid out or the
    // carousel turns; at rest in between, so the screen costs nothing idle.
    static constexpr int RATE_BREATHS = 2;
    static constexpr quint32 HEADER_COLOR = 0x4A85FF;
    static constexpr double HEADER_ALPHA = 0.92;
    // The options dialog: 80 % of the screen's width, at most this share of its height.
    static constexpr double OPTIONS_HEIGHT_SHARE = OptionsCard::HEIGHT_SHARE;

    OpeningScreen_Pellorin(HomeServices services, int carouselPanelIndex, QGraphicsItem* parent = nullptr);

    void UpdateLayout() override;
    // The sky and hills and the header strip under the title.
    QList<QGraphicsItem*> SceneryItems() const override { return {m_bkg, m_headerBkg}; }

    Carousel* GetCarousel() const { return m_levelsCarousel; }
    const QList<SimpleButtonExtended*>& StandardLevelButtons() const { return m_standardLevelsButtonsArray; }
    const QList<SimpleButtonExtended*>& ExtendedLevelButtons() const { return m_extendedLevelsButtonsArray; }
    // [rate, "View Results", "View Problem Words"], none where not offered.
    const QList<SimpleButtonExtended*>& NavigationButtons() const { return m_navigationButtonsArray; }
    // "Word Wall", offered once the child has answered anything; none before.
    SimpleButtonExtended* WordWallButton() const { return m_wordWallButton; }
    SimpleButtonExtended* OptionsButton() const { return m_optionsDialogButton; }
    // The current player's face in the header's corner, with two players or more.
    ArtButton* PlayerButton() const { return m_playerButton; }
    SimpleButtonExtended* ManageCustomWordsButton() const { return m_welcomeToCustomWordsDialogButton; }
    StartupNotice* Notice() const { return m_notice; }
    // The play handler of a level button.
    void OnLevelButtonReleased(SimpleButtonExtended* button);
    void OpenOptionsDialog();

    // An empty custom list's button: dimmed, with a small "+".
    static constexpr qreal EMPTY_LIST_OPACITY = 0.55;
    static bool IsShownAsEmptyList(const SimpleButtonExtended* button);

private:
    static constexpr const char* EMPTY_LIST_PROPERTY = "pellorinEmptyList";
    SimpleButtonExtended* MakeLevelButton(const LevelData* level, bool firstPanel);
    static void ShowAsEmptyList(SimpleButtonExtended* button);
    SimpleButtonExtended* MakeNavigationButton(const QString& art, const QString& label, const QString& name);

    HomeServices m_services;
    Settings* m_set;
    Layout* m_layout = nullptr;
    QString m_bkgClass = BKG_ART;
    Node* m_bkg = nullptr;
    ShapeNode* m_headerBkg = nullptr;
    Node* m_sun = nullptr;  // on the header strip, beside the title
    Node* m_titlePic = nullptr;
    Carousel* m_levelsCarousel = nullptr;
    QList<SimpleButtonExtended*> m_standardLevelsButtonsArray;
    QList<SimpleButtonExtended*> m_extendedLevelsButtonsArray;
    QList<SimpleButtonExtended*> m_navigationButtonsArray;
    SimpleButtonExtended* m_rateThisGameButton = nullptr;
    SimpleButtonExtended* m_viewResultsButton = nullptr;
    SimpleButtonExtended* m_viewProblemWordsButton = nullptr;
    SimpleButtonExtended* m_wordWallButton = nullptr;
    SimpleButtonExtended* m_optionsDialogButton = nullptr;
    ArtButton* m_playerButton = nullptr;
    SimpleButtonExtended* m_welcomeToCustomWordsDialogButton = nullptr;
    StartupNotice* m_notice = nullptr;
    bool m_bInitialized = false;
};
