/*
 * Runs the home screen, player picker and players screen through whole launches of the app, and
 * checks what is shown against what the profile store holds. Each test starts from empty storage;
 * Prepare() fills it in a short launch of its own, and the test then opens another launch that
 * finds those players. Screens and dialogs are found by type, and buttons are worked by taps or by
 * emitting their signal. The last test goes below the screens and checks that game records are
 * kept apart by player.
 */
#include "support/TestMain.h"
#include "support/WordRows.h"
#include "../home/HomeFixture.h"
#include "furniture/AlertBox.h"
#include "furniture/ChangeListNameDialog.h"
#include "furniture/SimpleButtonExtended.h"
#include "home/OpeningScreen_Pellorin.h"
#include "home/GrownUpsBox.h"
#include "home/OptionsDialog.h"
#include "support/GrownUp.h"
#include "platform/ArtButton.h"
#include "platform/Paths.h"
#include "platform/TextInput.h"
#include "players/FacePages.h"
#include "players/PlayerPickerScreen.h"
#include "players/PlayersScreen.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"
#include "ui/Settings.h"
#include <QDir>

namespace {
// A launch past the welcome screen (a game was once started), with `extra`
// players beside the first.
void Prepare(const QStringList& extra)
{
    // Lives only as long as this function. The players reach the test through storage, so
    // Prepare() must run before the test creates its own launch.
    HomeLaunch launch;
    launch.app->DataStore().CountGameStart();
    ProfileStore profiles = launch.app->Data().Profiles();
    for (const QString& name : extra)
        QVERIFY(profiles.Add(name, "ProfileFace_4").ok());
}

// Null when another kind of screen is showing, which makes it both a lookup and a check of where
// the app is.
template <typename T>
T* Current(const HomeLaunch& launch)
{
    return qobject_cast<T*>(launch.app->CurrentScreen());
}

// Returns the first dialog of the type, or null if there is none. Plain graphics items in the
// layer convert to a null object, which the cast passes over.
template <typename T>
T* OpenDialog(const HomeLaunch& launch)
{
    for (QGraphicsItem* child : launch.app->Dialogs().DialogsLayer()->childItems())
        if (auto* box = qobject_cast<T*>(child->toGraphicsObject()))
            return box;
    return nullptr;
}
}  // namespace

class TestPlayers : public QObject
{
    Q_OBJECT
private slots:
    // Empty storage also makes the ids predictable: the first player is 1 and the added ones
    // follow from 2.
    void init() { QDir(Paths::StorageDir()).removeRecursively(); }

    // With one player the app plays as it always did: no picker, no face on
    // home; Options leads to the box for grown-ups, which holds "Players".
    void onePlayerHasNoPicker()
    {
        Prepare({});
        HomeLaunch launch;
        auto* home = Current<OpeningScreen_Pellorin>(launch);
        QVERIFY(home);
        QVERIFY(!home->PlayerButton());
        QCOMPARE(launch.app->DataStore().CurrentProfileId(), 1);
        home->OpenOptionsDialog();
        auto* options = OpenDialog<OptionsDialog>(launch);
        QVERIFY(options);
        launch.Tap(options->GrownUpsButton());
        // The grown-ups' check stands between the button and the box; the helper receives a way to
        // tap keys and answers it.
        QVERIFY(GrownUp::Pass(*launch.app, launch.driver, [&launch](QGraphicsItem* key) { launch.Tap(key); }));
        launch.driver.Advance(600);
        auto* box = OpenDialog<GrownUpsBox>(launch);
        QVERIFY(box);
        QCOMPARE(box->PlayersButton()->Text(), QStringLiteral("Players"));
        launch.Tap(box->PlayersButton());
        // Waits in real time for up to two seconds, unlike the hand-moved steps above, because the
        // screen need not have changed when the tap returns.
        QVERIFY(QTest::qWaitFor([&] { return Current<PlayersScreen>(launch) != nullptr; }, 2000));
    }

