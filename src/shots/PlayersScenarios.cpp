// Screenshot scenarios of the players: "Who is playing?" with 2, 6 and 7+
// players (the second page too), home with the current player's face, the
// players screen, its name box with a refused name, its player box, the
// pictures and the delete question.
#include "app/QuizApp.h"
#include "furniture/ChangeListNameDialog.h"
#include "furniture/SimpleButtonExtended.h"
#include "platform/TextInput.h"
#include "players/FacePages.h"
#include "players/PlayerPickerScreen.h"
#include "players/PlayersScreen.h"
#include "shots/ShotScenarios.h"
#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
// Fills the profile store with made-up players, opens a player screen through the app's navigation
// and, for some pictures, drives its dialogs as a user would. The players are added before the
// screen is opened, so that it is built with them. Player counts given to ShowPicker and
// ShowPlayers include the player who is already there, hence the `players - 1` in both. A screen
// of an unexpected type comes back as null and the remaining steps are skipped.
void WaitForData(QuizApp& app)
{
    QElapsedTimer t;
    t.start();
    while (!app.XMLdata() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Players beside "Player 1", each with a picture of their own.
void AddPlayers(QuizApp& app, int n)
{
    static const QStringList names = {"Mia", "Leo", "Zoë", "Sam", "Ava", "Noah", "Lily-Rose", "Eli", "Ruby",
                                      "Max", "Ivy", "Oscar", "Maya", "Finn", "Nora", "Jack", "Anna", "Theo",
                                      "Ella", "Jude", "Cleo", "Hugo", "Iris", "Milo", "Rosa", "Kai", "June",
                                      "Otis", "Lola"};
    ProfileStore profiles = app.Data().Profiles();
    // Faces run from 2 to 16 and then start again: i = 14 gets ProfileFace_16, i = 15 gets
    // ProfileFace_2. The list has 29 names, just enough for the picture with 30 players; a larger
    // n adds no more.
    for (int i = 0; i < n && i < names.size(); ++i)
        profiles.Add(names[i], QStringLiteral("ProfileFace_%1").arg(2 + i % 15));
}

void ShowPicker(QuizApp& app, int players, int page = 0)
{
    WaitForData(app);
    AddPlayers(app, players - 1);
    app.Navigation().ShowPlayerPicker();
    // Page 0 is left as the picker opened it; just a later page has to be turned to.
    if (auto* picker = qobject_cast<PlayerPickerScreen*>(app.CurrentScreen()); picker && page > 0)
        picker->Pages()->ShowPage(page);
}

PlayersScreen* ShowPlayers(QuizApp& app, int players)
{
    WaitForData(app);
    AddPlayers(app, players - 1);
    app.Navigation().ShowPlayersScreen();
    return qobject_cast<PlayersScreen*>(app.CurrentScreen());
}
}  // namespace

PELLORIN_SHOT("players_picker_2") { ShowPicker(app, 2); }
PELLORIN_SHOT("players_picker_6") { ShowPicker(app, 6); }
PELLORIN_SHOT("players_picker_7") { ShowPicker(app, 7); }
PELLORIN_SHOT("players_picker_7_second_page") { ShowPicker(app, 7, 1); }
// Pages count from 0, so 4 is the fifth page, as 1 is the second one above.
PELLORIN_SHOT("players_picker_30_last_page") { ShowPicker(app, 30, 4); }

PELLORIN_SHOT("players_home_with_face")
{
    WaitForData(app);
    // Calls AddPlayers directly, so 2 is the number added here and not the total. They must exist
    // before profile 2 is selected.
    AddPlayers(app, 2);
    app.DataStore().SelectProfile(2);
    app.Navigation().ShowOpeningScreen();
}

PELLORIN_SHOT("players_list") { ShowPlayers(app, 5); }

PELLORIN_SHOT("players_add_name_refused")
{
    if (PlayersScreen* screen = ShowPlayers(app, 3)) {
        screen->OpenAddDialog();
        if (ChangeListNameDialog* box = screen->NameDialog()) {
            // Differs only in case from "Mia", the first name AddPlayers puts in.
            box->InputField()->SetText(QStringLiteral("mia"));
            // Emits the button's own signal in place of a tap, so whatever is connected to it runs
            // as for a real one.
            emit box->SaveButton()->ButtonClicked(box->SaveButton());
        }
    }
}

PELLORIN_SHOT("players_rename_empty")
{
    if (PlayersScreen* screen = ShowPlayers(app, 3)) {
        screen->OpenRenameDialog(2);
        if (ChangeListNameDialog* box = screen->NameDialog()) {
            box->InputField()->SetText(QString());
            emit box->SaveButton()->ButtonClicked(box->SaveButton());
        }
    }
}

PELLORIN_SHOT("players_player_box")
{
    // Emitted as if the tile of player 2 had been tapped, and only if the page has tiles at all.
    if (auto* screen = ShowPlayers(app, 3); screen && !screen->Pages()->Tiles().isEmpty())
        emit screen->Pages()->Chosen(2);
}

PELLORIN_SHOT("players_pictures")
{
    if (PlayersScreen* screen = ShowPlayers(app, 3))
        screen->OpenPictureDialog(2);
}

PELLORIN_SHOT("players_delete_question")
{
    if (PlayersScreen* screen = ShowPlayers(app, 3))
        screen->AskToDelete(2);
}
