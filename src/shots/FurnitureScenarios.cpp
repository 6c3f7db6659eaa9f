// Screenshot scenarios of the screen furniture: the message boxes, the help
// box and the controls panel with the sets of controls the screens ask for.
#include "furniture/AlertBox.h"
#include "furniture/ControlsPanel.h"
#include "furniture/HelpDialog.h"
#include "furniture/PanelOwners.h"
#include "ui/IMobileView.h"
#include "app/QuizApp.h"
#include "shots/ShotScenarios.h"

namespace {
// A plain screen under the panel, in the app's light blue, standing in for
// the screens that will own one.
class BackdropScreen : public IMobileView,
                       public IGameControlsOwner,
                       public IWordStatsControlsOwner,
                       public IBackButtonOwner,
                       public IAddWordOwner
{
public:
    // Paints itself once, for the size given here. UpdateLayout does nothing, so the fill would
    // not follow a later change of size.
    BackdropScreen(UiServices ui, QSizeF size) : IMobileView(std::move(ui))
    {
        auto* fill = new ShapeNode;
        fill->FillRect(QRectF(QPointF(), size), QColor(0x9C, 0xBC, 0xFF));
        // Added after the full fill, so it lies over the upper half and gives the backdrop two
        // tones.
        fill->FillRect(QRectF(0, 0, size.width(), size.height() * 0.5), QColor(0x85, 0xB3, 0xE0), 0.35);
        AddChild(fill);
    }
    void UpdateLayout() override {}
    // The handlers are empty because the scenarios only show the controls; the class has them so
    // that it can stand as the owner of each of these sets.
    void onStopGameButtonClicked() override {}
    void OnShakeButton() override {}
    void OnResetWordStats() override {}
    void OnBackButton() override {}
    void OnAddWordButton() override {}
};

// Makes the backdrop the active view at the layout's full size and returns it, so that a box or
// panel can be put on it. Call it once for each picture, since each call makes a new screen.
IMobileView* PlaceBackdrop(QuizApp& app)
{
    auto* screen = new BackdropScreen(app.Ui(), app.GetLayout().size());
    app.SetActiveView(screen);
    return screen;
}

// Init builds the panel from the control names before it joins the screen. Placing comes last,
// when the panel has both its controls and its parent.
void ShowPanel(QuizApp& app, const QStringList& controls)
{
    IMobileView* screen = PlaceBackdrop(app);
    auto* panel = new ControlsPanel(screen);
    panel->Init(controls);
    screen->AddChild(panel);
    panel->PlaceAtBottom();
}
}  // namespace

PELLORIN_SHOT("furniture_ok_box")
{
    AlertBox::ShowCentred(PlaceBackdrop(app), AlertBox::OK, "Sorry, the microphone is not available.");
}

PELLORIN_SHOT("furniture_yesno_box")
{
    AlertBox::ShowCentred(PlaceBackdrop(app), AlertBox::YESNO, "Are you sure you want to delete quiz results?");
}

PELLORIN_SHOT("furniture_long_message_box")
{
    // A blank line splits the message into two paragraphs, so the picture shows wrapped lines and
    // a paragraph gap together.
    AlertBox::ShowCentred(PlaceBackdrop(app), AlertBox::OK,
                          "Sorry, it appears that your device either doesn't have a microphone or its microphone "
                          "is turned off.\n\nA device with a working microphone is required to record custom words.",
                          true);
}

PELLORIN_SHOT("furniture_help_box")
{
    IMobileView* screen = PlaceBackdrop(app);
    auto* help = new HelpDialog;
    help->Init(screen,
               "1. Type the word you want to add.\n\n"
               "2. Press Start and say the word clearly, close to the microphone.\n\n"
               "3. Press Play to listen. If it does not sound right, record it again.\n\n"
               "4. Press Save. The word now comes up in games of this list.");
    // Unlike the message boxes, the help box is placed by hand and then shown through the app's
    // dialog host.
    help->setPos(app.GetLayout().center());
    app.Dialogs().ShowDialog(help);
}

PELLORIN_SHOT("furniture_panel_game")
{
    ShowPanel(app, {"homeButton", "shakeButton"});
}

PELLORIN_SHOT("furniture_panel_stats")
{
    ShowPanel(app, {"homeButton_auto", "resetWordsStats", "moreAppsButton"});
}

PELLORIN_SHOT("furniture_panel_results")
{
    ShowPanel(app, {"homeButton_auto", "resetResultsStats", "moreAppsButton"});
}

PELLORIN_SHOT("furniture_panel_custom_words")
{
    ShowPanel(app, {"backButton", "addWordButton"});
}

PELLORIN_SHOT("furniture_panel_one_control")
{
    // A lone control shows how the panel sets out its row when there is nothing to balance it.
    ShowPanel(app, {"helpButton"});
}
