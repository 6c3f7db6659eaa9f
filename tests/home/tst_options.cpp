/*
 * Plays the options dialog and the box for grown-ups through taps on a launched app, then compares
 * labels, geometry, settings and the dialogs left on the layer. Two static helpers lead from the
 * home screen to a dialog and return it from among the dialogs layer's children, or null when it
 * is not there. A HomeLaunch stands for one run of the app, so a restart is one launch leaving its
 * scope and a second one starting over the same storage directory. Closed dialogs may wait for
 * deferred deletion, so checks that a dialog has gone first deliver those events by hand.
 */
#include "support/TestMain.h"
#include "HomeFixture.h"
#include "support/GrownUp.h"
#include "platform/ArtClip.h"
#include "platform/Paths.h"
#include "platform/TextNode.h"
#include "home/OpeningScreen_Pellorin.h"
#include "home/GrownUpsBox.h"
#include "home/OptionsDialog.h"
#include "furniture/AlertBox.h"
#include "furniture/OutsideLinkOpener.h"
#include "furniture/SimpleButtonExtended.h"
#include "platform/Browser.h"
#include "ui/AppDataStore.h"
#include "ui/Settings.h"
#include <QDir>

// The options dialog from the home screen's options button: cycling values,
// labels that always show them, OK storing them across a restart.
class TestOptions : public QObject
{
    Q_OBJECT

    static OptionsDialog* OpenDialog(HomeLaunch& launch)
    {
        launch.app->DataStore().CountGameStart();  // straight to the home screen
        launch.app->Navigation().ShowOpeningScreen();
        auto* home = qobject_cast<OpeningScreen_Pellorin*>(launch.app->CurrentScreen());
        launch.driver.Advance(600);
        launch.Tap(home->OptionsButton());
        // Qt returns child items in ascending stacking order, so the last one is the topmost
        // dialog. If it is of another type, the cast gives null just as an empty layer does, and
        // callers need only one check.
        const QList<QGraphicsItem*> dialogs = launch.app->Dialogs().DialogsLayer()->childItems();
        return dialogs.isEmpty() ? nullptr : qobject_cast<OptionsDialog*>(dialogs.last()->toGraphicsObject());
    }

    // Options, "Grown-ups", the check passed: the box for grown-ups.
    static GrownUpsBox* OpenGrownUpsBox(HomeLaunch& launch)
    {
        OptionsDialog* options = OpenDialog(launch);
        if (!options)
            return nullptr;
        launch.Tap(options->GrownUpsButton());
        // The check gets its key taps through this launch, so they take the same route as the
        // button taps. If it is not passed, there is no box to look for.
        if (!GrownUp::Pass(*launch.app, launch.driver, [&launch](QGraphicsItem* key) { launch.Tap(key); }))
            return nullptr;
        launch.driver.Advance(600);
        // An object handed to deleteLater stays a child of the layer until its DeferredDelete
        // event is delivered. Options still waiting for that would be found by the loop below and
        // turn the result into null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GrownUpsBox* box = nullptr;
        // The loop does not stop at the box, because an options dialog may come after it in the
        // list and must still make the helper fail.
        for (QGraphicsItem* child : launch.app->Dialogs().DialogsLayer()->childItems()) {
            if (qobject_cast<OptionsDialog*>(child->toGraphicsObject()))
                return nullptr;  // the options give way to the box
            if (auto* found = qobject_cast<GrownUpsBox*>(child->toGraphicsObject()))
                box = found;
        }
        return box;
    }

private slots:
    // Qt Test runs this before each test function and each data row, so every one starts from
    // default settings, such as 7 questions. It does not run between two launches inside one
    // function, which is what lets the restart tests find their stored values.
    void init() { QDir(Paths::StorageDir()).removeRecursively(); }

