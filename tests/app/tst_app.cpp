/*
 * Runs the quiz's shell in a 320 x 480 window and checks its layers, dialogs, shade, resizing,
 * screen changes and font fitting. QtTest calls init and cleanup around every test row, so a row
 * starts with a new window and app and inherits nothing from the one before. Animations run on a
 * manual driver: time moves when a test calls Advance, which lets it look just before and just
 * after an animation's end. The expected numbers follow from the 320 x 480 start size.
 */
#include "support/Fixtures.h"
#include "support/TestMain.h"
#include "platform/AnimationDriver.h"
#include "platform/GameWindow.h"
#include "platform/TextNode.h"
#include "ui/IMobileView.h"
#include "app/QuizApp.h"
#include "ui/TextFieldUtils.h"

using Fixtures::Box;

namespace {
// A screen that counts its layout passes.
class CountingScreen : public IMobileView
{
public:
    // Takes its services from the running app, so a CountingScreen can be made only while a
    // QuizApp exists.
    CountingScreen() : IMobileView(QuizApp::GetApp()->Ui()) {}
    int layouts = 0;
    void UpdateLayout() override { ++layouts; }
};
}

class TestApp : public QObject
{
    Q_OBJECT
    std::unique_ptr<GameWindow> m_window;
    // Owned by hand: made in init and deleted in cleanup, while the window it is attached to still
    // exists.
    QuizApp* m_app = nullptr;
    ManualAnimationDriver m_driver;

private slots:
    void init()
    {
        m_window = std::make_unique<GameWindow>();
        m_window->resize(320, 480);
        m_app = new QuizApp();
        m_app->AttachToWindow(m_window.get());
        // Gives the size directly instead of waiting for a resize event, so the layout is known
        // before the test body runs.
        m_app->OnResize(QSize(320, 480));
        m_driver.Install();
    }
    void cleanup()
    {
        m_driver.Uninstall();
        delete m_app;
        m_window.reset();
    }

    void layersInOrderAndFirstScreenPlaced()
    {
        // Qt lists child items in stacking order, the lowest first. The shade therefore lies over
        // the screen but under the dialogs.
        const QList<QGraphicsItem*> layers = m_app->childItems();
        QCOMPARE(layers.size(), 3);
        QCOMPARE(layers[0], m_app->Dialogs().ActiveViewLayer());
        QCOMPARE(layers[1], static_cast<QGraphicsItem*>(m_app->Dialogs().DialogShade()));
        QCOMPARE(layers[2], m_app->Dialogs().DialogsLayer());
        QVERIFY(m_app->CurrentScreen());
        QCOMPARE(m_app->CurrentScreen()->parentItem(), m_app->Dialogs().ActiveViewLayer());
        QVERIFY(!m_app->Dialogs().DialogShade()->isVisible());
    }

