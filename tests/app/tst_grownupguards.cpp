/*
 * Drives guarded controls through one cycle: Reach navigates to a control, the test taps it,
 * Follow takes the further step for actions kept inside the grown-ups box, and Happened looks for
 * the effect. An action is a plain string shared by the data table and these helpers, so a new
 * name needs a branch in Reach and Happened, and in Follow if it sits inside the box. The fixture
 * and the list of opened addresses are shared by the tests; init and cleanup set them up and take
 * them down around each row. The remaining tests walk longer paths to show where one pass is
 * enough and where no check appears.
 */
#include "support/TestMain.h"
#include "support/GrownUp.h"
#include "support/ScreenFixture.h"
#include "platform/Browser.h"
#include "editor/CustomWordsListScreen.h"
#include "editor/EditorScreensContainer.h"
#include "editor/HelpDialog_WordListsEditorScreen.h"
#include "editor/WordListsEditorScreen.h"
#include "furniture/AlertBox.h"
#include "furniture/ControlsPanel.h"
#include "furniture/SimpleButtonExtended.h"
#include "home/OpeningScreen_Pellorin.h"
#include "home/GrownUpsBox.h"
#include "home/OptionsDialog.h"
#include "players/FacePages.h"
#include "players/PlayerDialogs.h"
#include "players/PlayersScreen.h"
#include "furniture/ChangeListNameDialog.h"
#include "game/PagesScreen.h"
#include "media/AudioInterfaceManager.h"
#include "rating/RatingDialog.h"
#include "records/RecordsScreen.h"
#include "records/ResultsLogScreen.h"
#include "records/StatsScreen_Pellorin.h"
#include "ui/AppDataStore.h"
#include "ui/Settings.h"