    // The rows hold both ends of the range 3 to 15: 14 is the last value that takes a plain step,
    // and 15 goes back to 3.
    void valuesCycle_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("15 wraps to 3") << 15 << 3;
        QTest::newRow("3 to 4") << 3 << 4;
        QTest::newRow("7 to 8") << 7 << 8;
        QTest::newRow("14 to 15") << 14 << 15;
    }
    void valuesCycle()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        // The step is a static function of the dialog, so it is tested on bare numbers without
        // launching the app.
        QCOMPARE(OptionsDialog::NextQuestionsPerGame(from), to);
    }

    void opensOverTheShadeWithLabelsOfTheCurrentValues()
    {
        HomeLaunch launch;
        // Both values differ from the defaults and are set after the launch but before the dialog
        // opens. The labels 11 and lower therefore show that the dialog takes the settings as they
        // stand when it opens.
        QuizApp::GetApp()->DataStore().GetSettings().SetNquestionsPerGame(11);
        QuizApp::GetApp()->DataStore().GetSettings().SetAnswerTextCase(Settings::CASE_LOWER);
        OptionsDialog* dialog = OpenDialog(launch);
        QVERIFY(dialog);
        QVERIFY(launch.app->Dialogs().DialogShade()->isVisible());
        QCOMPARE(dialog->Background()->TextField("m_mainTextField")->GetText(), QStringLiteral("Options"));
        QCOMPARE(dialog->QuestionsPerGameButton()->Text(), QStringLiteral("11 questions per quiz"));
        QCOMPARE(dialog->CaseOptionsButton()->Text(), QStringLiteral("Words Case: lower"));
        QCOMPARE(dialog->FeedbackButton()->Text(), QStringLiteral("Contact us"));
        QCOMPARE(dialog->NewsletterButton()->Text(), QStringLiteral("Free Newsletter"));
        QCOMPARE(dialog->FeedbackButton()->ArtName(), QStringLiteral("Feedback_button3_art"));
        QCOMPARE(dialog->NewsletterButton()->ArtName(), QStringLiteral("Newsletter_button3_art"));
        // 80 % of the screen width, its origin a third of its height below the centre.
        QVERIFY(qAbs(dialog->DisplayedWidth() - 0.8 * 320) < 0.5);
        // The default screen is 320 by 480, so 240 and 160 are its centre. A dialog displayed 300
        // high would have its origin at y 340; half a unit is left for rounding in the scaling.
        QVERIFY(qAbs(dialog->y() - (240 + dialog->DisplayedHeight() / 3)) < 0.5);
        QCOMPARE(dialog->x(), 160.0);
        // The whole dialog is on screen, and OK stands at its origin.
        const QRectF r = dialog->sceneBoundingRect();
        QVERIFY(r.top() >= 0 && r.bottom() <= 480);
        // OK and "Grown-ups" share the row at the dialog's origin, OK on the right.
        QCOMPARE(dialog->GrownUpsButton()->Text(), QStringLiteral("Grown-ups"));
        QCOMPARE(dialog->OkButton()->y(), 0.0);
        QCOMPARE(dialog->GrownUpsButton()->y(), 0.0);
        // Positions are in the dialog's own coordinates with the origin between the two buttons,
        // so the sign of x tells the side.
        QVERIFY(dialog->OkButton()->x() > 0 && dialog->GrownUpsButton()->x() < 0);
        QVERIFY(!dialog->OkButton()->sceneBoundingRect().intersects(dialog->GrownUpsButton()->sceneBoundingRect()));
        for (SimpleButtonExtended* b : {dialog->OkButton(), dialog->GrownUpsButton()})
            QVERIFY(b->sceneBoundingRect().height() >= 44);
        // The option buttons sit inside the settings area, the links inside the connections area.
        const QRectF settings = dialog->Background()->FieldRect("m_settingsArea");
        const QRectF links = dialog->Background()->FieldRect("m_connectionsArea");
        // The list is in the expected order from top to bottom, as the checks below compare the y
        // of neighbours. Button bounds are mapped into the dialog's coordinates before they are
        // held against the field rectangles.
        const QList<SimpleButtonExtended*> options = {dialog->QuestionsPerGameButton(), dialog->CaseOptionsButton(),
                                                      dialog->PracticeButton()};
        for (SimpleButtonExtended* b : options)
            QVERIFY(settings.contains(dialog->mapRectFromItem(b, b->UnscaledBounds())));
        QVERIFY(options[0]->y() < options[1]->y() && options[1]->y() < options[2]->y());
        // What only a grown-up changes is no longer among the child's options.
        const QStringList labels = {options[0]->Text(), options[1]->Text(), options[2]->Text()};
        QVERIFY(!labels.join(' ').contains("Grown-up check") && !labels.join(' ').contains("Players"));
        for (SimpleButtonExtended* b : {dialog->FeedbackButton(), dialog->NewsletterButton()})
            QVERIFY(links.contains(dialog->mapRectFromItem(b, b->UnscaledBounds())));
        QVERIFY(dialog->FeedbackButton()->y() < dialog->NewsletterButton()->y());
        // Big enough for a finger.
        for (SimpleButtonExtended* b : options)
            QVERIFY(b->sceneBoundingRect().height() >= 44);
    }

    // A squat screen gets a narrower dialog, so the whole of it shows.
    void wholeOnEveryScreen_data()
    {
        // Width over height is about 0.67, 0.75 and 0.56 in the three rows, so 768x1024 is the
        // squattest screen and the first to run into the height limit.
        QTest::addColumn<QSize>("screen");
        QTest::newRow("320x480") << QSize(320, 480);
        QTest::newRow("768x1024") << QSize(768, 1024);
        QTest::newRow("1080x1920") << QSize(1080, 1920);
    }
    void wholeOnEveryScreen()
    {
        QFETCH(QSize, screen);
        HomeLaunch launch(screen);
        OptionsDialog* dialog = OpenDialog(launch);
        QVERIFY(dialog);
        const QRectF r = dialog->sceneBoundingRect();
        // The message gives the top edge, so a failure shows whether and how far the dialog sticks
        // out above the screen.
        QVERIFY2(r.top() >= 0 && r.bottom() <= screen.height(), qPrintable(QString::number(r.top())));
        // This is an upper bound and not an equality, since a dialog held back by the height limit
        // in the next check ends up narrower than 80 % of the width.
        QVERIFY(dialog->DisplayedWidth() <= 0.8 * screen.width() + 0.5);
        QVERIFY(dialog->DisplayedHeight() <= OpeningScreen_Pellorin::OPTIONS_HEIGHT_SHARE * screen.height() + 0.5);
    }

    // The box for grown-ups in the options' look, whole and finger-sized on
    // every screen: Players and the check's switch on the blue tray, the
    // words' export and import on the yellow one, OK at its origin.
    void theGrownUpsBoxLayout_data() { wholeOnEveryScreen_data(); }
    void theGrownUpsBoxLayout()
    {
        QFETCH(QSize, screen);
        HomeLaunch launch(screen);
        GrownUpsBox* box = OpenGrownUpsBox(launch);
        QVERIFY(box);
        QVERIFY(launch.app->Dialogs().DialogShade()->isVisible());
        QCOMPARE(box->Background()->TextField("m_mainTextField")->GetText(), QStringLiteral("For grown-ups"));
        const QRectF r = box->sceneBoundingRect();
        QVERIFY(r.top() >= 0 && r.bottom() <= screen.height());
        QVERIFY(box->DisplayedWidth() <= 0.8 * screen.width() + 0.5);
        QCOMPARE(box->PlayersButton()->Text(), QStringLiteral("Players"));
        // The storage was cleared, so On is the default. The helper depends on it too, as it has
        // to pass a check on the way to the box.
        QCOMPARE(box->GrownUpCheckButton()->Text(), QStringLiteral("Grown-up check: On"));
        QCOMPARE(box->ExportWordsButton()->Text(), QStringLiteral("Export words"));
        QCOMPARE(box->ImportWordsButton()->Text(), QStringLiteral("Import words"));
        const QRectF settings = box->Background()->FieldRect("m_settingsArea");
        const QRectF links = box->Background()->FieldRect("m_connectionsArea");
        for (SimpleButtonExtended* b : {box->PlayersButton(), box->GrownUpCheckButton()})
            QVERIFY(settings.contains(box->mapRectFromItem(b, b->UnscaledBounds())));
        for (SimpleButtonExtended* b : {box->ExportWordsButton(), box->ImportWordsButton()})
            QVERIFY(links.contains(box->mapRectFromItem(b, b->UnscaledBounds())));
        QVERIFY(box->PlayersButton()->y() < box->GrownUpCheckButton()->y());
        QVERIFY(box->ExportWordsButton()->y() < box->ImportWordsButton()->y());
        QCOMPARE(box->OkButton()->pos(), QPointF(0, 0));
        // The 44 units of finger size hold for 320 by 480 and grow with the smaller of the two
        // screen scales. For 768x1024 these are 2.4 and about 2.13, so a button needs about 93.9;
        // for 1080x1920 they are 3.375 and 4, so it needs 148.5.
        const qreal screenScale = screen.width() / 320.0;
        for (SimpleButtonExtended* b : {box->PlayersButton(), box->GrownUpCheckButton(), box->ExportWordsButton(),
                                        box->ImportWordsButton(), box->OkButton()})
            QVERIFY2(b->sceneBoundingRect().height() >= 44 * qMin(screenScale, screen.height() / 480.0),
                     qPrintable(b->Text()));
    }

    // The check's switch in the box asks nothing more, and OK keeps it across a restart.
    void theGrownUpsBoxSwitchIsKept()
    {
        {
            // The inner scope ends this launch before the next one is made, so the second run can
            // know the switch only from storage.
            HomeLaunch launch;
            GrownUpsBox* box = OpenGrownUpsBox(launch);
            QVERIFY(box);
            launch.Tap(box->GrownUpCheckButton());
            QVERIFY(!GrownUp::Shown(*launch.app));
            QCOMPARE(box->GrownUpCheckButton()->Text(), QStringLiteral("Grown-up check: Off"));
            // The setting has already changed here, before OK is tapped; what OK adds is tested by
            // the second launch.
            QVERIFY(!launch.app->DataStore().GetSettings().GetGrownUpCheck());
            launch.Tap(box->OkButton());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(launch.app->Dialogs().DialogsLayer()->childItems().isEmpty());
            QVERIFY(!launch.app->Dialogs().DialogShade()->isVisible());
        }
        HomeLaunch again;
        QVERIFY(!again.app->DataStore().GetSettings().GetGrownUpCheck());
        // With the check off, Grown-ups opens the box at once.
        OptionsDialog* options = OpenDialog(again);
        QVERIFY(options);
        // The button is tapped directly because OpenGrownUpsBox would try to pass a check, and
        // none appears when the switch is off.
        again.Tap(options->GrownUpsButton());
        QVERIFY(!GrownUp::Shown(*again.app));
        // Only the presence of the box is asked for. Deferred deletes have not been delivered
        // here, so the options may still be among the children.
        bool boxUp = false;
        for (QGraphicsItem* child : again.app->Dialogs().DialogsLayer()->childItems())
            boxUp = boxUp || qobject_cast<GrownUpsBox*>(child->toGraphicsObject());
        QVERIFY(boxUp);
    }

    void pressesChangeTheOptionsAtOnce()
    {
        HomeLaunch launch;
        // Starting at 14 lets two taps cover both a plain step and the wrap: 14 to 15, then 15 to
        // 3.
        QuizApp::GetApp()->DataStore().GetSettings().SetNquestionsPerGame(14);
        OptionsDialog* dialog = OpenDialog(launch);
        launch.Tap(dialog->QuestionsPerGameButton());
        QCOMPARE(QuizApp::GetApp()->DataStore().GetSettings().GetNquestionsPerGame(), 15);
        launch.Tap(dialog->QuestionsPerGameButton());
        QCOMPARE(QuizApp::GetApp()->DataStore().GetSettings().GetNquestionsPerGame(), 3);
        QCOMPARE(dialog->QuestionsPerGameButton()->Text(), QStringLiteral("3 questions per quiz"));

        const int start = QuizApp::GetApp()->DataStore().GetSettings().GetAnswerTextCase();
        // The expected labels further down follow from this start: a cycle begun at another case
        // would give them in another order.
        QCOMPARE(start, int(Settings::CASE_ORIGINAL));
        QStringList labels;
        // There are three cases, so three taps make a full round and the setting must be back at
        // its starting value.
        for (int i = 0; i < 3; ++i) {
            launch.Tap(dialog->CaseOptionsButton());
            labels << dialog->CaseOptionsButton()->Text();
        }
        QCOMPARE(labels, (QStringList{"Words Case: UPPER", "Words Case: lower", "Words Case: Original"}));
        QCOMPARE(QuizApp::GetApp()->DataStore().GetSettings().GetAnswerTextCase(), start);

        QCOMPARE(dialog->PracticeButton()->Text(), QStringLiteral("Practice: Classic"));
        launch.Tap(dialog->PracticeButton());
        QCOMPARE(QuizApp::GetApp()->DataStore().GetSettings().GetPractice(), int(Settings::PRACTICE_SMART));
        QCOMPARE(dialog->PracticeButton()->Text(), QStringLiteral("Practice: Smart"));
        // Practice has gone from Classic to Smart with one tap, and the second tap must bring it
        // back, so the two form a closed cycle.
        launch.Tap(dialog->PracticeButton());
        QCOMPARE(dialog->PracticeButton()->Text(), QStringLiteral("Practice: Classic"));
    }

    // Contact us and Free Newsletter: the page in the browser, or, with none,
    // a box over the options that tells so; OK on it leaves the options up.
    void linksWithoutABrowserAreTold_data()
    {
        // The first column picks the button and the second tells whether a browser is there; the
        // four rows are all their combinations.
        QTest::addColumn<bool>("newsletter");
        QTest::addColumn<bool>("browser");
        QTest::newRow("contact us") << false << true;
        QTest::newRow("contact us, no browser") << false << false;
        QTest::newRow("newsletter") << true << true;
        QTest::newRow("newsletter, no browser") << true << false;
    }
    void linksWithoutABrowserAreTold()
    {
        QFETCH(bool, newsletter);
        QFETCH(bool, browser);
        QList<QUrl> opened;
        // The hook is set before the launch and notes each address in the local list. It is called
        // even when the second argument says there is no browser, which is why one address is
        // expected in all four rows.
        Browser::SetTestHook([&opened](const QUrl& url) { opened << url; }, browser);
        HomeLaunch launch;
        OptionsDialog* dialog = OpenDialog(launch);
        launch.driver.Advance(1000);
        launch.Tap(newsletter ? dialog->NewsletterButton() : dialog->FeedbackButton());
        QVERIFY(opened.isEmpty());  // a grown-up first
        QVERIFY(GrownUp::Pass(*launch.app, launch.driver, [&launch](QGraphicsItem* key) { launch.Tap(key); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(opened.size(), 1);
        // Only the path is compared, so the host and any query of the address are left open.
        QCOMPARE(opened[0].path(), newsletter ? QString("/iPhoneLinks/free_newsletter.php")
                                              : QString("/iPhoneLinks/appFeedback.php"));
        const QList<QGraphicsItem*> dialogs = launch.app->Dialogs().DialogsLayer()->childItems();
        auto* box = qobject_cast<AlertBox*>(dialogs.last()->toGraphicsObject());
        // With a browser the topmost child is the options dialog, so the cast gives null; without
        // one it is the alert. One comparison thus covers both outcomes.
        QCOMPARE(box != nullptr, !browser);
        if (box) {
            QCOMPARE(box->MainText(), OutsideLinkOpener::NO_BROWSER_TEXT);
            launch.driver.Advance(1000);
            launch.Tap(box->Button("ok"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The list must hold exactly the dialog opened at the start, so the alert is gone and
            // the options were neither closed nor built anew. The shade stays because a dialog is
            // still up.
            QCOMPARE(launch.app->Dialogs().DialogsLayer()->childItems(), QList<QGraphicsItem*>{dialog});
            QVERIFY(launch.app->Dialogs().DialogShade()->isVisible());
        }
        Browser::SetTestHook({});
    }

    void okStoresTheOptionsAcrossARestart()
    {
        {
            // As in the switch test, the first run has to be over before the second starts, so
            // that nothing is carried over in memory.
            HomeLaunch launch;
            OptionsDialog* dialog = OpenDialog(launch);
            for (int i = 0; i < 3; ++i)
                launch.Tap(dialog->QuestionsPerGameButton());  // 7 -> 10
            launch.Tap(dialog->CaseOptionsButton());            // Original -> UPPER
            launch.Tap(dialog->PracticeButton());               // Classic -> Smart
            launch.Tap(dialog->OkButton());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(launch.app->Dialogs().DialogsLayer()->childItems().isEmpty());
            QVERIFY(!launch.app->Dialogs().DialogShade()->isVisible());
        }
        HomeLaunch again;
        // All three values differ from the defaults of 7, Original and Classic, so a launch that
        // read nothing from storage would fail each comparison.
        QCOMPARE(QuizApp::GetApp()->DataStore().GetSettings().GetNquestionsPerGame(), 10);
        QCOMPARE(QuizApp::GetApp()->DataStore().GetSettings().GetAnswerTextCase(), int(Settings::CASE_UPPER));
        QCOMPARE(QuizApp::GetApp()->DataStore().GetSettings().GetPractice(), int(Settings::PRACTICE_SMART));
    }
};

// The Q_OBJECT class is declared in this source file, so the code moc generates for it has to be
// included after the class; without it the meta-object would be missing at link time.
PELLORIN_TEST_MAIN(TestOptions)
#include "tst_options.moc"
