#include "home/OpeningScreen_Pellorin.h"
#include "data/LevelData.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/TextNode.h"
#include "furniture/AlertBox.h"
#include "furniture/Carousel.h"
#include "furniture/GrownUpCheck.h"
#include "furniture/CarouselPanel.h"
#include "furniture/LabelFit.h"
#include "furniture/ProfileFace.h"
#include "platform/ArtButton.h"
#include "home/OptionsDialog.h"
#include "furniture/SimpleButtonExtended.h"
#include "home/StartupNotice.h"
#include "data/LevelCatalogue.h"
#include "ui/DialogHost.h"
#include "ui/Navigator.h"
#include "ui/Utils.h"
#include "ui/AppDataStore.h"
#include "ui/Settings.h"

OpeningScreen_Pellorin::OpeningScreen_Pellorin(HomeServices services, int carouselPanelIndex, QGraphicsItem* parent)
    : IMobileView(services.ui, parent), m_services(std::move(services)), m_set(&m_ui.GetSettings())
{
    // The carousel, on the panel the app state remembers.
    m_levelsCarousel = new Carousel(
        carouselPanelIndex, [state = m_ui.state](int index) { state->SetCarouselPanelIndex(index); }, this);

    // The level buttons of both panels.
    for (LevelData* level : m_services.data.levels->GetStandardLevelsArray())
        if (level)
            m_standardLevelsButtonsArray.append(MakeLevelButton(level, true));
    for (LevelData* level : m_services.data.levels->GetExtendedLevelsArray())
        if (level)
            m_extendedLevelsButtonsArray.append(MakeLevelButton(level, false));
    auto asArtButtons = [](const QList<SimpleButtonExtended*>& buttons) {
        return QList<ArtButton*>(buttons.begin(), buttons.end());
    };
    m_levelsCarousel->GetPanel(1)->SetButtonsArray(asArtButtons(m_standardLevelsButtonsArray),
                                                   ArtLibrary::Create(HomeRules::TWO_LINE_ART));
    m_levelsCarousel->GetPanel(2)->SetButtonsArray(asArtButtons(m_extendedLevelsButtonsArray),
                                                   ArtLibrary::Create(HomeRules::TWO_LINE_ART));

    // The navigation band, each button by its rule.
    const QuizQueries quiz = m_services.data.Quiz();
    const HomeRules::NavigationOffers offers = HomeRules::DecideOffers(
        quiz.OneRowFound(m_ui.state->CurrentProfileId()), quiz.AnyProblemWords(m_ui.state->CurrentProfileId()), m_ui.state->CanShowPleaseRateButton());
    Navigator* navigator = m_ui.navigator;
    if (offers.results) {
        m_viewResultsButton = MakeNavigationButton(QStringLiteral("ViewResultsLog_button_art"),
                                                   QStringLiteral("View Results"), QStringLiteral("results"));
        connect(m_viewResultsButton, &ArtButton::Released, this, [navigator] { navigator->OnOpeningScreen_ShowResultsLog(); });
    }
    if (offers.problemWords) {
        m_viewProblemWordsButton = MakeNavigationButton(QStringLiteral("ViewStats_button_art"),
                                                        QStringLiteral("View Problem Words"), QStringLiteral("stats"));
        connect(m_viewProblemWordsButton, &ArtButton::Released, this,
                [navigator] { navigator->OnOpeningScreen_ShowStats(QString()); });
    }
    if (offers.rate) {
        m_rateThisGameButton = MakeNavigationButton(HomeRules::RateButtonArt(Utils::RandomFromRange(1, 3)), QString(),
                                                    QStringLiteral("rate"));
        SimpleButtonExtended* rate = m_rateThisGameButton;
        connect(rate, &ArtButton::Released, this, [this, navigator, rate] {
            GrownUpCheck::Then(m_ui, this, [navigator, rate] { navigator->ShowRateAppDialog(rate); });
        });
        // It breathes a few times and rests; a turn of the carousel (someone is
        // looking at the screen) makes it breathe again.
        connect(&m_levelsCarousel->Model(), &CarouselModel::CurrentIndexChanged, rate,
                [rate] { rate->ResumePulse(RATE_BREATHS); });
    }
    m_navigationButtonsArray = {m_rateThisGameButton, m_viewResultsButton, m_viewProblemWordsButton};
    // The word wall, once the child has answered anything.
    if (m_services.data.Answers().AnyAnswers(m_ui.state->CurrentProfileId())) {
        m_wordWallButton = MakeNavigationButton(QStringLiteral("ViewResultsLog_button_art"), QStringLiteral("Word Wall"),
                                                QStringLiteral("wordWall"));
        connect(m_wordWallButton, &ArtButton::Released, this, [navigator] { navigator->OnOpeningScreen_ShowWordWall(); });
    }

    // Options.
    m_optionsDialogButton = new SimpleButtonExtended(QStringLiteral("Settings_button_art"), QString(),
                                                     QStringLiteral("Options"));
    AddChild(m_optionsDialogButton);
    connect(m_optionsDialogButton, &ArtButton::Released, this, &OpeningScreen_Pellorin::OpenOptionsDialog);

    // The custom words editor.
    m_welcomeToCustomWordsDialogButton = new SimpleButtonExtended(QStringLiteral("OpenCustomWordsScreen_button_art"),
                                                                  MANAGE_CUSTOM_WORDS, QStringLiteral("custom"));
    LabelFit::FitLabel(m_welcomeToCustomWordsDialogButton);
    AddChild(m_welcomeToCustomWordsDialogButton);
    // One check for the whole visit, its deletions and renames included;
    // back on home, the next visit asks again.
    connect(m_welcomeToCustomWordsDialogButton, &ArtButton::Released, this, [this, navigator] {
        GrownUpCheck::Then(m_ui, this, [navigator] { navigator->OnOpeningScreen_ShowWordListsEditorScreen(); });
    });

    // Who is playing, when several children share the app: a tap goes back to the picker.
    if (const ProfileStore* profiles = m_ui.state->Profiles(); profiles && profiles->Count() >= 2) {
        const auto current = profiles->Find(m_ui.state->CurrentProfileId());
        const QString picture = current && ArtLibrary::Has(current->picture) ? current->picture
                                                                            : ProfileStore::FIRST_PICTURE;
        m_playerButton = new ArtButton(picture);
        m_playerButton->setObjectName(QStringLiteral("player"));
        AddChild(m_playerButton);
        connect(m_playerButton, &ArtButton::Released, this, [navigator] { navigator->ShowPlayerPicker(); });
    }

    // A problem with the app's files shows over the navigation band.
    m_notice = new StartupNotice(m_services.status, this);

    // Built: layout passes place everything from now on.
    m_bInitialized = true;
    UpdateLayout();
}