// Every action behind the grown-up check, on the real application through
// real taps: with the check on it happens only once a grown-up has passed,
// with the check off at once. Playing never meets the check.
class TestGrownUpGuards : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Filled by the browser hook that init installs. Its length matters too, since Opened fails on
    // a second address.
    QList<QUrl> m_opened;

    // Returns the first T among the dialog layer's children, or null. Items that are not graphics
    // objects give a null pointer, which qobject_cast passes on as null, so they are skipped.
    template <typename T>
    T* Dialog() const
    {
        for (QGraphicsItem* child : f.app->Dialogs().DialogsLayer()->Children())
            if (auto* dialog = qobject_cast<T*>(child->toGraphicsObject()))
                return dialog;
        return nullptr;
    }
    // An answered box can still be in the layer, so it counts as no question. Just the first
    // AlertBox found is looked at.
    AlertBox* Question() const
    {
        auto* box = Dialog<AlertBox>();
        return box && !box->IsAnswered() ? box : nullptr;
    }
    OpeningScreen_Pellorin* Home()
    {
        f.app->Navigation().ShowOpeningScreen();
        f.Settle();
        return f.app->Navigation().GetOpeningScreen();
    }
    // Goes by way of Home(), so it can be called from whatever screen a test is on.
    OptionsDialog* Options()
    {
        OpeningScreen_Pellorin* home = Home();
        f.Tap(home->OptionsButton());
        f.Settle();
        return Dialog<OptionsDialog>();
    }
    // Null when the navigation did not end on a RecordsScreen; everyGuardedAction then fails on
    // its control check instead of tapping nothing.
    SimpleButtonExtended* RecordsControl(bool stats, const QString& control)
    {
        if (stats)
            f.app->Navigation().OnOpeningScreen_ShowStats();
        else
            f.app->Navigation().OnOpeningScreen_ShowResultsLog();
        auto* screen = qobject_cast<RecordsScreen*>(f.app->CurrentScreen());
        return screen ? screen->Panel()->Control(control) : nullptr;
    }
    EditorScreensContainer* Editor() const { return qobject_cast<EditorScreensContainer*>(f.app->CurrentScreen()); }
    // Exactly one address must have been opened, and just its path is compared: host and query may
    // differ.
    bool Opened(const QString& path) const { return m_opened.size() == 1 && m_opened[0].path() == path; }
    // The rating prompt is looked for among the application's own children, not in the dialog
    // layer that Dialog() searches. One that is closed but not yet gone does not count.
    bool PromptUp() const
    {
        for (QGraphicsItem* child : f.app->childItems())
            if (auto* prompt = qobject_cast<RatingDialog*>(child->toGraphicsObject()); prompt && !prompt->IsClosed())
                return true;
        return false;
    }

    // Goes where the action is and answers the control that asks for it.
    SimpleButtonExtended* Reach(const QString& action)
    {
        if (action == "more apps, problem words")
            return RecordsControl(true, "moreApps");
        if (action == "more apps, results")
            return RecordsControl(false, "moreApps");
        if (action == "reset stats")
            return RecordsControl(true, "resetWordsStats");
        if (action == "delete results")
            return RecordsControl(false, "resetResultsStats");
        if (action == "contact us, options")
            return Options()->FeedbackButton();
        if (action == "newsletter, options")
            return Options()->NewsletterButton();
        // The box for grown-ups and what it holds: the check stands at its opening.
        if (action == "grown-ups box" || action == "grown-up check switch, grown-ups box"
            || action == "players screen, grown-ups box")
            return Options()->GrownUpsButton();
        if (action == "rate prompt") {
            // The starts are counted before Home() runs, so the home screen is shown with the
            // count already raised by the full number. value(0) gives null, not a crash, if home
            // has no navigation buttons.
            for (int i = 0; i < AppDataStore::CAN_SHOW_RATE_BUTTON_AFTER_N_TIMES; ++i)
                f.app->DataStore().CountGameStart();
            OpeningScreen_Pellorin* home = Home();
            return home->NavigationButtons().value(0);
        }
        if (action == "custom words editor")
            return Home()->ManageCustomWordsButton();
        if (action == "contact us, editor help") {
            // The editor is entered by a navigation call, not by the guarded button on home, so
            // the check met in this row is the one at the feedback button.
            f.app->Navigation().OnOpeningScreen_ShowWordListsEditorScreen();
            f.Tap(Editor()->Chooser()->Panel()->Control("helpButton"));
            f.Settle();
            auto* help = Dialog<HelpDialog_WordListsEditorScreen>();
            return help ? help->FeedbackButton() : nullptr;
        }
        return nullptr;
    }
    // An action inside the box for grown-ups: its button, tapped once the box
    // is up (no second check stands there).
    void Follow(const QString& action)
    {
        // Returns quietly when no box is up or the check still covers it; Happened then decides
        // the row. For actions without a step inside the box this taps nothing.
        GrownUpsBox* box = Dialog<GrownUpsBox>();
        if (!box || GrownUp::Shown(*f.app))
            return;
        if (action == "grown-up check switch, grown-ups box")
            f.Tap(box->GrownUpCheckButton());
        else if (action == "players screen, grown-ups box")
            f.Tap(box->PlayersButton());
        f.Settle();
        QVERIFY(!GrownUp::Shown(*f.app));
    }
    // Whether the action has happened.
    bool Happened(const QString& action, bool checkWasOn)
    {
        // Delivers events still in the queue first, so an effect that arrives through one is seen.
        QCoreApplication::processEvents();
        if (action.startsWith("more apps"))
            return Opened("/iPhoneLinks/moreApps.php");
        if (action.startsWith("contact us"))
            return Opened("/iPhoneLinks/appFeedback.php");
        if (action.startsWith("newsletter"))
            return Opened("/iPhoneLinks/free_newsletter.php");
        // For the two deleting actions the effect is the question itself, told apart by its text.
        // Nothing is deleted here.
        if (action == "reset stats")
            return Question() && Question()->MainText() == StatsScreen_Pellorin::RESET_QUESTION;
        if (action == "delete results")
            return Question() && Question()->MainText() == ResultsLogScreen::RESET_QUESTION;
        if (action == "grown-ups box")
            return Dialog<GrownUpsBox>() != nullptr;
        if (action == "grown-up check switch, grown-ups box") {
            const bool on = f.app->DataStore().GetSettings().GetGrownUpCheck();
            // The setting must have flipped and the button's label must agree with the new value.
            // With the check on at the start, checkWasOn is true, so the switch counts as tapped
            // once the setting reads false and the label is the one for false.
            return on != checkWasOn && Dialog<GrownUpsBox>()
                && Dialog<GrownUpsBox>()->GrownUpCheckButton()->Text() == GrownUpsBox::GrownUpCheckLabel(on);
        }
        if (action == "players screen, grown-ups box")
            return qobject_cast<PlayersScreen*>(f.app->CurrentScreen()) != nullptr;
        if (action == "rate prompt")
            return PromptUp();
        if (action == "custom words editor")
            return Editor() != nullptr;
        return false;
    }

