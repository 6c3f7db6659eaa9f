/*
 * Tests the row of buttons along the bottom of a screen: which controls a screen gets, where they
 * stand and what a press sets off. Recording screens implement different owner interfaces and log
 * the calls they receive, so a test compares that log with the calls it expects. Panel() puts such
 * a screen in the app and builds the panel on it, and Slots() turns the row into strings. Pages
 * the app wants opened land in m_opened through a hook that init() installs and cleanup() removes.
 * Controls guarded by a grown-up check show their effect only after the test has passed that
 * check.
 */
#include "app/QuizApp.h"
#include "support/TestMain.h"
#include "support/ScreenFixture.h"
#include "support/GrownUp.h"
#include "platform/ArtClip.h"
#include "platform/Browser.h"
#include "furniture/AlertBox.h"
#include "furniture/ControlsPanel.h"
#include "furniture/OutsideLinkOpener.h"
#include "ui/DialogHost.h"
#include "furniture/PanelOwners.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/IMobileView.h"
#include "ui/Settings.h"

namespace {
// A screen that offers every role and writes down what the panel asked of it.
class RecordingScreen : public IMobileView
{
public:
    // The base class is handed the app's Ui, so each test makes its screen after init() has set up
    // the fixture.
    RecordingScreen() : IMobileView(QuizApp::GetApp()->Ui()) {}
    QStringList calls;
    void UpdateLayout() override {}
    void CleanUp() override { calls << "CleanUp"; }
    void OnHelp() override { calls << "OnHelp"; }
};
// The role lies in the second base class: the panel gives Shake a button on this screen and leaves
// that slot empty on a StatsScreen, which lacks IGameControlsOwner.
class GameScreen : public RecordingScreen, public IGameControlsOwner
{
public:
    void onStopGameButtonClicked() override { calls << "stopGame"; }
    void OnShakeButton() override { calls << "shake"; }
};
class StatsScreen : public RecordingScreen, public IWordStatsControlsOwner
{
public:
    void OnResetWordStats() override { calls << "resetWordStats"; }
};
class ListScreen : public RecordingScreen, public IBackButtonOwner, public IAddWordOwner
{
public:
    void OnBackButton() override { calls << "back"; }
    void OnAddWordButton() override { calls << "addWord"; }
};
// Like ListScreen but without IAddWordOwner, so Done works here while an add-word control would
// have no owner. Help needs no extra interface, because OnHelp() belongs to IMobileView itself.
class RecorderScreen : public RecordingScreen, public IBackButtonOwner
{
public:
    void OnBackButton() override { calls << "back"; }
};

// Turns the screen name of a data row into a new screen. A name not listed here, such as "plain",
// gives the bare RecordingScreen with no owner interface, so a misspelt kind shows up as empty
// slots and not as an error. The caller hands the result to Panel(), which makes it the active
// view.
RecordingScreen* MakeScreen(const QString& kind)
{
    if (kind == "game")
        return new GameScreen;
    if (kind == "stats")
        return new StatsScreen;
    if (kind == "list")
        return new ListScreen;
    if (kind == "recorder")
        return new RecorderScreen;
    return new RecordingScreen;
}
}  // namespace

class TestControlsPanel : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Filled by the browser hook and emptied in init(), so a count in one test or data row does
    // not carry over to the next.
    QList<QUrl> m_opened;

    // A screen of that kind placed in the app, with a panel on its bottom edge.
    ControlsPanel* Panel(RecordingScreen* screen, const QStringList& controls)
    {
        // The screen becomes the active view before its panel is built, and the panel is filled by
        // Init() before it is added and placed. As a child of the screen, the panel is destroyed
        // together with it.
        f.app->SetActiveView(screen);
        auto* panel = new ControlsPanel(screen);
        panel->Init(controls);
        screen->AddChild(panel);
        panel->PlaceAtBottom();
        return panel;
    }
    // "label/name" of every slot, "-" for an empty one.
    static QStringList Slots(const ControlsPanel* panel)
    {
        QStringList shown;
        for (int i = 0; i < panel->NumSlots(); ++i) {
            // A slot can exist without a button, so the null check is part of the result: "-"
            // marks a place kept in the row, while a slot that was dropped makes the list shorter.
            const SimpleButtonExtended* b = panel->ControlInSlot(i);
            shown << (b ? b->Text() + "/" + b->Name() : QString("-"));
        }
        return shown;
    }