    // Two children: the app opens on the picker; a tap plays as that child,
    // with that child's options, and home shows the child's face.
    void twoPlayersChooseOnThePicker()
    {
        Prepare({"Mia"});
        {
            // The inner scope closes this launch before the next one opens, so the checks at the
            // end read what was stored, not what was in memory.
            HomeLaunch launch;
            auto* picker = Current<PlayerPickerScreen>(launch);
            QVERIFY(picker);
            QCOMPARE(picker->Pages()->Tiles().size(), 2);
            QCOMPARE(picker->Pages()->PageCount(), 1);
            QVERIFY(!picker->Pages()->ForwardArrow());
            launch.Tap(picker->Pages()->Tiles().at(1));
            // Tiles count from 0 and ids from 1, so tile 1 is player 2.
            QCOMPARE(launch.app->DataStore().CurrentProfileId(), 2);
            auto* home = Current<OpeningScreen_Pellorin>(launch);
            QVERIFY(home);
            QVERIFY(home->PlayerButton());
            QCOMPARE(home->PlayerButton()->ArtName(), QStringLiteral("ProfileFace_4"));
            // Mia's own options.
            launch.app->DataStore().GetSettings().SetNquestionsPerGame(12);
            // Saved while Mia is the current player, which is what ties the 12 to her.
            launch.app->DataStore().SaveAppSettings();
            launch.app->DataStore().SetLevelKey("4");
            // Her face leads back to the picker, and Player 1 keeps his own options.
            launch.Tap(home->PlayerButton());
            picker = Current<PlayerPickerScreen>(launch);
            QVERIFY(picker);
            launch.Tap(picker->Pages()->Tiles().at(0));
            QCOMPARE(launch.app->DataStore().CurrentProfileId(), 1);
            // Player 1 has changed nothing, so he must still see 7 questions and no chosen level.
            QCOMPARE(launch.app->DataStore().GetSettings().GetNquestionsPerGame(), 7);
            QCOMPARE(launch.app->DataStore().SelectedLevelKey(), QStringLiteral("n/a"));
        }
        HomeLaunch again;
        QVERIFY(again.app->DataStore().SelectProfile(2));
        QCOMPARE(again.app->DataStore().GetSettings().GetNquestionsPerGame(), 12);
        QCOMPARE(again.app->DataStore().SelectedLevelKey(), QStringLiteral("4"));
    }

    // More than six players go on pages that slide.
    void sevenPlayersGoOnTwoPages()
    {
        // Six names beside the first player make seven, one more than a page holds.
        Prepare({"Ann", "Ben", "Cat", "Dan", "Eve", "Fay"});
        HomeLaunch launch;
        auto* picker = Current<PlayerPickerScreen>(launch);
        QVERIFY(picker);
        FacePages* pages = picker->Pages();
        QCOMPARE(pages->PageCount(), 2);
        // The seventh face may be hidden by itself or along with the item that holds it; either
        // will do.
        QVERIFY(!pages->Tiles().at(6)->isVisible() || !pages->Tiles().at(6)->parentItem()->isVisible());
        launch.Tap(pages->ForwardArrow());
        // The model names the new page at once, while the slide is still to come.
        QCOMPARE(pages->Model().CurrentIndex(), 1);
        // Lets the slide finish, so that the tile is in its place when it is tapped.
        launch.driver.Advance(1000);
        QVERIFY(!pages->Model().IsMoving());
        launch.Tap(pages->Tiles().at(6));
        QCOMPARE(launch.app->DataStore().CurrentProfileId(), 7);
    }