SimpleButtonExtended* OpeningScreen_Pellorin::MakeLevelButton(const LevelData* level, bool firstPanel)
{
    const QString label = level->GetHomeScreenButtonLabel();
    auto* button = new SimpleButtonExtended(HomeRules::LevelButtonArt(label, firstPanel), label, level->GetDBKey());
    LabelFit::FitLabel(button);
    connect(button, &ArtButton::Released, this, [this, button] { OnLevelButtonReleased(button); });
    // An empty custom list shows that it is empty; a tap still explains.
    if (level->IsCustomLevel() && m_services.data.Quiz().GetNumberOfWordsForTopic(level->GetDBKey(), 1) == 0)
        ShowAsEmptyList(button);
    return button;
}

void OpeningScreen_Pellorin::ShowAsEmptyList(SimpleButtonExtended* button)
{
    button->setOpacity(EMPTY_LIST_OPACITY);
    button->setProperty(EMPTY_LIST_PROPERTY, true);
    // A small bright "+" at the top right corner, not dimmed with the button:
    // words can be added to this list.
    const QRectF art = button->boundingRect();
    const qreal d = qBound<qreal>(14, 0.3 * art.height(), 22);
    auto* badge = new ShapeNode(button);
    badge->setFlag(QGraphicsItem::ItemIgnoresParentOpacity);
    badge->FillRect(QRectF(-d / 2, -d / 2 + 1.5, d, d), QColor(0x12306E), 0.25, d / 2);
    badge->FillRect(QRectF(-d / 2, -d / 2, d, d), QColor(0xFFFFFF), 1.0, d / 2);
    badge->FillRect(QRectF(-d / 2 + 2, -d / 2 + 2, d - 4, d - 4), QColor(0x3DDC84), 1.0, d / 2 - 2);
    const qreal bar = d * 0.16, arm = d * 0.56;
    badge->FillRect(QRectF(-arm / 2, -bar / 2, arm, bar), QColor(0xFFFFFF), 1.0, bar / 2);
    badge->FillRect(QRectF(-bar / 2, -arm / 2, bar, arm), QColor(0xFFFFFF), 1.0, bar / 2);
    badge->setPos(art.right() - d * 0.45, art.top() + d * 0.45);
}