    void showDialogScalesAndDropsIn_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<double>("widthRatio");
        // On the 320 wide screen the two ratios make the dialog 256 and 288 wide.
        QTest::newRow("ShowDialog") << false << 0.8;
        QTest::newRow("ShowDialog_2") << true << 0.9;
    }
    void showDialogScalesAndDropsIn()
    {
        QFETCH(bool, second);
        QFETCH(double, widthRatio);
        Node* dialog = Box(100, 60);
        m_app->GetLayout().AdjustToScaleRelativeToScreenWidth(dialog, 0.7);  // replaced by the shell
        dialog->setPos(160, 240);
        if (second)
            m_app->Dialogs().ShowDialog_2(dialog, 7);
        else
            m_app->Dialogs().ShowDialog(dialog);
        // Had the 0.7 set above survived, the width would be 224.
        QCOMPARE(dialog->DisplayedWidth(), widthRatio * 320);
        QCOMPARE(dialog->y(), second ? -240.0 : -120.0);  // starts above the top edge
        QCOMPARE(dialog->parentItem(), m_app->Dialogs().DialogsLayer());
        QVERIFY(m_app->Dialogs().DialogShade()->isVisible());
        // ShowDialog ends at mid-screen. For ShowDialog_2 an even scale of 2.88 makes the 60 high
        // box 172.8 high, so its centre comes to rest at 86.4 + 60 = 146.4.
        const double target = second ? dialog->DisplayedHeight() / 2 + 480.0 / 8 : 240.0;
        // Stops 1 ms short of 500 or 800 ms, where the dialog must still be moving; the 2 ms added
        // below carry it past the end.
        m_driver.Advance(second ? 499 : 799);
        QVERIFY(dialog->y() != target);
        m_driver.Advance(2);
        QCOMPARE(dialog->y(), target);
    }

    void shadeFollowsShowDialogArgumentAndResize()
    {
        // Raised first, so that the next check shows the false argument taking the shade down and
        // not merely leaving it down.
        m_app->Dialogs().ShowDialogShade(true);
        Node* dialog = Box(100, 60);
        m_app->Dialogs().ShowDialog(dialog, false);
        QVERIFY(!m_app->Dialogs().DialogShade()->isVisible());

        Node* box = Box(100, 60);
        m_app->Dialogs().ShowDialog(box);
        QVERIFY(m_app->Dialogs().DialogShade()->isVisible());
        m_app->OnResize(QSize(400, 700));
        QVERIFY(m_app->Dialogs().DialogShade()->isVisible());         // a resize keeps the shade...
        QCOMPARE(box->parentItem(), m_app->Dialogs().DialogsLayer());  // ...and the dialog
        QCOMPARE(m_app->Dialogs().DialogShade()->ContentRect(), QRectF(0, 0, 400, 700));

        m_app->Dialogs().RemoveDialog(box);
        // The box is still read here, so removing it must detach it without destroying it on the
        // spot.
        QVERIFY(box->parentItem() == nullptr);
    }

    // Steps on dialogs "a", "b" (the dialogs layer) and "p" (a pop-up on the
    // root), each followed by whether the shade is up: "show a", "remove a",
    // "pop p", "close p", "resize".
    void shadeStaysWhileADialogIsUp_data()
    {
        // The shade string holds one digit for each step, 1 for up, and must be as long as the
        // list of steps.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("shade");
        QTest::newRow("one dialog") << QStringList{"show a", "remove a"} << "10";
        QTest::newRow("the first goes, the second stays")
            << QStringList{"show a", "show b", "remove a", "remove b"} << "1110";
        QTest::newRow("the top one goes first") << QStringList{"show a", "show b", "remove b", "remove a"} << "1110";
        // Removing "b", which was never shown, must not take the shade from under "a".
        QTest::newRow("a dialog never shown changes nothing")
            << QStringList{"remove b", "show a", "remove b", "remove a", "remove b"} << "01100";
        // The second removal of "a" must not count against "b". A bare counter of shows and
        // removals would reach zero here and drop the shade too early.
        QTest::newRow("removed twice") << QStringList{"show a", "show b", "remove a", "remove a"} << "1111";
        QTest::newRow("a pop-up keeps it under it") << QStringList{"pop p", "show a", "remove a", "close p"} << "1110";
        QTest::newRow("a pop-up closed with a box up") << QStringList{"show a", "close p", "pop p", "close p", "remove a"}
                                                        << "11110";
        QTest::newRow("a resize keeps it") << QStringList{"show a", "show b", "resize", "remove a", "remove b"} << "11110";
        QTest::newRow("a resize with no box up leaves it down") << QStringList{"show a", "remove a", "resize"} << "100";
    }
    void shadeStaysWhileADialogIsUp()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shade);
        // Guarded pointers, because a removed dialog may be destroyed later and must then read as
        // null.
        QMap<QString, QPointer<Node>> dialogs;
        for (const char* name : {"a", "b", "p"})
            dialogs[name] = Box(100, 60);
        for (int i = 0; i < steps.size(); ++i) {
            const QStringList step = steps[i].split(' ');
            // "resize" has no second word and so no dialog.
            Node* dialog = step.size() > 1 ? dialogs[step[1]].data() : nullptr;
            if (step[0] == "show") {
                dialog->setPos(160, 240);
                m_app->Dialogs().ShowDialog(dialog);
            } else if (step[0] == "remove") {
                m_app->Dialogs().RemoveDialog(dialog);
            } else if (step[0] == "pop") {
                // A pop-up sits on the root and not in the dialogs layer, so the shade has to be
                // raised separately.
                m_app->AddChild(dialog);
                m_app->Dialogs().ShowDialogShade(true);
            } else if (step[0] == "close") {
                m_app->Dialogs().ClosePopUpDialog(dialog);
            } else {
                m_app->OnResize(QSize(400, 700));
            }
            QVERIFY2(m_app->Dialogs().DialogShade()->isVisible() == (shade[i] == '1'), qPrintable(steps[i]));
        }
        // Runs the pending deletions now. What is then left without a parent belongs to the test,
        // and a dialog that still has a parent goes with the app.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<Node>& dialog : std::as_const(dialogs))
            if (dialog && !dialog->parentItem())
                delete dialog.data();  // never shown
    }

    // A box up over a resize stays where it was as a share of the screen
    // (a centred box is centred again) and keeps its share of the width.
    void resizeCentresTheBoxAgain_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("popUp");
        QTest::newRow("taller") << QSize(400, 700) << false;
        QTest::newRow("a pop-up, taller") << QSize(400, 700) << true;
        QTest::newRow("wider and shorter") << QSize(768, 1024) << false;
        QTest::newRow("landscape") << QSize(1000, 600) << false;
    }
    void resizeCentresTheBoxAgain()
    {
        QFETCH(QSize, window);
        QFETCH(bool, popUp);
        Node* box = Box(100, 60);
        if (popUp) {
            // ShowPopUp is given a box already scaled and placed, whereas ShowCentred is handed
            // the bare box. Both must end at the same spot.
            m_app->GetLayout().AdjustDialogBoxScale(box, 0.8);
            box->setPos(m_app->GetLayout().center());
            m_app->Dialogs().ShowPopUp(box);
        } else {
            m_app->Dialogs().ShowCentred(box);
        }
        // Long enough to outlast the 800 ms drop.
        m_driver.Advance(1000);
        QCOMPARE(box->pos(), QPointF(160, 240));
        m_app->OnResize(window);
        const Layout& layout = m_app->GetLayout();
        QCOMPARE(box->pos(), layout.center());
        QVERIFY(m_app->Dialogs().DialogShade()->isVisible());
        QVERIFY(box->DisplayedWidth() <= 0.8 * layout.size().width() + 1e-6);
        QVERIFY(box->DisplayedHeight() <= layout.size().height());
        // The lower bound is the old width of 256 times the smaller growth of the two sides. For
        // 400 x 700 that is 256 * 1.25 = 320, which equals the upper bound of 0.8 * 400; for 768 x
        // 1024 it is about 546 against 614.4, which leaves room for a limit by height.
        QVERIFY(box->DisplayedWidth() >= 0.8 * 320 * std::min(layout.size().width() / 320, layout.size().height() / 480) - 1e-6);
    }

    void resizeRules_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSizeF>("layout");
        QTest::addColumn<int>("layouts");
        QTest::newRow("portrait") << QSize(400, 700) << QSizeF(400, 700) << 1;
        // A square window keeps the old layout, and the screen gets no layout pass.
        QTest::newRow("square ignored") << QSize(600, 600) << QSizeF(320, 480) << 0;
        QTest::newRow("landscape swapped") << QSize(1024, 768) << QSizeF(768, 1024) << 1;
    }
    void resizeRules()
    {
        QFETCH(QSize, window);
        QFETCH(QSizeF, layout);
        QFETCH(int, layouts);
        auto* screen = new CountingScreen;
        m_app->SetActiveView(screen);
        m_app->OnResize(window);
        QCOMPARE(m_app->GetLayout().size(), layout);
        // The count of 0 in the square row also requires that SetActiveView makes no layout pass
        // itself.
        QCOMPARE(screen->layouts, layouts);
        QCOMPARE(m_window->LogicalSize(), layout);
    }

    void setActiveViewReplacesScreen()
    {
        auto* first = new CountingScreen;
        m_app->SetActiveView(first);
        auto* second = new CountingScreen;
        m_app->SetActiveView(second);
        QCOMPARE(m_app->Dialogs().ActiveViewLayer()->NumChildren(), 1);
        QCOMPARE(m_app->CurrentScreen(), second);
        // With false the earlier screen stays, so the layer holds two.
        m_app->SetActiveView(new CountingScreen, false);
        QCOMPARE(m_app->Dialogs().ActiveViewLayer()->NumChildren(), 2);
    }

    void placeElement()
    {
        std::unique_ptr<ShapeNode> node(Box(100, 50));
        Layout::PlaceElement(node.get(), QSizeF(300, 400), QPointF(150, 200), 0.1);
        // min(400 * 0.9 / 50, 300 * 0.9 / 100) = 2.7
        QCOMPARE(node->GetScaleX(), 2.7);
        QCOMPARE(node->GetScaleY(), 2.7);
        // The node moves up by 20, which is half of the 10 % share of the height 400.
        QCOMPARE(node->pos(), QPointF(150, 180));
    }

    void autoAdjustFontSize()
    {
        TextNode field;
        field.SetFieldSize(300, 60);
        field.SetText(QStringLiteral("the"));
        QCOMPARE(TextFieldUtils::AutoAdjustFontSize(&field, 20, 8), 20);  // fits at the maximum
        QCOMPARE(int(field.GetTextFormat().size), 20);

        field.SetText(QStringLiteral("a much longer line of words than fits"));
        QCOMPARE(TextFieldUtils::AutoAdjustFontSize(&field, 40, 30), -1);  // needs less than the minimum
        // One below the minimum of 30, as AutoAdjustRules sets the floor.
        QCOMPARE(int(field.GetTextFormat().size), 29);                     // left at the size that failed

        // Find a width at which the text fits at 15 exactly, then ask for steps of 2.
        field.SetText(QStringLiteral("together"));
        // The width is searched for because letter widths depend on the font in use. The height of
        // 200 is generous, so that the width decides.
        int width = 40;
        for (; width < 400; ++width) {
            field.SetFieldSize(width, 200);
            if (TextFieldUtils::AutoAdjustFontSize(&field, 40, 4) == 15)
                break;
        }
        QVERIFY(width < 400);
        // 15 is no multiple of 2, so the result drops to 14.
        QCOMPARE(TextFieldUtils::AutoAdjustFontSize(&field, 40, 4, 2), 14);
        const QRectF measured = TextFieldUtils::GetTrueTextFieldDimensions(&field);
        QVERIFY(measured.width() <= 0.9 * width);
    }
};

PELLORIN_TEST_MAIN(TestApp)
#include "tst_app.moc"