    void aRefusedNameIsShownAndNotSaved_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        // Differs from the stored name only in case, and the message must use the stored spelling.
        QTest::newRow("taken") << "mia" << "There is already a player called Mia.";
        QTest::newRow("empty") << "" << "Please type a name.";
        // An empty error marks the row in which the name is accepted.
        QTest::newRow("fine") << "Leo" << "";
    }
    void aRefusedNameIsShownAndNotSaved()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        Prepare({"Mia"});
        HomeLaunch launch;
        launch.app->Navigation().ShowPlayersScreen();
        auto* screen = Current<PlayersScreen>(launch);
        QVERIFY(screen);
        launch.Tap(screen->AddButton());
        ChangeListNameDialog* box = screen->NameDialog();
        QVERIFY(box);
        box->InputField()->SetText(typed);
        // Emits the button's own signal, so the test does not depend on where the button lies.
        emit box->SaveButton()->ButtonClicked(box->SaveButton());
        // Two players exist beforehand, so an accepted name makes three and a refused one leaves
        // two.
        QCOMPARE(launch.app->Data().Profiles().Count(), error.isEmpty() ? 3 : 2);
        if (error.isEmpty()) {
            // The dialog goes away only on success; after a refusal it stays up to show its
            // message.
            QVERIFY(!screen->NameDialog());
            QCOMPARE(screen->Pages()->Tiles().size(), 3);  // the screen follows the change
        } else {
            QCOMPARE(box->ErrorText(), error);
        }
    }

    // Delete asks twice, naming the child; No at either step keeps everything.
    void deleteAsksTwice_data()
    {
        QTest::addColumn<QStringList>("answers");
        // The number of players remaining at the end.
        QTest::addColumn<int>("left");
        QTest::newRow("no") << QStringList{"NO"} << 2;
        QTest::newRow("yes, then no") << QStringList{"YES", "NO"} << 2;
        QTest::newRow("yes, yes") << QStringList{"YES", "YES"} << 1;
    }
    void deleteAsksTwice()
    {
        QFETCH(QStringList, answers);
        QFETCH(int, left);
        Prepare({"Mia"});
        HomeLaunch launch;
        // Makes Mia the current player, so that deleting her also tests the switch to another one.
        QVERIFY(launch.app->DataStore().SelectProfile(2));
        launch.app->Navigation().ShowPlayersScreen();
        auto* screen = Current<PlayersScreen>(launch);
        QVERIFY(screen);
        screen->AskToDelete(2);
        for (int i = 0; i < answers.size(); ++i) {
            AlertBox* box = nullptr;
            // An answered box can still be in the layer when the second question appears, so it is
            // skipped. Without that check the loop could answer the first question twice.
            for (QGraphicsItem* child : launch.app->Dialogs().DialogsLayer()->childItems())
                if (auto* b = qobject_cast<AlertBox*>(child->toGraphicsObject()); b && !b->IsAnswered())
                    box = b;
            QVERIFY(box);
            QVERIFY2(box->MainText().contains("Mia"), qPrintable(box->MainText()));
            if (i == 0)
                QCOMPARE(box->MainText(), QStringLiteral("Delete Mia and all of Mia's results?"));
            emit box->Button(answers[i])->ButtonClicked(box->Button(answers[i]));
        }
        QCOMPARE(launch.app->Data().Profiles().Count(), left);
        // A deleted current player gives way to the first.
        QCOMPARE(launch.app->DataStore().CurrentProfileId(), left == 1 ? 1 : 2);
        if (left == 1) {
            // Asking to delete the only remaining player must leave that player in place.
            screen->AskToDelete(1);  // the last one
            QCOMPARE(launch.app->Data().Profiles().Count(), 1);
        }
    }

    // Two children play the same level: each game's counts and result go to
    // the child who played it.
    void eachChildsGameIsTheirOwn()
    {
        Prepare({"Mia"});
        HomeLaunch launch;
        const QuizQueries quiz = launch.app->Data().Quiz();
        QHash<int, int> answered;
        // The number serves both as the profile id and as the source of differing data: player 1
        // answers wrongly and Mia correctly, and their results are saved as 1 and 2 against 2 and
        // 1.
        for (int child : {1, 2}) {
            QVERIFY(launch.app->DataStore().SelectProfile(child));
            const int id = launch.app->DataStore().CurrentProfileId();
            const auto words = quiz.SelectGameWords(id, "3", 3).wordIDs;
            QCOMPARE(words.size(), 3);
            // Kept for the order checks at the end, since the two children may be given different
            // words.
            answered[id] = words.first();
            QVERIFY(quiz.RecordAnswer(id, words.first(), child == 2));
            QVERIFY(quiz.SaveQuizResult(id, QDateTime::currentDateTime(), child, 3 - child, "Grade 1"));
        }
        const QSqlDatabase db = launch.app->GetDB();
        QSqlQuery q(db);
        QVERIFY(q.exec("SELECT fk_profile, nRightAnswers, nWrongAnswers FROM WordStats ORDER BY fk_profile"));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1:%2/%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
        // Each row reads player:right/wrong, so a count added to the wrong child would change both
        // rows.
        QCOMPARE(rows, QStringList({"1:0/1", "2:1/0"}));
        // Two results were saved in all, so a size of 1 shows that the query keeps to one player.
        QCOMPARE(launch.app->Data().Records().SelectRecentResults(1, 10).size(), 1);
        QCOMPARE(launch.app->Data().Records().SelectRecentResults(2, 10).first().nRight, 2);
        // Player 1's missed word comes first for him; the word Mia knew comes last for her.
        QCOMPARE(quiz.SelectGameWords(1, "3", 1).wordIDs.value(0), answered[1]);
        QCOMPARE(quiz.SelectGameWords(2, "3", 100).wordIDs.last(), answered[2]);
        // Rules out a list of one word, in which the last word would also be the first.
        QVERIFY(quiz.SelectGameWords(2, "3", 100).wordIDs.first() != answered[2]);
    }
};

PELLORIN_TEST_MAIN(TestPlayers)
#include "tst_players.moc"