bool OpeningScreen_Pellorin::IsShownAsEmptyList(const SimpleButtonExtended* button)
{
    return button && button->property(EMPTY_LIST_PROPERTY).toBool();
}

SimpleButtonExtended* OpeningScreen_Pellorin::MakeNavigationButton(const QString& art, const QString& label,
                                                                   const QString& name)
{
    auto* button = new SimpleButtonExtended(art, label, name);
    LabelFit::FitLabel(button);
    AddChild(button);
    return button;
}

void OpeningScreen_Pellorin::UpdateLayout()
{
    if (!m_bInitialized || !m_ui.layout)
        return;
    m_layout = m_ui.layout;
    const QSizeF screen = m_layout->size();
    const qreal W = screen.width();
    const qreal H = screen.height();
    const qreal headerBand = H * 0.20;
    const qreal carouselBand = H * 0.30;
    const qreal navigationBand = H * 0.35;
    const qreal bandsTop = headerBand + carouselBand + navigationBand;  // 85 %
    const qreal margin = W * 0.05;

    // Background, header strip and title.
    delete m_bkg;
    m_bkg = ArtLibrary::Create(m_bkgClass);
    if (m_bkg) {
        AddChild(m_bkg);
        const qreal k = std::max(W / m_bkg->DisplayedWidth(), H / m_bkg->DisplayedHeight());
        m_bkg->SetScale(k);
        m_bkg->setPos(W / 2, H / 2);
        m_bkg->setZValue(-3);
        // It covers the screen and overhangs it: only what the screen shows is drawn.
        if (auto* clip = qobject_cast<ArtClip*>(m_bkg))
            clip->SetShownPart(clip->mapRectFromParent(QRectF(0, 0, W, H)));
    }
    delete m_headerBkg;
    m_headerBkg = new ShapeNode(this);
    {
        // Rounded only at the bottom: the top corners lie above the screen.
        // A soft shadow under it, no hard rim across the sky.
        const qreal stripHeight = headerBand * 0.9;
        const qreal r = std::min(stripHeight * 0.35, W * 0.08);
        const qreal rim = H * 0.006;
        m_headerBkg->FillRect(QRectF(-r, -r, W + 2 * r, stripHeight + rim + r), QColor(0x12306E), 0.08, r);
        m_headerBkg->FillRect(QRectF(-r, -r, W + 2 * r, stripHeight + r), QColor(HEADER_COLOR), HEADER_ALPHA, r);
        m_headerBkg->setZValue(-2);
    }
    delete m_titlePic;
    m_titlePic = ArtLibrary::Create(TITLE_ART);
    if (m_titlePic) {
        AddChild(m_titlePic);
        Layout::AdjustToScaleRelativeToY(m_titlePic, 0.5, headerBand);
        m_titlePic->setPos(W / 2, headerBand * 0.9);  // the title's origin is the middle of its base
        m_titlePic->setZValue(-1);
    }
    // The sun sits on the strip at the right, clear of the title and of the
    // carousel below at every screen shape.
    delete m_sun;
    m_sun = ArtLibrary::Create(SUN_ART);
    if (m_sun) {
        AddChild(m_sun);
        const qreal stripHeight = headerBand * 0.9;
        Layout::AdjustToScaleRelativeToY(m_sun, 0.85, stripHeight);
        m_sun->setPos(W - margin - m_sun->DisplayedWidth() / 2, stripHeight / 2);
        m_sun->setZValue(-1);
    }

    // The player's face in the header's top-left corner, clear of the title.
    if (m_playerButton) {
        m_playerButton->SetScale(1);
        m_playerButton->SetScale(std::max(44 * W / 320, headerBand * 0.42) / m_playerButton->DisplayedWidth());
        m_playerButton->setPos(margin / 2 + m_playerButton->DisplayedWidth() / 2, margin / 2 + m_playerButton->DisplayedHeight() / 2);
    }

    // The carousel.
    m_levelsCarousel->UpdateLayout(W, carouselBand, W);
    m_levelsCarousel->setPos(0, headerBand);

    // The navigation band: one column, three rows.
    {
        std::unique_ptr<SimpleButtonExtended> metrics(
            new SimpleButtonExtended(QStringLiteral("ViewStats_button_art"), QString()));
        // The word wall takes the rate button's row when that is empty, and
        // a fourth row under the others when it is not.
        QList<SimpleButtonExtended*> rows = m_navigationButtonsArray;
        if (m_wordWallButton) {
            if (!rows.isEmpty() && !rows.first())
                rows.first() = m_wordWallButton;
            else
                rows.append(m_wordWallButton);
        }
        const QList<PositionInGrid> cells = Layout::SetAllowedWordPositionsArray4(
            1, std::max(3, int(rows.size())), QSizeF(W * 0.9, navigationBand), QPointF(W / 20, navigationBand / 20),
            metrics.get());
        const qreal top = headerBand + carouselBand;
        for (int row = 0; row < rows.size() && row < cells.size(); ++row) {
            SimpleButtonExtended* button = rows[row];
            if (!button)
                continue;
            button->setPos(margin + cells[row].x, top + cells[row].y);
            // The rate button breathes: 2 s growing by a tenth, 2 s shrinking,
            // RATE_BREATHS times, then it rests.
            button->SetScale(cells[row].m_scale, button == m_rateThisGameButton ? RATE_PULSE_TIME : -1, RATE_BREATHS);
        }
    }

    m_notice->UpdateLayout(W, headerBand + carouselBand + navigationBand * 0.05, navigationBand * 0.4);
    m_notice->setZValue(1);

    // The last two bands: options on the right, "Manage Custom Words" centred.
    m_optionsDialogButton->SetScale(1);
    Layout::AdjustToScaleRelativeToX(m_optionsDialogButton, 0.1, W);
    m_optionsDialogButton->setPos(W - margin - m_optionsDialogButton->DisplayedWidth() / 2, bandsTop + H * 0.075);
    // Small on screen by design; its touch area reaches the size of a finger.
    m_optionsDialogButton->SetTouchMargin(std::max<qreal>(0, (44 * W / 320 - m_optionsDialogButton->DisplayedWidth()) / 2)
                                          / m_optionsDialogButton->GetScale());
    m_welcomeToCustomWordsDialogButton->SetScale(1);
    Layout::AdjustToScaleRelativeToX(m_welcomeToCustomWordsDialogButton, 0.65, W);
    m_welcomeToCustomWordsDialogButton->setPos(W / 2, bandsTop + H * 0.075);
    emit SceneryChanged();
}

void OpeningScreen_Pellorin::OnLevelButtonReleased(SimpleButtonExtended* button)
{
    if (m_levelsCarousel->GetPanelsMoving())
        return;
    const QString key = button->Name();
    // Only a list shorter than a game is told its size: counting stops there.
    const int n = m_services.data.Quiz().GetNumberOfWordsForTopic(key, m_set->GetNquestionsPerGame());
    const QString message = HomeRules::PlayMessage(n, m_set->GetNquestionsPerGame());
    if (!message.isEmpty())
        AlertBox::ShowCentred(this, AlertBox::OK, message);  // 80 % of the width, centred
    if (n > 0) {
        m_ui.state->SetLevelKey(key);
        m_ui.navigator->OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
    }
}

void OpeningScreen_Pellorin::OpenOptionsDialog()
{
    OptionsCard::Show(new OptionsDialog(this, QStringLiteral("OK"), QStringLiteral("Options")), m_ui);
}