private slots:
    void init()
    {
        f.SetUp();
        // The application's XML data arrives after SetUp returns, so each row waits up to ten
        // seconds for it before navigating.
        QVERIFY(QTest::qWaitFor([this] { return f.app->XMLdata() != nullptr; }, 10000));
        m_opened.clear();
        Browser::SetTestHook([this](const QUrl& url) { m_opened << url; });
    }
    void cleanup()
    {
        // The hook captures this object and writes to m_opened, so it is removed before the
        // application is torn down.
        Browser::SetTestHook({});
        f.TearDown();
    }

    void everyGuardedAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("checkOn");
        for (const char* action : {"more apps, problem words", "more apps, results", "reset stats", "delete results",
                                   "contact us, options", "newsletter, options", "grown-ups box",
                                   "grown-up check switch, grown-ups box", "players screen, grown-ups box",
                                   "rate prompt", "custom words editor", "contact us, editor help"}) {
            // Twelve actions, each with the check on and off, make 24 rows.
            QTest::newRow(qPrintable(QStringLiteral("%1, check on").arg(action))) << QString(action) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, check off").arg(action))) << QString(action) << false;
        }
    }
    void everyGuardedAction()
    {
        QFETCH(QString, action);
        QFETCH(bool, checkOn);
        // Set before Reach, so the screens on the way are built with the row's setting in force.
        f.app->DataStore().GetSettings().SetGrownUpCheck(checkOn);
        SimpleButtonExtended* control = Reach(action);
        QVERIFY(control);
        f.Tap(control);
        f.Settle();
        if (!checkOn) {
            QVERIFY(!GrownUp::Shown(*f.app));
            // With the check off, the switch row turns it on from inside the box; Follow also
            // verifies that doing so brings up no check.
            Follow(action);
            QVERIFY(Happened(action, checkOn));
            return;
        }
        QVERIFY(GrownUp::Shown(*f.app));
        // Tests the negative twice, here and after the refusal, so an action that ran behind the
        // check or on its dismissal fails the row.
        QVERIFY(!Happened(action, checkOn));
        // "Not now" leaves everything as it was.
        f.Tap(GrownUp::Shown(*f.app)->NotNowButton());
        f.Settle();
        QVERIFY(!Happened(action, checkOn));
        // Asked again and passed, it happens.
        f.Tap(control);
        // The same control is tapped again, so a refusal has to leave its screen in place. Pass
        // gets the fixture's tap and presses the check's keys with it.
        QVERIFY(GrownUp::Pass(*f.app, f.driver, [this](QGraphicsItem* key) { f.Tap(key); }));
        f.Settle();
        Follow(action);
        QVERIFY(Happened(action, checkOn));
    }

    // One pass opens the box for grown-ups and everything in it: the players
    // screen's adding, renaming, pictures and deleting ask nothing more.
    // The check is the one way there: the face on home leads to the picker.
    void theBoxCoversThePlayersScreen_data()
    {
        QTest::addColumn<QString>("step");
        for (const char* step : {"add", "rename", "picture", "delete"})
            QTest::newRow(step) << QString(step);
    }
    void theBoxCoversThePlayersScreen()
    {
        QFETCH(QString, step);
        ProfileStore profiles = f.app->Data().Profiles();
        // Makes sure there are at least two players. The steps below act on the last one listed,
        // which is the one added here when there were fewer.
        if (profiles.Count() < 2)
            QVERIFY(profiles.Add("Mia", "ProfileFace_4").ok());
        const int mia = profiles.List().last().id;
        f.app->DataStore().GetSettings().SetGrownUpCheck(true);
        OpeningScreen_Pellorin* home = Home();
        QVERIFY(home->PlayerButton());
        f.Tap(home->PlayerButton());
        f.Settle();
        QVERIFY(!qobject_cast<PlayersScreen*>(f.app->CurrentScreen()));

        // Options() goes home again first, so the test need not back out of what the face opened.
        f.Tap(Options()->GrownUpsButton());
        QVERIFY(GrownUp::Pass(*f.app, f.driver, [this](QGraphicsItem* key) { f.Tap(key); }));
        f.Settle();
        QVERIFY(Dialog<GrownUpsBox>());
        f.Tap(Dialog<GrownUpsBox>()->PlayersButton());
        f.Settle();
        auto* screen = qobject_cast<PlayersScreen*>(f.app->CurrentScreen());
        QVERIFY(screen);
        if (step == "add") {
            f.Tap(screen->AddButton());
            f.Settle();
            QVERIFY(screen->NameDialog());
        } else if (step == "rename") {
            // Rename, picture and delete are called on the screen with the player's id, while add
            // goes through its button. Delete stops at its question, so the player stays.
            screen->OpenRenameDialog(mia);
            f.Settle();
            QVERIFY(screen->NameDialog());
        } else if (step == "picture") {
            screen->OpenPictureDialog(mia);
            f.Settle();
            QVERIFY(Dialog<PicturePickerDialog>());
        } else {
            screen->AskToDelete(mia);
            f.Settle();
            QVERIFY(Question());
        }
        QVERIFY(!GrownUp::Shown(*f.app));
    }

    // One pass opens the editor for its whole visit, renaming a list
    // included; back on home, the next visit asks again.
    void theEditorVisitAsksOnce()
    {
        // The check is not switched on here: the last step relies on the setting the fixture
        // starts with.
        f.Tap(Home()->ManageCustomWordsButton());
        QVERIFY(GrownUp::Pass(*f.app, f.driver, [this](QGraphicsItem* key) { f.Tap(key); }));
        f.Settle();
        QVERIFY(Editor());
        f.Tap(Editor()->Chooser()->ListButton("custom1"));
        f.driver.Advance(300);
        CustomWordsListScreen* list = Editor()->ListScreen();
        QVERIFY(list);
        f.Tap(list->EditNameButton());
        f.Settle();
        QVERIFY(list->NameDialog());
        QVERIFY(!GrownUp::Shown(*f.app));
        f.Tap(list->NameDialog()->CancelButton());
        f.Tap(list->DoneButton());
        f.driver.Advance(300);
        f.Tap(Editor()->Chooser()->Panel()->Control("home"));
        f.Settle();
        // Home() is not used here, because it would navigate home by itself whether or not the
        // editor's home control worked.
        OpeningScreen_Pellorin* home = f.app->Navigation().GetOpeningScreen();
        QVERIFY(home);
        f.Tap(home->ManageCustomWordsButton());
        f.Settle();
        QVERIFY(GrownUp::Shown(*f.app));
        // The check must stand in front of the editor, not over one already opened.
        QVERIFY(!Editor());
    }

    // A level starts its game with one tap.
    void playingNeverAsks()
    {
        OpeningScreen_Pellorin* home = Home();
        // Sounds load in real time, so this waits on the event loop, not on the fixture's driver,
        // until the cache reports 100 percent; the level is tapped after that.
        QVERIFY(QTest::qWaitFor([this] {
            return f.app->InterfaceSounds() && f.app->InterfaceSounds()->GetCacheAssestsPercentageReady() >= 100.0;
        }, 10000));
        f.Tap(home->StandardLevelButtons().value(0));
        f.Settle();
        // Both are needed: no check on show, and the game screen really reached by that single
        // tap.
        QVERIFY(!GrownUp::Shown(*f.app));
        QVERIFY(qobject_cast<PagesScreen*>(f.app->CurrentScreen()));
    }
};

PELLORIN_TEST_MAIN(TestGrownUpGuards)
#include "tst_grownupguards.moc"
