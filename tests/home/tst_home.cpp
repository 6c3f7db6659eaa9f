/*
 * Launches the whole application again and again on a small window and follows a player from the
 * welcome screen to the home screen and into a game. Tests first write words, results, settings or
 * game counts through the launched app, then call ShowOpeningScreen so that the home screen is
 * shown with that data in place, and only then tap or drag. Time moves by the manual driver, so a
 * slide must be given its 600 ms before the next press can count. Stored data lasts from one
 * launch to the next within a test, which the tests of later launches depend on.
 */
#include "support/WordRows.h"
#include "support/TestMain.h"
#include "HomeFixture.h"
#include "data/LevelData.h"
#include "game/PagesScreen.h"
#include "platform/Paths.h"
#include "furniture/AlertBox.h"
#include "furniture/Carousel.h"
#include "furniture/CarouselPanel.h"
#include "home/HomeRules.h"
#include "home/OpeningScreen_Pellorin.h"
#include "furniture/SimpleButtonExtended.h"
#include "home/WelcomeScreen.h"
#include "ui/AppDataStore.h"
#include "ui/AppUsageData.h"
#include <QDir>

// The welcome and home screens through real presses on the view: the first
// screen's choice, the carousel, the navigation band's offers and the play
// handler's messages.
class TestHome : public QObject
{
    Q_OBJECT

    static OpeningScreen_Pellorin* Home(const HomeLaunch& launch)
    {
        // Gives null while another screen is showing, so QVERIFY(Home(launch)) doubles as the
        // check that the home screen is the current one.
        return qobject_cast<OpeningScreen_Pellorin*>(launch.app->CurrentScreen());
    }
    static SimpleButtonExtended* LevelButton(OpeningScreen_Pellorin* home, const QString& key)
    {
        // Looks through the buttons of both carousel panels, whichever is in view. A button found
        // here may therefore be off screen, and a tap on it needs its panel turned in first.
        for (SimpleButtonExtended* b : home->StandardLevelButtons() + home->ExtendedLevelButtons())
            if (b->Name() == key)
                return b;
        // The callers use the result without a check, so they must ask for a key that one of the
        // panels holds.
        return nullptr;
    }
    // The message boxes on screen, in order.
    static QList<AlertBox*> Messages(const HomeLaunch& launch)
    {
        QList<AlertBox*> boxes;
        // toGraphicsObject gives null for plain items and qobject_cast passes null on, so children
        // of other kinds are skipped.
        for (QGraphicsItem* item : launch.app->Dialogs().DialogsLayer()->childItems())
            if (auto* box = qobject_cast<AlertBox*>(item->toGraphicsObject()))
                boxes.append(box);
        return boxes;
    }

private slots:
    // Runs before every test and every data row, so each begins as a first start. It does not run
    // between two launches inside one test, where the stored data must survive.
    void init() { QDir(Paths::StorageDir()).removeRecursively(); }

    void welcomeFirstThenContinueLeadsHome()
    {
        HomeLaunch launch;
        auto* welcome = qobject_cast<WelcomeScreen*>(launch.app->CurrentScreen());
        QVERIFY(welcome);
        QVERIFY(launch.app->Dialogs().DialogsLayer()->childItems().isEmpty());  // nothing to tell on a sound start
        QCOMPARE(welcome->ContinueButton()->Text(), QStringLiteral("CONTINUE"));
        QCOMPARE(welcome->ContinueButton()->Name(), QStringLiteral("ok"));
        // Laid out in its bands: the message within the top 70 %, the button centred at 85 %.
        const QRectF message = welcome->WelcomeMessage()->sceneBoundingRect();
        // The band ends at 480 * 0.7 = 336; one pixel is allowed for rounding.
        QVERIFY(message.top() >= 0 && message.bottom() <= 480 * 0.7 + 1);
        QVERIFY(qAbs(message.center().x() - 160) < 2);
        QCOMPARE(welcome->ContinueButton()->scenePos(), QPointF(160, 480 * 0.85));
        // The button's width follows the message, not the window: nine tenths of what the message
        // takes up.
        QVERIFY(qAbs(welcome->ContinueButton()->DisplayedWidth() - 0.9 * welcome->WelcomeMessage()->DisplayedWidth()) < 0.5);

        launch.Tap(welcome->ContinueButton());
        QVERIFY(Home(launch));
        // The navigation's own record of the home screen and the screen on show must be the same
        // object.
        QCOMPARE(launch.app->Navigation().GetOpeningScreen(), Home(launch));
        QCOMPARE(Home(launch)->GetCarousel()->CurrentPanelIndex(), 0);
    }