private slots:
    void init()
    {
        f.SetUp();
        m_opened.clear();
        Browser::SetTestHook([this](const QUrl& url) { m_opened << url; });
    }
    void cleanup()
    {
        // The hook's lambda holds this and writes to m_opened, so it is taken out before the
        // fixture goes down.
        Browser::SetTestHook({});
        f.TearDown();
    }

    void slotMaths_data()
    {
        QTest::addColumn<qreal>("screenWidth");
        QTest::addColumn<qreal>("buttonWidth");
        QTest::addColumn<int>("nSlots");
        QTest::addColumn<QList<qreal>>("centres");
        QTest::newRow("none") << 320.0 << 82.0 << 0 << QList<qreal>{};
        // Half the screen less the 25 px margin and half the button: 160 - 25 - 41 = 94. The slots
        // lie either side of the panel's centre, which is 0.
        QTest::newRow("two at 320") << 320.0 << 82.0 << 2 << QList<qreal>{-94, 94};
        QTest::newRow("three at 320") << 320.0 << 82.0 << 3 << QList<qreal>{-94, 0, 94};
        // The margin stays 25 px on a larger screen while the button is wider: 384 - 25 - 98.4 =
        // 260.6. An odd number of slots puts the middle one at 0.
        QTest::newRow("three at 768") << 768.0 << 196.8 << 3 << QList<qreal>{-260.6, 0, 260.6};
        // The outer centres are at 160 - 25 - 40 = 95, and the 190 between them is split into
        // three steps of 63.33. The second slot is therefore at -95 + 63.33 = -31.67, which is -95
        // / 3.
        QTest::newRow("four, odd step") << 320.0 << 80.0 << 4 << QList<qreal>{-95, -95.0 / 3, 95.0 / 3, 95};
        // Half of 320.9 less the margin is 135.45. With the fraction dropped that is 135, and 135
        // - 41 = 94; with the fraction kept the centre would be 94.45.
        QTest::newRow("width truncated after the margin") << 320.9 << 82.0 << 2 << QList<qreal>{-94, 94};
        // The button's own fraction is kept: 540 - 25 - 138.375 = 376.625.
        QTest::newRow("two at 1080") << 1080.0 << 276.75 << 2 << QList<qreal>{-376.625, 376.625};
    }
    void slotMaths()
    {
        QFETCH(qreal, screenWidth);
        QFETCH(qreal, buttonWidth);
        QFETCH(int, nSlots);
        QFETCH(QList<qreal>, centres);
        const QList<qreal> got = ControlsPanel::SlotCentres(screenWidth, buttonWidth, nSlots);
        QCOMPARE(got.size(), centres.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(qAbs(got[i] - centres[i]) < 1e-9, qPrintable(QString("slot %1: %2").arg(i).arg(got[i])));
    }

    void slotCount_data()
    {
        QTest::addColumn<int>("controls");
        QTest::addColumn<int>("nSlots");
        QTest::newRow("none") << 0 << 0;
        // A lone control still gets a row of two slots. It takes the first, and the second stays
        // empty, which puts the button left of the centre.
        QTest::newRow("one stands left of centre") << 1 << 2;
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("three") << 3 << 3;
    }
    void slotCount()
    {
        QFETCH(int, controls);
        QFETCH(int, nSlots);
        QCOMPARE(ControlsPanel::SlotCount(controls), nSlots);
    }

    void screensGetTheirControls_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<bool>("externalLinks");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("game") << "game" << QStringList{"homeButton", "shakeButton"} << true
                              << QStringList{"Home/home", "Shake/shake"};
        QTest::newRow("word statistics")
            << "stats" << QStringList{"homeButton_auto", "resetWordsStats", "moreAppsButton"} << true
            << QStringList{"Home/home", "Reset Stats/resetWordsStats", "More Apps/moreApps"};
        // With outside links off, More Apps is dropped before the slots are counted, so two slots
        // remain. That differs from a control the screen cannot own, which keeps its place as "-".
        QTest::newRow("word statistics, outside links off")
            << "stats" << QStringList{"homeButton_auto", "resetWordsStats", "moreAppsButton"} << false
            << QStringList{"Home/home", "Reset Stats/resetWordsStats"};
        // Delete Results appears on a plain screen, so unlike Reset Stats it needs no owner
        // interface.
        QTest::newRow("results log")
            << "plain" << QStringList{"homeButton_auto", "resetResultsStats", "moreAppsButton"} << true
            << QStringList{"Home/home", "Delete Results/resetResultsStats", "More Apps/moreApps"};
        QTest::newRow("results log, outside links off")
            << "plain" << QStringList{"homeButton_auto", "resetResultsStats", "moreAppsButton"} << false
            << QStringList{"Home/home", "Delete Results/resetResultsStats"};
        QTest::newRow("list chooser") << "plain" << QStringList{"homeButton_auto", "helpButton"} << true
                                      << QStringList{"Home/home", "?/helpButton"};
        QTest::newRow("custom words list") << "list" << QStringList{"backButton", "addWordButton"} << true
                                           << QStringList{"Done/backButton", "/addWord"};
        QTest::newRow("recorder") << "recorder" << QStringList{"backButton", "helpButton"} << true
                                  << QStringList{"Done/backButton", "?/helpButton"};
        QTest::newRow("list controls on another screen leave two empty slots")
            << "plain" << QStringList{"backButton", "addWordButton"} << true << QStringList{"-", "-"};
        QTest::newRow("game controls elsewhere: Home stays, Shake's slot is empty")
            << "stats" << QStringList{"homeButton", "shakeButton"} << true << QStringList{"Home/home", "-"};
        QTest::newRow("reset stats only on the statistics screen")
            << "game" << QStringList{"homeButton_auto", "resetWordsStats", "moreAppsButton"} << true
            << QStringList{"Home/home", "-", "More Apps/moreApps"};
        QTest::newRow("an unknown name keeps its slot") << "plain" << QStringList{"sparkleButton", "helpButton"} << true
                                                        << QStringList{"-", "?/helpButton"};
        QTest::newRow("one control stands left of centre") << "plain" << QStringList{"helpButton"} << true
                                                           << QStringList{"?/helpButton", "-"};
        // Dropping the only control leaves no slots at all, not the two slots that a single
        // control would get.
        QTest::newRow("only more apps, links off") << "plain" << QStringList{"moreAppsButton"} << false
                                                   << QStringList{};
    }
    void screensGetTheirControls()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, controls);
        QFETCH(bool, externalLinks);
        QFETCH(QStringList, expected);
        // Written before Panel() runs, because the panel reads the list of controls while it is
        // being built.
        QuizApp::GetApp()->DataStore().GetSettings().SetShowExternalLinks(externalLinks);
        ControlsPanel* panel = Panel(MakeScreen(screen), controls);
        QCOMPARE(Slots(panel), expected);
        // Compared in every row, so the field must also agree with the lookup by name on panels
        // that have no add-word button.
        QCOMPARE(panel->m_pAddWordButton, panel->Control("addWord"));
        if (panel->m_pAddWordButton)
            QCOMPARE(panel->m_pAddWordButton->ArtName(), ControlsPanel::ADD_WORD_ART);
        for (int i = 0; i < panel->NumSlots(); ++i) {
            if (SimpleButtonExtended* b = panel->ControlInSlot(i)) {
                QCOMPARE(b->pos(), panel->SlotPositions()[i]);
                QCOMPARE(b->GetScale(), f.app->GetLayout().GetMainScale(false));
            }
        }
        // The second condition leaves out the row whose only control was dropped, since it has no
        // slot 0 to look at.
        if (controls.size() == 1 && !expected.isEmpty())
            QVERIFY(panel->ControlInSlot(0)->x() < 0);
    }

    void pressesReachTheOwner_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("calls");
        // Whether a grown-up is asked first; the owner hears nothing until the check is passed.
        QTest::addColumn<bool>("grownUp");
        QTest::newRow("game Home asks to stop") << "game" << QStringList{"homeButton", "shakeButton"} << "home"
                                                << QStringList{"stopGame"} << false;
        QTest::newRow("game Shake") << "game" << QStringList{"homeButton", "shakeButton"} << "shake"
                                    << QStringList{"shake"} << false;
        // Plain "homeButton" is shown on any screen but only a game owner reacts to it. The
        // "_auto" form is the one that leaves the screen, as homeGoesBackToTheHomeScreen() shows.
        QTest::newRow("Home on another screen does nothing") << "stats" << QStringList{"homeButton"} << "home"
                                                             << QStringList{} << false;
        QTest::newRow("Reset Stats") << "stats" << QStringList{"homeButton_auto", "resetWordsStats"}
                                     << "resetWordsStats" << QStringList{"resetWordStats"} << true;
        QTest::newRow("Done") << "list" << QStringList{"backButton", "addWordButton"} << "backButton"
                              << QStringList{"back"} << false;
        QTest::newRow("add word") << "list" << QStringList{"backButton", "addWordButton"} << "addWord"
                                  << QStringList{"addWord"} << false;
        QTest::newRow("help") << "recorder" << QStringList{"backButton", "helpButton"} << "helpButton"
                              << QStringList{"OnHelp"} << false;
        // The call list stays empty even after the grown-up check is passed: the deletion does not
        // go through the screen that holds the panel.
        QTest::newRow("Delete Results asks the shell") << "plain" << QStringList{"resetResultsStats"}
                                                       << "resetResultsStats" << QStringList{} << true;
    }
    void pressesReachTheOwner()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, controls);
        QFETCH(QString, press);
        QFETCH(QStringList, calls);
        QFETCH(bool, grownUp);
        RecordingScreen* owner = MakeScreen(screen);
        ControlsPanel* panel = Panel(owner, controls);
        SimpleButtonExtended* button = panel->Control(press);
        QVERIFY(button);
        // Press and release are sent separately so the log can be read in between. A single click
        // could not show which of the two reaches the owner.
        QTest::mousePress(f.window->viewport(), Qt::LeftButton, {}, f.ViewPoint(button));
        QCOMPARE(owner->calls, QStringList{});  // on release, not on press
        QTest::mouseRelease(f.window->viewport(), Qt::LeftButton, {}, f.ViewPoint(button));
        // Checked in both directions: a guarded button must bring up the check, and an ordinary
        // one must not.
        QCOMPARE(GrownUp::Shown(*f.app) != nullptr, grownUp);
        if (grownUp) {
            QCOMPARE(owner->calls, QStringList{});
            QVERIFY(GrownUp::Pass(*f.app, f.driver, [this](QGraphicsItem* key) { f.Tap(key); }));
        }
        QCOMPARE(owner->calls, calls);
        QVERIFY(m_opened.isEmpty());
    }

    void homeGoesBackToTheHomeScreen()
    {
        auto* stats = new StatsScreen;
        // A QPointer turns null when its object is destroyed, which lets the last line test for
        // deletion without touching the dead screen.
        QPointer<StatsScreen> alive(stats);
        ControlsPanel* panel = Panel(stats, {"homeButton_auto", "resetWordsStats", "moreAppsButton"});
        f.Tap(panel->Control("home"));
        // The log is read here while the screen still exists; its deletion is only carried out
        // further down.
        QCOMPARE(stats->calls, QStringList{"CleanUp"});
        QVERIFY(f.app->CurrentScreen() != stats);
        QCOMPARE(f.app->CurrentScreen()->parentItem(), f.app->Dialogs().ActiveViewLayer());
        // Objects passed to deleteLater() wait for this event. Sending it by hand makes the
        // deletion happen at a known point in the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);  // the screen and its panel are gone, and nothing ran after
    }

    void moreAppsOpensThePage()
    {
        ControlsPanel* panel = Panel(new StatsScreen, {"homeButton_auto", "resetWordsStats", "moreAppsButton"});
        f.Tap(panel->Control("moreApps"));
        QVERIFY(m_opened.isEmpty());  // a grown-up first
        QVERIFY(GrownUp::Pass(*f.app, f.driver, [this](QGraphicsItem* key) { f.Tap(key); }));
        // Exactly one page: a press that was handled twice would leave two entries here.
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].path(), QString("/iPhoneLinks/moreApps.php"));
    }

    // With no browser to take the page, the parent is told in a box over the screen.
    void moreAppsWithoutABrowserIsTold_data()
    {
        QTest::addColumn<bool>("browser");
        QTest::newRow("a browser") << true;
        QTest::newRow("no browser") << false;
    }
    void moreAppsWithoutABrowserIsTold()
    {
        QFETCH(bool, browser);
        // Replaces the hook from init() with one that also reports whether a browser took the
        // page. The URL is recorded in both rows, so the count below is 1 even when the page could
        // not be shown.
        Browser::SetTestHook([this](const QUrl& url) { m_opened << url; }, browser);
        ControlsPanel* panel = Panel(new StatsScreen, {"homeButton_auto", "resetWordsStats", "moreAppsButton"});
        f.Tap(panel->Control("moreApps"));
        QVERIFY(m_opened.isEmpty());  // a grown-up first
        QVERIFY(GrownUp::Pass(*f.app, f.driver, [this](QGraphicsItem* key) { f.Tap(key); }));
        // Dialogs waiting for deletion are destroyed first, so that the list of children read next
        // does not hold one of them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_opened.size(), 1);
        const QList<QGraphicsItem*> boxes = f.app->Dialogs().DialogsLayer()->childItems();
        // The last child is the topmost one. The cast gives null when the layer is empty or holds
        // something other than an AlertBox on top, and the row with a browser expects that null.
        auto* box = boxes.isEmpty() ? nullptr : qobject_cast<AlertBox*>(boxes.last()->toGraphicsObject());
        QCOMPARE(box != nullptr, !browser);
        QCOMPARE(f.app->Dialogs().DialogShade()->isVisible(), !browser);
        if (box) {
            QCOMPARE(box->MainText(), OutsideLinkOpener::NO_BROWSER_TEXT);
            QCOMPARE(box->Type(), AlertBox::OK);
        }
    }

    void panelSitsOnTheBottomEdge_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("320x480") << QSize(320, 480);
        QTest::newRow("768x1024") << QSize(768, 1024);
        QTest::newRow("1080x1920") << QSize(1080, 1920);
    }
    void panelSitsOnTheBottomEdge()
    {
        QFETCH(QSize, screen);
        // init() has already started the app at the default size, so it is taken down and started
        // again at the size of the row. cleanup() then takes down this second one.
        f.TearDown();
        f.SetUp(screen);
        ControlsPanel* panel = Panel(new StatsScreen, {"homeButton_auto", "resetWordsStats", "moreAppsButton"});
        const QRectF bkg = panel->Background()->sceneBoundingRect().adjusted(2, 2, -2, -2) & QRectF(QPointF(), screen);
        // The edges are measured on the content rectangle, mapped to the scene. The wider bounding
        // rectangle above serves only to show that some of the background lies on the screen.
        const QRectF drawn = panel->Background()->mapRectToScene(panel->Background()->ContentRect());
        QVERIFY2(qAbs(drawn.left()) < 0.5 && qAbs(drawn.right() - screen.width()) < 0.5,
                 qPrintable(QString("background from %1 to %2").arg(drawn.left()).arg(drawn.right())));
        QVERIFY(qAbs(drawn.bottom() - screen.height()) < 0.5);
        QVERIFY(!bkg.isEmpty());
        // The outer buttons stand 25 px from the edges; the buttons stay on the panel.
        const QRectF left = panel->ControlInSlot(0)->mapRectToScene(panel->ControlInSlot(0)->UnscaledBounds());
        const QRectF right = panel->ControlInSlot(2)->mapRectToScene(panel->ControlInSlot(2)->UnscaledBounds());
        QVERIFY2(qAbs(left.left() - 25) < 1.0, qPrintable(QString::number(left.left())));
        QVERIFY2(qAbs(screen.width() - right.right() - 25) < 1.0, qPrintable(QString::number(right.right())));
        QVERIFY(left.top() >= drawn.top() && left.bottom() <= drawn.bottom());
        QVERIFY(left.right() < panel->ControlInSlot(1)->sceneBoundingRect().left());
        // Every button is at least 44 px on the 320 px design screen.
        const qreal design = f.app->GetLayout().GetMainScale(false);
        // Dividing by the main scale turns screen pixels back into design pixels, so one limit of
        // 44 fits all three sizes.
        QVERIFY(left.height() / design >= 44 && left.width() / design >= 44);
    }

    void builtOnce()
    {
        ControlsPanel* panel = Panel(new GameScreen, {"homeButton", "shakeButton"});
        const int children = panel->NumChildren();
        // Other names than the first call on purpose: had the second Init() rebuilt or extended
        // the row, either the child count or the slot texts would differ.
        panel->Init({"homeButton_auto", "resetResultsStats", "moreAppsButton"});
        QCOMPARE(panel->NumChildren(), children);
        QCOMPARE(Slots(panel), (QStringList{"Home/home", "Shake/shake"}));
    }
};

PELLORIN_TEST_MAIN(TestControlsPanel)
#include "tst_controlspanel.moc"
