// Screenshot scenarios of the welcome screen, the home screen with its
// carousel panels and navigation band, the three level-press messages and
// the options dialog and the box for grown-ups it leads to.
#include "platform/AnimationDriver.h"
#include <algorithm>
#include "data/CustomWordStore.h"
#include "data/QuizQueries.h"
#include "media/AudioInterfaceManager.h"
#include "platform/ArtButton.h"
#include "platform/Browser.h"
#include "platform/Paths.h"
#include "furniture/Carousel.h"
#include "furniture/GrownUpCheck.h"
#include "home/GrownUpsBox.h"
#include "home/HomeRules.h"
#include "home/OpeningScreen_Pellorin.h"
#include "home/OptionsDialog.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"
#include "app/QuizApp.h"
#include "shots/ShotScenarios.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

namespace {
void WaitForData(QuizApp& app)
{
    QElapsedTimer t;
    t.start();
    while (!app.XMLdata() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The data and every interface sound: a level press then starts its game.
void WaitForSounds(QuizApp& app)
{
    WaitForData(app);
    QElapsedTimer t;
    t.start();
    while ((!app.InterfaceSounds() || app.InterfaceSounds()->GetCacheAssestsPercentageReady() < 100.0)
           && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Adds `n` recorded words (at most six) to a custom list, straight into the
// database, with shipped word sounds standing in for the recordings.
void AddCustomWords(QuizApp& app, const QString& listKey, int n)
{
    static const QStringList words = {"red", "blue", "yellow", "green", "big", "little"};
    const CustomWordStore store(app.GetDB());
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < n && i < words.size(); ++i) {
        const QString soundId = words[i] + QStringLiteral("_0");
        QFile::copy(Paths::PackagedFile("audio/SightWords/" + words[i] + ".mp3"),
                    Paths::StorageDir() + "/" + soundId + ".mp3");
        const int word = store.InsertWord(listKey, words[i], false, now);
        if (word >= 0)
            store.InsertSoundRow(word, listKey, false, soundId, now);
    }
}

// A home screen whose navigation band offers all three buttons: a stored
// result, a problem word and three started games.
void MakeHistory(QuizApp& app)
{
    const QuizQueries queries(app.GetDB());
    const int profile = app.DataStore().CurrentProfileId();
    queries.SaveQuizResult(profile, QDateTime::currentDateTime(), 5, 2, QStringLiteral("K"));
    queries.RecordAnswer(profile, 3, false);
    queries.RecordAnswer(profile, 3, false);
    for (int i = 0; i < 3; ++i)
        app.DataStore().CountGameStart();
}

void PressLevel(QuizApp& app, const QString& key)
{
    OpeningScreen_Pellorin* home = app.Navigation().GetOpeningScreen();
    if (!home)
        return;
    for (SimpleButtonExtended* button : home->StandardLevelButtons() + home->ExtendedLevelButtons())
        if (button->Name() == key)
            home->OnLevelButtonReleased(button);
}
}

PELLORIN_SHOT("home_welcome")
{
    WaitForData(app);
}

PELLORIN_SHOT("home_panel1_first_visit")
{
    WaitForData(app);
    app.Navigation().ShowOpeningScreen();
}

PELLORIN_SHOT("home_panel2")
{
    WaitForData(app);
    app.DataStore().SetCarouselPanelIndex(1);
    app.Navigation().ShowOpeningScreen();
}

// Two custom lists with words beside empty ones: the empty ones dimmed with a "+".
PELLORIN_SHOT("home_panel2_some_lists_filled")
{
    WaitForData(app);
    AddCustomWords(app, QStringLiteral("custom1"), 3);
    AddCustomWords(app, QStringLiteral("custom4"), 8);
    app.DataStore().SetCarouselPanelIndex(1);
    app.Navigation().ShowOpeningScreen();
}

PELLORIN_SHOT("home_sliding_midway")
{
    WaitForData(app);
    app.Navigation().ShowOpeningScreen();
    if (OpeningScreen_Pellorin* home = app.Navigation().GetOpeningScreen()) {
        Carousel* carousel = home->GetCarousel();
        carousel->StopTweens();  // the arrows at rest
        carousel->MovePanels(CarouselModel::FORWARD);
        carousel->StopTweens();
        carousel->MovingPanelParent()->setX(-carousel->Size().width() * 0.4);
    }
}

PELLORIN_SHOT("home_navigation_band")
{
    WaitForData(app);
    MakeHistory(app);
    app.Navigation().ShowOpeningScreen();
}

// The rate button at the top of a breath, and at rest after its breaths, as
// it stays until the carousel turns. The tool lets 5 s pass after a scenario.
namespace {
constexpr qint64 SHOT_AFTER_MS = 5000;
constexpr qint64 BREATH_MS = qint64(OpeningScreen_Pellorin::RATE_PULSE_TIME * 2000);

void ShowRateButtonAt(QuizApp& app, qint64 ms)
{
    WaitForData(app);
    MakeHistory(app);
    app.Navigation().ShowOpeningScreen();
    if (ManualAnimationDriver* driver = ManualAnimationDriver::Installed())
        driver->Advance(std::max<qint64>(0, ms - SHOT_AFTER_MS));
}
}  // namespace

PELLORIN_SHOT("home_rate_button_full_breath")
{
    ShowRateButtonAt(app, BREATH_MS + BREATH_MS / 2);  // the second breath's top
}

PELLORIN_SHOT("home_rate_button_at_rest")
{
    ShowRateButtonAt(app, BREATH_MS * OpeningScreen_Pellorin::RATE_BREATHS + 1000);
}

PELLORIN_SHOT("home_renamed_lists")
{
    WaitForData(app);
    app.Database().UpdateCustomListName(QStringLiteral("custom1"), QStringLiteral("Cats"));
    app.Database().UpdateCustomListName(QStringLiteral("custom2"), QStringLiteral("Grandma's words"));
    if (LevelData* level = app.Levels().GetLevelByKey(QStringLiteral("custom1")))
        app.Levels().RefreshLevelDataName(*level);
    if (LevelData* level = app.Levels().GetLevelByKey(QStringLiteral("custom2")))
        app.Levels().RefreshLevelDataName(*level);
    app.Navigation().ShowOpeningScreen();
}

PELLORIN_SHOT("home_message_empty_list")
{
    WaitForData(app);
    app.Navigation().ShowOpeningScreen();
    PressLevel(app, QStringLiteral("custom1"));
}

PELLORIN_SHOT("home_message_one_word")
{
    WaitForSounds(app);
    AddCustomWords(app, QStringLiteral("custom2"), 1);
    app.Navigation().ShowOpeningScreen();
    PressLevel(app, QStringLiteral("custom2"));
}

PELLORIN_SHOT("home_message_short_list")
{
    WaitForSounds(app);
    AddCustomWords(app, QStringLiteral("custom1"), 4);
    app.Navigation().ShowOpeningScreen();
    PressLevel(app, QStringLiteral("custom1"));
}

PELLORIN_SHOT("home_options_dialog")
{
    WaitForData(app);
    app.Navigation().ShowOpeningScreen();
    if (OpeningScreen_Pellorin* home = app.Navigation().GetOpeningScreen())
        home->OpenOptionsDialog();
}

// The three looks of the rate button side by side, at the navigation band's
// scale, so each look's words and decorations can be checked.
PELLORIN_SHOT("home_rate_button_looks")
{
    WaitForData(app);
    app.Navigation().ShowOpeningScreen();
    const QSizeF screen = app.GetLayout().size();
    auto* looks = new Node;
    for (int variant = 1; variant <= 3; ++variant) {
        auto* button = new SimpleButtonExtended(HomeRules::RateButtonArt(variant), QString());
        Layout::AdjustToScaleRelativeToX(button, 0.8, screen.width());
        button->setPos(screen.width() / 2, screen.height() * (0.52 + 0.1 * variant));
        looks->AddChild(button);
    }
    app.Dialogs().ActiveViewLayer()->AddChild(looks);
}

// Contact us on a machine without a browser: the box that tells so, over the options.
PELLORIN_SHOT("home_options_no_browser")
{
    WaitForData(app);
    app.Navigation().ShowOpeningScreen();
    OpeningScreen_Pellorin* home = app.Navigation().GetOpeningScreen();
    if (!home)
        return;
    home->OpenOptionsDialog();
    Browser::SetTestHook([](const QUrl&) {}, false);
    for (QGraphicsItem* child : app.Dialogs().DialogsLayer()->childItems())
        if (auto* options = qobject_cast<OptionsDialog*>(child->toGraphicsObject()))
            options->FeedbackButton()->Activate();
    // A grown-up passes the check in front of the link.
    for (QGraphicsItem* child : app.Dialogs().DialogsLayer()->childItems())
        if (auto* check = qobject_cast<GrownUpCheck*>(child->toGraphicsObject()))
            for (int digit : app.DataStore().GrownUp().Current().digits)
                check->OnKey(digit);
    Browser::SetTestHook({});
}

namespace {
// The box for grown-ups as a parent reaches it: Options, "Grown-ups", the
// check passed.
GrownUpsBox* OpenGrownUpsBox(QuizApp& app)
{
    WaitForData(app);
    app.Navigation().ShowOpeningScreen();
    OpeningScreen_Pellorin* home = app.Navigation().GetOpeningScreen();
    if (!home)
        return nullptr;
    home->OpenOptionsDialog();
    for (QGraphicsItem* child : app.Dialogs().DialogsLayer()->childItems())
        if (auto* options = qobject_cast<OptionsDialog*>(child->toGraphicsObject()))
            options->GrownUpsButton()->Activate();
    for (QGraphicsItem* child : app.Dialogs().DialogsLayer()->childItems())
        if (auto* check = qobject_cast<GrownUpCheck*>(child->toGraphicsObject()))
            for (int digit : app.DataStore().GrownUp().Current().digits)
                check->OnKey(digit);
    for (QGraphicsItem* child : app.Dialogs().DialogsLayer()->childItems())
        if (auto* box = qobject_cast<GrownUpsBox*>(child->toGraphicsObject()))
            return box;
    return nullptr;
}
}  // namespace

PELLORIN_SHOT("home_grownups_box") { OpenGrownUpsBox(app); }

// "Players" in the box: the players screen, with nothing more asked.
PELLORIN_SHOT("home_grownups_players")
{
    if (GrownUpsBox* box = OpenGrownUpsBox(app))
        box->PlayersButton()->Activate();
}