    void welcomeAgainUntilAGameWasStarted()
    {
        {
            // The braces end this launch, and with it the app, before the next one starts on the
            // same storage folder.
            HomeLaunch launch;
            launch.Tap(qobject_cast<WelcomeScreen*>(launch.app->CurrentScreen())->ContinueButton());
            QVERIFY(Home(launch));
        }
        {
            HomeLaunch launch;  // continued, but never played
            QVERIFY(qobject_cast<WelcomeScreen*>(launch.app->CurrentScreen()));
            // Counted only after the welcome screen was checked: it is the following launch that
            // must open on the home screen.
            launch.app->DataStore().CountGameStart();
        }
        HomeLaunch launch;
        QVERIFY(Home(launch));
        // The welcome screen is not just covered by the home screen; none exists in this launch.
        QCOMPARE(launch.app->Navigation().GetWelcomeScreen(), nullptr);
    }

    void welcomeLaysOutAgainOnResize()
    {
        HomeLaunch launch;
        launch.app->OnResize(QSize(1080, 1920));
        auto* welcome = qobject_cast<WelcomeScreen*>(launch.app->CurrentScreen());
        // The new size gives (540, 1632), so the position must be worked out again and not kept
        // from the 320 x 480 start.
        QCOMPARE(welcome->ContinueButton()->scenePos(), QPointF(540, 1920 * 0.85));
        const QSizeF message(welcome->WelcomeMessage()->DisplayedWidth(), welcome->WelcomeMessage()->DisplayedHeight());
        // The message may fill nine tenths of its band each way: 972 wide and 1209.6 high.
        QVERIFY2(message.width() <= 1080 * 0.9 + 1 && message.height() <= 1920 * 0.7 * 0.9 + 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(message.width()).arg(message.height())));
        // One side reaching its limit is enough, since a message that keeps its proportions can
        // fill only one direction.
        QVERIFY(message.width() >= 1080 * 0.9 - 1 || message.height() >= 1920 * 0.63 - 1);  // as large as fits
    }

    void levelButtonsInOrderWithTheOneLineRule()
    {
        HomeLaunch launch;
        launch.app->Database().UpdateCustomListName("custom1", "Cats");
        launch.app->Database().UpdateCustomListName("custom3", "Cats!");
        launch.app->Database().UpdateCustomListName("custom4", "Dogs");
        // The names were changed in the database, so each renamed level is refreshed before the
        // home screen is shown and its labels are read.
        for (const char* key : {"custom1", "custom3", "custom4"})
            launch.app->Levels().RefreshLevelDataName(*launch.app->Levels().GetLevelByKey(key));
        launch.app->Navigation().ShowOpeningScreen();
        OpeningScreen_Pellorin* home = Home(launch);
        QStringList keys, arts, labels;
        for (SimpleButtonExtended* b : home->StandardLevelButtons()) {
            keys << b->Name();
            arts << b->ArtName();
            labels << b->Text();
        }
        // The first panel holds the built-in levels, then the key for all levels, then the first
        // two custom lists; custom3 and later are on the second panel.
        QCOMPARE(keys, (QStringList{"1", "2", "3", "4", "5", "@include_all_keys@", "custom1", "custom2"}));
        QCOMPARE(labels, (QStringList{"PK", "K", "Grade\n1", "Grade\n2", "Grade\n3", "All\nLevels", "Cats", "Custom 2"}));
        const QString one = HomeRules::ONE_LINE_ART, two = HomeRules::TWO_LINE_ART;
        // "Cats" gets the one-line art, but the untouched name "Custom 2" keeps the two-line art
        // although it has no line break.
        QCOMPARE(arts, (QStringList{one, one, two, two, two, two, one, two}));
        QCOMPARE(home->ExtendedLevelButtons().size(), 8);
        for (SimpleButtonExtended* b : home->ExtendedLevelButtons())
            QCOMPARE(b->ArtName(), two);  // panel 2 keeps the two-line art, "Dogs" too
        QCOMPARE(home->ExtendedLevelButtons()[1]->Text(), QStringLiteral("Dogs"));
        // Two rows, filled row by row: PK, K, Grade 1, Grade 2 above.
        const QList<SimpleButtonExtended*> b = home->StandardLevelButtons();
        QCOMPARE(b[0]->y(), b[3]->y());
        QVERIFY(b[4]->y() > b[0]->y());
        // Button 4 stands straight below button 0, which fixes the row length at four.
        QCOMPARE(b[4]->x(), b[0]->x());
        QVERIFY(b[1]->x() > b[0]->x());
        // Every level button is big enough for a child's finger.
        for (SimpleButtonExtended* button : b)
            QVERIFY2(button->sceneBoundingRect().height() >= 44, qPrintable(button->Text()));
    }

    void navigationBandOffers_data()
    {
        // The rating offer depends on the number of started games alone: 2 is too few, 3 and 4 are
        // enough.
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("problemWord");
        QTest::addColumn<int>("gamesStarted");
        QTest::addColumn<bool>("rate");
        QTest::newRow("nothing yet") << false << false << 0 << false;
        QTest::newRow("a saved result") << true << false << 1 << false;
        QTest::newRow("a problem word") << false << true << 2 << false;
        QTest::newRow("third started game") << false << false << 3 << true;
        QTest::newRow("everything") << true << true << 4 << true;
    }
    void navigationBandOffers()
    {
        QFETCH(bool, result);
        QFETCH(bool, problemWord);
        QFETCH(int, gamesStarted);
        QFETCH(bool, rate);
        HomeLaunch launch;
        QSqlQuery q(launch.app->GetDB());
        if (result)
            QVERIFY(q.exec("INSERT INTO QuizResults (created_ts, topic, nRightAnswers, nWrongAnswers) "
                           "VALUES (datetime('now'), 'K', 3, 1)"));
        // A word with a score of 0 is not a problem word; below 0 it is.
        Fixtures::SetCounts(launch.app->GetDB(), Fixtures::PLAYER_1, 4, 2, 1);
        // The word set above is there in every row, so the rows without a problem word also show
        // that a score of 0 brings no offer.
        if (problemWord)
            Fixtures::SetCounts(launch.app->GetDB(), Fixtures::PLAYER_1, 7, 1, 1);
        for (int i = 0; i < gamesStarted; ++i)
            launch.app->DataStore().CountGameStart();
        // Shown only after all the data is written, because the offers checked below must reflect
        // it.
        launch.app->Navigation().ShowOpeningScreen();
        OpeningScreen_Pellorin* home = Home(launch);
        const QList<SimpleButtonExtended*> band = home->NavigationButtons();
        // The list keeps three places whatever is offered. A withheld offer is a null entry, so
        // the index tells which offer it is: 0 rating, 1 results, 2 problem words.
        QCOMPARE(band.size(), 3);
        QCOMPARE(band[0] != nullptr, rate);
        QCOMPARE(band[1] != nullptr, result);
        QCOMPARE(band[2] != nullptr, problemWord);
        // The band starts at 240 and each row is 168 / 3 = 56 high, so the row centres are 268,
        // 324 and 380. An offer keeps its row when the others are missing.
        const qreal top = 480 * 0.5, rowHeight = 480 * 0.35 / 3;
        if (rate) {
            QVERIFY(band[0]->ArtName().startsWith("RateThisApp"));
            QCOMPARE(band[0]->Name(), QStringLiteral("rate"));
            QVERIFY(band[0]->IsPulsing());
            // Read before the clock moves, while the button is still at its resting scale.
            const qreal base = band[0]->GetScale();
            launch.driver.Advance(2000);
            QVERIFY(qAbs(band[0]->GetScale() - 1.1 * base) < 1e-3);  // grown by a tenth in 2 s
            launch.driver.Advance(2000);
            QVERIFY(qAbs(band[0]->GetScale() - base) < 1e-3);
            QCOMPARE(band[0]->y(), top + rowHeight / 2);  // the top row, whatever else is offered
            // A few breaths, then it rests at its scale until the carousel turns.
            launch.driver.Advance(4000 * (OpeningScreen_Pellorin::RATE_BREATHS - 1));
            // One full breath of 4000 ms had passed before the last advance, which is why that
            // covered one breath less than RATE_BREATHS.
            QVERIFY(!band[0]->IsPulsing());
            QCOMPARE(band[0]->GetScale(), base);
            launch.driver.Advance(10000);
            QCOMPARE(band[0]->GetScale(), base);
            launch.driver.Advance(600);  // the carousel's arrows at rest
            launch.Tap(home->GetCarousel()->RightButton());
            // Turning the carousel starts the breathing afresh, from the resting scale: 2 s later
            // it is again a tenth larger.
            QVERIFY(band[0]->IsPulsing());
            launch.driver.Advance(2000);
            QVERIFY(qAbs(band[0]->GetScale() - 1.1 * base) < 1e-3);
        }
        if (result) {
            QCOMPARE(band[1]->Text(), QStringLiteral("View Results"));
            QCOMPARE(band[1]->ArtName(), QStringLiteral("ViewResultsLog_button_art"));
            QCOMPARE(band[1]->y(), top + rowHeight * 1.5);
        }
        if (problemWord) {
            QCOMPARE(band[2]->Text(), QStringLiteral("View Problem Words"));
            QCOMPARE(band[2]->Name(), QStringLiteral("stats"));
            QCOMPARE(band[2]->y(), top + rowHeight * 2.5);
        }
        // The options button and "Manage Custom Words" at 92.5 % of the height, always.
        QCOMPARE(home->OptionsButton()->y(), 480 * 0.925);
        // The art's right edge belongs at 320 * 0.95 = 304. The bounds may reach further by the
        // touch margin, which is multiplied by the scale to compare it in scene units.
        QVERIFY(qAbs(home->OptionsButton()->sceneBoundingRect().right() - 320 * 0.95)
                <= home->OptionsButton()->TouchMargin() * home->OptionsButton()->GetScale() + 1);
        QCOMPARE(home->ManageCustomWordsButton()->Text(), QStringLiteral("Manage Custom Words"));
        QVERIFY(qAbs(home->ManageCustomWordsButton()->DisplayedWidth() - 320 * 0.65) < 0.5);
    }

    void playMessages_data()
    {
        // The message depends on words against questions: none refuses the game, fewer than the
        // questions warns but still starts it, and an equal number says nothing. A built-in level
        // needs no custom words.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("starts");
        QTest::newRow("empty list") << "custom2" << 0 << 7
            << "Before playing, you need to add custom words to this list.\n\n"
               "Please press on the \"Manage Custom Words\" button."
            << false;
        QTest::newRow("one word") << "custom5" << 1 << 3
            << "There is only 1 custom word in this list. You can add more by pressing on the "
               "\"Manage Custom Words\" button."
            << true;
        QTest::newRow("short list") << "custom1" << 4 << 7
            << "There are only 4 custom words in this list. You can add more by pressing on the "
               "\"Manage Custom Words\" button."
            << true;
        QTest::newRow("as many as questions") << "custom1" << 7 << 7 << QString() << true;
        QTest::newRow("built-in level") << "3" << 0 << 15 << QString() << true;
    }
    void playMessages()
    {
        QFETCH(QString, key);
        QFETCH(int, words);
        QFETCH(int, questions);
        QFETCH(QString, message);
        QFETCH(bool, starts);
        HomeLaunch launch;
        // With 0 words this inserts nothing, which leaves the custom list empty for the first row.
        launch.AddCustomWords(key, words);
        QuizApp::GetApp()->DataStore().GetSettings().SetNquestionsPerGame(questions);
        // custom5 is on the second panel, so that panel is chosen before the home screen is shown;
        // otherwise the button to tap would be out of view.
        if (key.startsWith("custom"))
            launch.app->DataStore().SetCarouselPanelIndex(key == "custom5" ? 1 : 0);
        launch.app->Navigation().ShowOpeningScreen();
        OpeningScreen_Pellorin* home = Home(launch);
        launch.driver.Advance(600);
        // Kept so that a refused press can be shown to leave the selected level as it was.
        const QString before = launch.app->DataStore().SelectedLevelKey();
        // An empty custom list looks empty (dimmed, with a small "+") and is
        // still tapped for its message; any other level looks playable.
        const bool empty = words == 0 && key.startsWith("custom");
        QCOMPARE(OpeningScreen_Pellorin::IsShownAsEmptyList(LevelButton(home, key)), empty);
        QCOMPARE(LevelButton(home, key)->opacity(), empty ? OpeningScreen_Pellorin::EMPTY_LIST_OPACITY : 1.0);
        launch.Tap(LevelButton(home, key));
        launch.driver.Advance(900);
        const QList<AlertBox*> boxes = Messages(launch);
        if (message.isEmpty()) {
            QVERIFY(boxes.isEmpty());
        } else {
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0]->MainText(), message);
            QCOMPARE(boxes[0]->Type(), QStringLiteral("OK"));
            // The box takes 0.8 * 320 = 256 of the width and sits in the middle of the window.
            QVERIFY(qAbs(boxes[0]->DisplayedWidth() - 0.8 * 320) < 0.5);
            QCOMPARE(boxes[0]->pos(), QPointF(160, 240));
        }
        // A game starts (the level becomes the selected one) unless the list is
        // empty; the message stays above the game until its OK is pressed.
        QCOMPARE(launch.app->DataStore().SelectedLevelKey(), starts ? key : before);
        // Both sides are checked: a started game has a pages screen and has replaced the home
        // screen, a refused one has neither.
        QCOMPARE(launch.app->Navigation().GetPagesScreen() != nullptr, starts);
        QCOMPARE(launch.app->CurrentScreen() == home, !starts);
    }

    void levelPressStartsAGameAndNewGameComesBackToTheSamePanel()
    {
        HomeLaunch launch;
        launch.AddCustomWords("custom4", 3);
        QuizApp::GetApp()->DataStore().GetSettings().SetNquestionsPerGame(3);
        // Counts one game by hand, so the press on the level below must bring the total to 2.
        launch.app->DataStore().CountGameStart();
        launch.app->Navigation().ShowOpeningScreen();
        OpeningScreen_Pellorin* home = Home(launch);
        launch.driver.Advance(600);
        // custom4 is on the second panel; the turn must have finished before its button takes a
        // press.
        launch.Tap(home->GetCarousel()->RightButton());
        launch.driver.Advance(600);
        launch.Tap(LevelButton(home, "custom4"));
        QVERIFY(launch.app->Navigation().GetPagesScreen());
        QCOMPARE(launch.app->CurrentScreen(), static_cast<IMobileView*>(launch.app->Navigation().GetPagesScreen()));
        QCOMPARE(launch.app->DataStore().SelectedLevelKey(), QStringLiteral("custom4"));
        QCOMPARE(launch.app->DataStore().GetUsageData().GetTimesPlayed(), 2);
        QVERIFY(Messages(launch).isEmpty());  // three words for three questions: nothing to say
        launch.driver.Advance(3000);
        // Calls the navigation's handler directly, so the test need not play the game through to
        // its results.
        launch.app->Navigation().OnClosingScreen_NewGame();  // the results dialog's new-game button
        QVERIFY(Home(launch));
        // Index 1 is the panel the level was pressed on, not the first panel a new launch would
        // show.
        QCOMPARE(Home(launch)->GetCarousel()->CurrentPanelIndex(), 1);
        QVERIFY(!launch.app->Navigation().GetPagesScreen());
    }

    void pressesAndSwipesDuringASlideDoNothing()
    {
        HomeLaunch launch;
        launch.app->Navigation().ShowOpeningScreen();
        OpeningScreen_Pellorin* home = Home(launch);
        Carousel* carousel = home->GetCarousel();
        launch.driver.Advance(600);  // the arrows at rest
        launch.Tap(carousel->RightButton());
        QVERIFY(carousel->GetPanelsMoving());
        // The new index is stored as soon as the slide begins, not when it arrives.
        QCOMPARE(launch.app->DataStore().CarouselPanelIndex(), 1);
        launch.driver.Advance(100);
        // A level press on the sliding panel, the other arrow, a swipe: all ignored.
        home->OnLevelButtonReleased(LevelButton(home, "custom3"));
        // Had this tap or the swipe after it counted, the carousel would have turned again and not
        // come to rest on index 1.
        launch.Tap(carousel->LeftButton());
        // The carousel covers 20 % to 50 % of the height, so 35 % is its middle line, y = 168
        // here.
        const QPoint mid = launch.window->mapFromScene(QPointF(160, 480 * 0.35));
        launch.Drag(mid + QPoint(100, 0), mid - QPoint(100, 0));
        QCOMPARE(launch.app->DataStore().SelectedLevelKey(), QStringLiteral("n/a"));
        QVERIFY(Messages(launch).isEmpty());
        // Together with the 100 ms above this makes the 600 ms a slide needs.
        launch.driver.Advance(500);
        QVERIFY(!carousel->GetPanelsMoving());
        QCOMPARE(carousel->CurrentPanelIndex(), 1);
        QCOMPARE(launch.app->DataStore().CarouselPanelIndex(), 1);
        // Once arrived, a press plays again.
        launch.Tap(LevelButton(home, "custom3"));
        launch.driver.Advance(900);
        // custom3 has no words, so a press that counts shows itself by the message for an empty
        // list.
        QCOMPARE(Messages(launch).size(), 1);
    }

    void swipesSlideAndAreNoPress_data()
    {
        // With two panels a swipe either way from the first leads to the second, so left and right
        // both expect index 1. The vertical and short rows must not turn the carousel.
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<bool>("onButton");
        QTest::addColumn<int>("panel");
        QTest::newRow("left on the panel") << -120 << 0 << false << 1;
        QTest::newRow("right on the panel") << 120 << 10 << false << 1;
        QTest::newRow("left starting on a level button") << -120 << 5 << true << 1;
        QTest::newRow("vertical") << 5 << 60 << false << 0;
        QTest::newRow("short") << -10 << 0 << true << 0;
    }
    void swipesSlideAndAreNoPress()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(bool, onButton);
        QFETCH(int, panel);
        HomeLaunch launch;
        launch.app->Navigation().ShowOpeningScreen();
        OpeningScreen_Pellorin* home = Home(launch);
        launch.driver.Advance(600);
        // "K" is a built-in level: a press on it would start a game.
        const QPoint from = onButton ? launch.ViewPoint(LevelButton(home, "2"))
                                     : launch.window->mapFromScene(QPointF(160, 480 * 0.35));
        launch.Drag(from, from + QPoint(dx, dy));
        launch.driver.Advance(600);
        QCOMPARE(home->GetCarousel()->CurrentPanelIndex(), panel);
        // Only the short row both starts on a button and stays on panel 0: ten pixels are still a
        // press and select the level. The longer drag from the same button must slide without
        // selecting it.
        QCOMPARE(launch.app->DataStore().SelectedLevelKey() == "2", onButton && panel == 0);
        // A drag that became a swipe must not leave the button it started on looking pressed.
        QVERIFY(!LevelButton(home, "2")->IsPressed());
    }

    void carouselPanelRemainedForTheNextHomeScreenButNotTheNextLaunch()
    {
        {
            HomeLaunch launch;
            // Gives the player a problem word, without which the third entry of the navigation
            // band would be null and could not be tapped.
            Fixtures::SetCounts(launch.app->GetDB(), Fixtures::PLAYER_1, 2, 0, 1);
            launch.app->Navigation().ShowOpeningScreen();
            launch.driver.Advance(600);
            launch.Tap(Home(launch)->GetCarousel()->RightButton());
            launch.driver.Advance(600);
            // Away to the problem words and back home with their "Home" control.
            launch.Tap(Home(launch)->NavigationButtons()[2]);
            IMobileView* stats = launch.app->CurrentScreen();
            QVERIFY(stats && !Home(launch));
            // Goes back through the navigation's handler with the screen being left as its
            // argument, in place of a tap on that screen.
            launch.app->Navigation().OnAnyScreen_BackToOpeningScreen(stats);
            QCOMPARE(Home(launch)->GetCarousel()->CurrentPanelIndex(), 1);
            // GetPanel counts from 1 while CurrentPanelIndex counts from 0, so panel 2 is the one
            // at index 1.
            QVERIFY(Home(launch)->GetCarousel()->GetPanel(2)->isVisible());
            // Without a counted game the next launch would open on the welcome screen and Home
            // would give null.
            launch.app->DataStore().CountGameStart();
        }
        HomeLaunch launch;
        QCOMPARE(Home(launch)->GetCarousel()->CurrentPanelIndex(), 0);
    }

    void layoutPassesKeepTheButtons()
    {
        HomeLaunch launch;
        launch.app->Navigation().ShowOpeningScreen();
        OpeningScreen_Pellorin* home = Home(launch);
        SimpleButtonExtended* k = LevelButton(home, "2");
        launch.app->OnResize(QSize(768, 1024));
        // Compares pointers: a resize must move and scale the existing buttons, not build new
        // ones, or k would no longer be the button on the panel.
        QCOMPARE(LevelButton(home, "2"), k);
        QCOMPARE(home->GetCarousel()->Size(), QSizeF(768, 1024 * 0.3));
        QCOMPARE(home->GetCarousel()->pos(), QPointF(0, 1024 * 0.2));
        // The buttons stay inside their panel.
        const CarouselPanel* first = home->GetCarousel()->GetPanel(1);
        // A panel's origin is its centre, so half its size is taken off to get the top left corner
        // of its rectangle.
        const QRectF panel(first->scenePos() - QPointF(first->Size().width() / 2, first->Size().height() / 2),
                           first->Size());
        QCOMPARE(first->Size(), QSizeF(768 * 0.8, 1024 * 0.3));
        // The unscaled bounds are in the button's own coordinates; mapping them to the scene
        // brings in its scale and position, so they can be held against the panel's rectangle.
        for (SimpleButtonExtended* b : home->StandardLevelButtons())
            QVERIFY(panel.contains(b->mapRectToScene(b->UnscaledBounds())));
    }
};

PELLORIN_TEST_MAIN(TestHome)
#include "tst_home.moc"
