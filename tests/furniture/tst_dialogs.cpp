/*
 * Tests the art button and the two kinds of dialog built with it, the message box and the help
 * box. Buttons are checked for the name they report, their press and pulse scaling, label
 * placement and redrawing. Dialogs are checked for what they answer, for their layer and shade,
 * and for the way they are closed. Each test starts with a fresh PlainScreen as active view, which
 * owns most of the boxes shown. Watch() records what a listener sees at the moment of the answer,
 * because the box and its shade are gone right after. Animation is driven by the fixture's clock,
 * so scales can be compared with computed values.
 */
#include "app/QuizApp.h"
#include "support/TestMain.h"
#include "support/ScreenFixture.h"
#include "platform/ArtClip.h"
#include "platform/TextNode.h"
#include "furniture/AlertBox.h"
#include "furniture/HelpDialog.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/IMobileView.h"
#include <QAudioDevice>
#include "furniture/MicrophoneCheck.h"
#include "platform/audio/AudioModule.h"
#include <QMediaDevices>

namespace {
class PlainScreen : public IMobileView
{
public:
    PlainScreen() : IMobileView(QuizApp::GetApp()->Ui()) {}
    void UpdateLayout() override {}
};

// Where the box and the shade were while a listener ran.
struct Sighting
{
    // The defaults describe a listener that did not run, so a missing answer fails the checks on
    // the count, the layer and the shade alike.
    int calls = 0;
    QString type;
    // The name of the pressed button, such as "YES" or "ok". It is what tells YES from NO, which
    // share one event type.
    QString message;
    bool boxInDialogsLayer = false;
    bool shadeVisible = false;
};
}  // namespace

class TestDialogs : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Made anew in init() and handed to the app as the active view. Boxes take it as their owner,
    // which is what DismissOwnedBy() goes by.
    PlainScreen* m_screen = nullptr;

    // Lets the fixture settle before returning, so a test can take a button's position from the
    // box at once.
    AlertBox* ShowBox(const QString& type, const QString& text, bool longMessage = false)
    {
        AlertBox* box = AlertBox::ShowCentred(m_screen, type, text, longMessage);
        f.Settle();
        return box;
    }
    // Takes any DialogBox, so the help box is watched the same way as a message box. The caller
    // owns the returned Sighting, and the lambda writes through the bare pointer, so it has to be
    // kept for as long as the box can still answer.
    Sighting* Watch(DialogBox* box)
    {
        auto* seen = new Sighting;
        connect(box, &DialogBox::Answered, this, [this, box, seen](const CustomEvent& event) {
            ++seen->calls;
            seen->type = event.type();
            seen->message = event.m_customMessage;
            // Read inside the listener, since the box leaves the layer and the shade may be hidden
            // as soon as the listeners have run.
            seen->boxInDialogsLayer = box->parentItem() == f.app->Dialogs().DialogsLayer();
            seen->shadeVisible = f.app->Dialogs().DialogShade()->isVisible();
        });
        return seen;
    }

private slots:
    void init()
    {
        f.SetUp();
        m_screen = new PlainScreen;
        f.app->SetActiveView(m_screen);
    }
    void cleanup() { f.TearDown(); }

    // --- the button ---

    void buttonNameDefaultsToLabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("messageName");
        QTest::addColumn<QString>("reported");
        QTest::newRow("empty name reports the label") << "Shake" << "" << "Shake";
        QTest::newRow("given name wins") << "Home" << "home" << "home";
        QTest::newRow("picture button") << "" << "addWord" << "addWord";
    }
    void buttonNameDefaultsToLabel()
    {
        QFETCH(QString, label);
        QFETCH(QString, messageName);
        QFETCH(QString, reported);
        auto* button = new SimpleButtonExtended("BasicButton_art", label, messageName);
        button->setPos(160, 240);
        m_screen->AddChild(button);
        QStringList names;
        // Collecting names in a list also checks the count: two signals from one tap would make
        // the comparison fail.
        connect(button, &SimpleButtonExtended::ButtonReleased, this,
                [&names](SimpleButtonExtended* b) { names << b->Name(); });
        f.Tap(button);
        QCOMPARE(names, QStringList{reported});
        if (!label.isEmpty())
            QCOMPARE(button->LabelField(ArtButton::State::Up)->GetText(), label);
    }

    void pressedButtonGrowsByItsPressScale_data()
    {
        QTest::addColumn<qreal>("pressScale");
        // Zero is this test's mark for "no press scale given". The button is then made with the
        // shorter constructor call and must grow by its own default, 1.05.
        QTest::newRow("default") << 0.0;
        QTest::newRow("sort buttons shrink") << 0.95;
    }
    void pressedButtonGrowsByItsPressScale()
    {
        QFETCH(qreal, pressScale);
        auto* button = pressScale > 0 ? new SimpleButtonExtended("BasicButton_art", "Go", "", pressScale)
                                      : new SimpleButtonExtended("BasicButton_art", "Go");
        const qreal expected = pressScale > 0 ? pressScale : 1.05;
        QCOMPARE(button->DownScale(), expected);
        button->setPos(160, 240);
        m_screen->AddChild(button);
        QTest::mousePress(f.window->viewport(), Qt::LeftButton, {}, f.ViewPoint(button));
        QCOMPARE(button->CurrentState(), ArtButton::State::Down);
        // The press scale sits on the picture of the down state and not on the button. The over
        // picture therefore stays at 1.0 while the button is held.
        QCOMPARE(button->DownState()->GetScale(), expected);
        QCOMPARE(button->OverState()->GetScale(), 1.0);
        QCOMPARE(button->LabelField(ArtButton::State::Down)->GetText(), QString("Go"));
        QTest::mouseRelease(f.window->viewport(), Qt::LeftButton, {}, f.ViewPoint(button));
        // The pointer still rests on the button after the release, so the test asks only that the
        // state is no longer Down.
        QVERIFY(button->CurrentState() != ArtButton::State::Down);
    }

    void labelSitsInTheMiddleOfItsField_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("one line") << "Home";
        QTest::newRow("two lines") << "Delete Results";
    }
    // Compares the gap above the text with the gap below it inside the art's "m_text" field. The
    // gutter is added to the node's y because the text starts that far below the node's top edge.
    // With two lines the gaps shrink but must still match within a pixel.
    void labelSitsInTheMiddleOfItsField()
    {
        QFETCH(QString, label);
        SimpleButtonExtended button("BasicButton_art", label);
        TextNode* text = button.LabelField(ArtButton::State::Up);
        auto* clip = qobject_cast<ArtClip*>(button.UpState());
        const QRectF field = clip->FieldRect("m_text");
        const qreal top = text->y() + TextNode::GUTTER;
        const qreal bottom = top + text->TextHeight();
        QVERIFY2(bottom <= field.bottom() + 0.01, "the label is cut off");
        QVERIFY(qAbs((top - field.top()) - (field.bottom() - bottom)) < 1.0);
    }

    void secondLook()
    {
        SimpleButtonExtended button("BasicButton_art", "");
        button.ShowVisualState(2);  // no second art: nothing happens
        QCOMPARE(button.ArtName(), QString("BasicButton_art"));
        button.SetVisual2("AddWord_button_art");
        // Goes to the second look, back, and to the second again, then asks for 7. A number that
        // names no look falls back to the first one.
        for (auto [n, art] : {std::pair{2, "AddWord_button_art"}, {1, "BasicButton_art"}, {2, "AddWord_button_art"},
                              {7, "BasicButton_art"}}) {
            button.ShowVisualState(n);
            QCOMPARE(button.ArtName(), QString(art));
            // The button's own record and the picture in its up state are checked separately, so a
            // name that changes without the picture is noticed. UpState() is fetched anew in each
            // round, as the clip may have been replaced.
            QCOMPARE(qobject_cast<ArtClip*>(button.UpState())->ArtName(), QString(art));
        }
    }

    void setScaleKeepsOrSetsBothAxes()
    {
        SimpleButtonExtended button("BasicButton_art", "Go");
        button.SetScaleXY(1.5, 2.5);
        // -1 means "leave the scale as it is", so the unequal axes 1.5 and 2.5 survive. A positive
        // value overwrites both.
        button.SetScale(-1);
        QCOMPARE(button.GetScaleX(), 1.5);
        QCOMPARE(button.GetScaleY(), 2.5);
        button.SetScale(2);
        QCOMPARE(button.GetScaleX(), 2.0);
        QCOMPARE(button.GetScaleY(), 2.0);
        QVERIFY(!button.IsPulsing());
    }

    // Follows three full cycles of an endless pulse in steps of 10 ms and compares each new scale
    // with a separately computed curve, then stops the pulse halfway through a breath. The second
    // argument of SetScale(), 0.5, is the time in seconds from one turn to the next, and the peak
    // is a tenth above the base: 2 becomes 2.2.
    void pulseBreathesForEverWithQuadraticEasing()
    {
        auto* button = new SimpleButtonExtended("AddWord_button_art", "", "addWord");
        m_screen->AddChild(button);
        button->SetScale(2, 0.5);
        QVERIFY(button->IsPulsing());
        QCOMPARE(button->GetScale(), 2.0);
        // Quadratic in-out around the turns at 2.2 (every 500 ms) and 2.0
        // (every 1000 ms). A new scale is taken only once the button's larger
        // side has moved by two pixels (or at a turn), and then it is the
        // curve's value at that moment.
        const qreal side = qMax(button->sceneBoundingRect().width(), button->sceneBoundingRect().height()) / 2;
        // Gives the ideal scale at a time since the start. The phase runs from 0 to 1 in the first
        // 500 ms and back in the next 500. At 125 ms it is 0.25, eased 2 * 0.25 * 0.25 = 0.125, so
        // the scale is 2.025; at 250 ms it is 2.1, and again at 750 ms on the way down.
        auto curve = [](qint64 ms) {
            const qreal t = qreal(ms % 1000) / 500;
            const qreal u = t <= 1 ? t : 2 - t;
            const qreal eased = u < 0.5 ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
            return 2 + 0.2 * eased;
        };
        const qint64 start = f.driver.Now();
        int taken = 0, ticks = 0;
        qreal shown = button->GetScale();
        for (int cycle = 0; cycle < 3; ++cycle) {
            for (int tick = 1; tick <= 100; ++tick, ++ticks) {
                f.driver.Advance(10);  // one animation step each
                const qreal now = button->GetScale();
                const qreal expected = curve(f.driver.Now() - start);
                QCOMPARE(button->GetScaleY(), button->GetScaleX());
                // An unchanged scale is right only while the curve has not moved far. The
                // difference in scale times the button's size at scale 1 gives that distance in
                // pixels.
                if (now == shown && qAbs(expected - shown) > 1e-9) {
                    // Waiting: what it would show now is within two pixels.
                    QVERIFY(qAbs(expected - shown) * side < 2 + 1e-6);
                    continue;
                }
                ++taken;
                QVERIFY2(qAbs(now - expected) < 1e-6, qPrintable(QStringLiteral("%1 at %2 ms, %3 expected")
                                                                     .arg(now).arg(f.driver.Now() - start).arg(expected)));
                shown = now;
                if (tick == 50)
                    QVERIFY(qAbs(now - 2.2) < 1e-6);
                if (tick == 100)
                    QVERIFY(qAbs(now - 2.0) < 1e-6);
            }
        }
        QVERIFY(button->IsPulsing());
        // Three cycles have six turns, so more than six new scales means some were also taken
        // between turns. Fewer than all 300 steps means some steps were skipped.
        QVERIFY2(taken > 6 && taken < ticks, qPrintable(QStringLiteral("%1 of %2").arg(taken).arg(ticks)));
        // -1 keeps the scale it has now (mid-pulse) and stops.
        f.driver.Advance(250);
        const qreal now = button->GetScale();
        button->SetScale(-1);
        f.driver.Advance(300);
        QCOMPARE(button->GetScale(), now);
        QVERIFY(!button->IsPulsing());
    }

    void pulseOfSomeBreathsRestsAndResumes_data()
    {
        QTest::addColumn<int>("breaths");
        QTest::newRow("one breath") << 1;
        QTest::newRow("three breaths") << 3;
    }
    // A pulse with a number of breaths ends by itself at the base scale. Each breath lasts 1000 ms
    // with its peak in the middle, so three breaths reach their last peak, 1.5 * 1.1 = 1.65, at
    // 2500 ms and end at 3000 ms.
    void pulseOfSomeBreathsRestsAndResumes()
    {
        QFETCH(int, breaths);
        auto* button = new SimpleButtonExtended("AddWord_button_art", "", "addWord");
        m_screen->AddChild(button);
        button->ResumePulse(2);  // never pulsed: nothing to resume
        QVERIFY(!button->IsPulsing());
        button->SetScale(1.5, 0.5, breaths);
        f.driver.Advance(1000 * breaths - 500);
        QVERIFY(button->IsPulsing());
        QVERIFY(qAbs(button->GetScale() - 1.65) < 1e-6);  // at full size in its last breath
        f.driver.Advance(500);
        QVERIFY(!button->IsPulsing());
        QCOMPARE(button->GetScale(), 1.5);
        // Paints one frame at rest, after which the clip must no longer hold the picture it scaled
        // during the pulse.
        f.window->viewport()->grab();
        QVERIFY(!qobject_cast<ArtClip*>(button->UpState())->IsPictureHeld());  // sharp at rest
        f.driver.Advance(3000);
        QCOMPARE(button->GetScale(), 1.5);
        // It breathes again from its base as it did, the given number of times.
        button->ResumePulse(1);
        QVERIFY(button->IsPulsing());
        f.driver.Advance(500);
        QVERIFY(qAbs(button->GetScale() - 1.65) < 1e-6);
        // Had this call been taken up, the button would still be pulsing 500 ms later. It comes to
        // rest instead, as the single breath asked for before runs out.
        button->ResumePulse(5);  // while it pulses: nothing changes
        f.driver.Advance(500);
        QVERIFY(!button->IsPulsing());
        QCOMPARE(button->GetScale(), 1.5);
    }

    // Compares how often art is rendered with and without a pulse. While it pulses, the button is
    // painted from one held picture, so 30 painted frames over 480 ms add no rendering. A button
    // scaled by hand has no held picture and must be rendered again as its size changes.
    void pulseDrawsItsPictureScaled()
    {
        auto* pulsing = new SimpleButtonExtended("AddWord_button_art", "", "addWord");
        pulsing->setPos(160, 240);
        m_screen->AddChild(pulsing);
        pulsing->SetScale(1.5, 0.5);
        f.window->viewport()->grab();
        // Read after a first grab, so the rendering needed to show the button at all is not
        // counted.
        const int before = ArtClip::RenderCount();
        for (int frame = 0; frame < 30; ++frame) {
            f.driver.Advance(16);
            f.window->viewport()->grab();
        }
        QCOMPARE(ArtClip::RenderCount(), before);

        // The same frames without the pulse's held picture draw anew.
        pulsing->StopPulse();
        auto* plain = new SimpleButtonExtended("BasicButton_art", "Go");
        plain->setPos(160, 100);
        m_screen->AddChild(plain);
        f.window->viewport()->grab();
        // The count is shared by all clips, so a new starting value is taken once the second
        // button has been painted for the first time.
        const int plainBefore = ArtClip::RenderCount();
        for (int frame = 0; frame < 10; ++frame) {
            plain->SetScale(1.5 + 0.01 * (frame + 1));
            f.window->viewport()->grab();
        }
        QVERIFY(ArtClip::RenderCount() >= plainBefore + 5);
    }

    // --- the message box ---

    void boxReportsItsButton_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("eventType");
        QTest::newRow("OK, in lower case") << "OK" << "ok" << CustomEvent::ALERT_BOX_OK_SELECTED;
        QTest::newRow("YES, in capitals") << "YESNO" << "YES" << CustomEvent::ALERT_BOX_YESNO_SELECTED;
        QTest::newRow("NO, in capitals") << "YESNO" << "NO" << CustomEvent::ALERT_BOX_YESNO_SELECTED;
    }
    void boxReportsItsButton()
    {
        QFETCH(QString, type);
        QFETCH(QString, press);
        QFETCH(QString, eventType);
        AlertBox* box = ShowBox(type, "Are you sure you want to delete quiz results?");
        QPointer<AlertBox> alive(box);
        std::unique_ptr<Sighting> seen(Watch(box));
        QStringList typed;
        // Listens for one event type, unlike Watch(), which hears each answer. Together with the
        // cancel listener below, which must stay silent, it shows that the answer goes out under
        // its own type and no other.
        box->AddEventListener(eventType, this, [&typed](const CustomEvent& e) { typed << e.m_customMessage; });
        box->AddEventListener(CustomEvent::ALERT_BOX_CANCEL_SELECTED, this,
                              [&typed](const CustomEvent&) { typed << "wrong type"; });

        SimpleButtonExtended* button = box->Button(press);
        QVERIFY(button);
        f.Tap(button);
        QCOMPARE(seen->calls, 1);
        QCOMPARE(seen->type, eventType);
        QCOMPARE(seen->message, press);
        QCOMPARE(typed, QStringList{press});
        // The listener ran while the box was up over its shade; both go after.
        QVERIFY(seen->boxInDialogsLayer);
        QVERIFY(seen->shadeVisible);
        QVERIFY(!f.app->Dialogs().DialogShade()->isVisible());
        // Whether the box has been deleted by now is left open; what matters is that it is out of
        // the layer. The forced deletion after this settles the rest.
        QVERIFY(!alive || alive->parentItem() != f.app->Dialogs().DialogsLayer());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
    }

    void yesStandsRightOfCentreAndNoLeft()
    {
        AlertBox* yesNo = ShowBox(AlertBox::YESNO, "Quit the game?");
        QCOMPARE(yesNo->Button("YES")->pos(), QPointF(70, 45));
        QCOMPARE(yesNo->Button("NO")->pos(), QPointF(-70, 45));
        QCOMPARE(yesNo->Button("YES")->Text(), QString("YES"));
        QCOMPARE(yesNo->Button("NO")->Text(), QString("NO"));
        QVERIFY(!yesNo->Button("ok"));
        // The name is "ok" in lower case while the label reads "OK", so a lookup has to use the
        // name. A single button stands at x 0, and a pair at 70 to either side.
        AlertBox ok(m_screen, AlertBox::OK, "Hi");
        QCOMPARE(ok.Button("ok")->pos(), QPointF(0, 45));
        QCOMPARE(ok.Button("ok")->Text(), QString("OK"));
        // A type that is neither OK nor YESNO gives a box without buttons.
        AlertBox none(m_screen, "OTHER", "Hi");
        QVERIFY(!none.Button("ok") && !none.Button("YES") && !none.Button("NO"));
    }

    void boxAnswersOnce()
    {
        AlertBox* box = ShowBox(AlertBox::YESNO, "Quit the game?");
        std::unique_ptr<Sighting> seen(Watch(box));
        SimpleButtonExtended* yes = box->Button("YES");
        SimpleButtonExtended* no = box->Button("NO");
        // Both points are taken before the first click, because the answer removes the box and its
        // buttons would no longer map to the places the user saw.
        const QPoint yesAt = f.ViewPoint(yes);
        const QPoint noAt = f.ViewPoint(no);
        QTest::mouseClick(f.window->viewport(), Qt::LeftButton, {}, yesAt);
        QTest::mouseClick(f.window->viewport(), Qt::LeftButton, {}, noAt);  // in the same frame
        QCOMPARE(seen->calls, 1);
        QCOMPARE(seen->message, QString("YES"));
    }

    // When a screen is left, its boxes have to go without an answer, since their listeners may act
    // on that screen. Boxes of other screens stay, and the shade stays until the last box is gone.
    void boxesOfALeftScreenGoWithoutAnAnswer()
    {
        AlertBox* mine = ShowBox(AlertBox::YESNO, "Quit the game?");
        auto* other = new PlainScreen;
        AlertBox* theirs = AlertBox::ShowCentred(other, AlertBox::OK, "Hello");
        std::unique_ptr<Sighting> seen(Watch(mine));
        const QPoint yes = f.ViewPoint(mine->Button("YES"));
        DialogBox::DismissOwnedBy(m_screen);
        QVERIFY(mine->parentItem() != f.app->Dialogs().DialogsLayer());
        QCOMPARE(theirs->parentItem(), f.app->Dialogs().DialogsLayer());
        QVERIFY(f.app->Dialogs().DialogShade()->isVisible());  // still under the box that stays
        // Clicks where YES used to be. The box has been dismissed, so its listener must hear
        // nothing.
        QTest::mouseClick(f.window->viewport(), Qt::LeftButton, {}, yes);
        QCOMPARE(seen->calls, 0);
        DialogBox::DismissOwnedBy(other);
        QVERIFY(!f.app->Dialogs().DialogShade()->isVisible());
        // This screen was not made the active view, so the test deletes it itself, after its box
        // has been dismissed.
        delete other;
    }

    void screenBeneathTheBoxTakesNoPresses()
    {
        auto* under = new SimpleButtonExtended("BasicButton_art", "Home", "home");
        under->setPos(160, 240);
        m_screen->AddChild(under);
        QSignalSpy pressed(under, &SimpleButtonExtended::ButtonReleased);
        AlertBox* box = ShowBox(AlertBox::OK, "Hello");
        // A press beside the box's buttons, on the card and on the shade.
        f.Tap(box, QPointF(0, -80));
        // Near the bottom left corner of the 320 by 480 screen, clear of the box's buttons.
        // Neither press may reach the button beneath or close the box.
        QTest::mouseClick(f.window->viewport(), Qt::LeftButton, {}, f.window->mapFromScene(QPointF(10, 470)));
        QCOMPARE(pressed.count(), 0);
        QVERIFY(box->parentItem() == f.app->Dialogs().DialogsLayer());
        f.Tap(box->Button("ok"));
        // The same button takes the press once the box is gone. Without this the zero count above
        // could just mean that the button did not work.
        f.Tap(under);
        QCOMPARE(pressed.count(), 1);
    }

    void boxOpenedByAnAnswerStaysOverTheShade_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("press");
        QTest::newRow("YES opens a box") << "YESNO" << "YES";
        QTest::newRow("OK opens a box") << "OK" << "ok";
    }
    // The listener opens a second box while the first is still closing. Closing the first must not
    // hide the shade, or the screen would take presses with a box still open.
    void boxOpenedByAnAnswerStaysOverTheShade()
    {
        QFETCH(QString, type);
        QFETCH(QString, press);
        auto* under = new SimpleButtonExtended("BasicButton_art", "Home", "home");
        under->setPos(160, 440);
        m_screen->AddChild(under);
        QSignalSpy pressed(under, &SimpleButtonExtended::ButtonReleased);
        AlertBox* first = ShowBox(type, "Are you sure you want to delete quiz results?");
        QPointer<AlertBox> second;
        first->AddEventListener(first->Type() == AlertBox::OK ? CustomEvent::ALERT_BOX_OK_SELECTED
                                                               : CustomEvent::ALERT_BOX_YESNO_SELECTED,
                                this, [this, &second](const CustomEvent&) {
                                    second = AlertBox::ShowCentred(m_screen, AlertBox::OK, "Done.");
                                });
        f.Tap(first->Button(press));
        f.Settle();
        QVERIFY(second);
        QVERIFY(first->parentItem() != f.app->Dialogs().DialogsLayer());
        QCOMPARE(second->parentItem(), f.app->Dialogs().DialogsLayer());
        QVERIFY(f.app->Dialogs().DialogShade()->isVisible());
        // The shade still takes the presses meant for the screen beneath.
        f.Tap(under);
        QCOMPARE(pressed.count(), 0);
        // The press on the shade is swallowed: it neither reaches the button beneath nor counts as
        // an answer to the second box.
        QVERIFY(!second->IsAnswered());
        f.Tap(second->Button("ok"));
        QVERIFY(!f.app->Dialogs().DialogShade()->isVisible());
        f.Tap(under);
        QCOMPARE(pressed.count(), 1);
    }

    void longMessageIsLeftAlignedAt14()
    {
        AlertBox* normal = ShowBox(AlertBox::OK, "Hello");
        // Kept to show at the end that the long-message format is set on one box alone and does
        // not change the art's format for others.
        const TextFormat art = normal->MainTextField()->GetTextFormat();
        QCOMPARE(art.align, TextFormat::Align::Center);

        const QString text = "Sorry, it appears that your device either doesn't have a microphone or its "
                             "microphone is turned off.\n\nA device with a working microphone is required to "
                             "record custom words.";
        AlertBox* box = ShowBox(AlertBox::OK, text, true);
        QVERIFY(box->IsLongMessage());
        TextNode* field = box->MainTextField();
        QCOMPARE(field->GetTextFormat().align, TextFormat::Align::Left);
        QCOMPARE(field->GetTextFormat().size, 14.0);
        // The text has a gutter above and below it, so both are added before comparing with the
        // height of the field.
        QVERIFY2(field->TextHeight() + 2 * TextNode::GUTTER <= field->FieldHeight(), "the long message is cut off");
        // Setting a new text must not bring back the centred format of the art.
        box->SetMainText("Later text.");
        QCOMPARE(field->GetTextFormat().align, TextFormat::Align::Left);
        QCOMPARE(field->GetTextFormat().size, 14.0);
        QCOMPARE(box->MainText(), QString("Later text."));
        QCOMPARE(normal->MainTextField()->GetTextFormat(), art);  // the other box keeps the art's
    }

    // The size starts at 14 and is made smaller when the text does not fit the field. Here 90
    // words of five characters each, space included, are too much. It is worked out again for each
    // text, so a short one returns to 14.
    void messageTooLongForTheCardIsSetSmaller()
    {
        QString text;
        for (int i = 0; i < 90; ++i)
            text += "word ";
        AlertBox box(m_screen, AlertBox::OK, text, true);
        TextNode* field = box.MainTextField();
        QVERIFY(field->GetTextFormat().size < 14);
        QVERIFY(field->TextHeight() + 2 * TextNode::GUTTER <= field->FieldHeight());
        box.SetMainText("Short again.");
        QCOMPARE(field->GetTextFormat().size, 14.0);
    }

    // Without the audio module no microphone is listed either.
    void noMicrophoneSaysSo_data()
    {
        QTest::addColumn<bool>("module");
        QTest::newRow("audio module") << true;
        QTest::newRow("audio module missing") << false;
    }
    // The row without the module takes the no-microphone path on any machine. In the other row the
    // result depends on the machine, so the expected value is asked of Qt and both outcomes are
    // accepted.
    void noMicrophoneSaysSo()
    {
        QFETCH(bool, module);
        QTemporaryDir scratch;
        // The path lies in a new temporary directory, so no file of that name can exist there.
        AudioModule::SetPathOverride(module ? QString() : scratch.filePath(QStringLiteral("no-such-module.so")));
        // Runs on every way out, including the early return and a failed QCOMPARE, which also
        // returns. Otherwise later tests would run with the module still missing.
        const auto restore = qScopeGuard([] { AudioModule::SetPathOverride(QString()); });
        const bool listed = module && !QMediaDevices::audioInputs().isEmpty();
        const int before = f.app->Dialogs().DialogsLayer()->NumChildren();
        QCOMPARE(MicrophoneCheck::IsMicrophoneAvailable(&f.app->Dialogs(), false), listed);
        QCOMPARE(f.app->Dialogs().DialogsLayer()->NumChildren(), before);  // never a box without the alert
        QCOMPARE(MicrophoneCheck::IsMicrophoneAvailable(&f.app->Dialogs(), true), listed);
        if (listed) {
            QCOMPARE(f.app->Dialogs().DialogsLayer()->NumChildren(), before);
            return;
        }
        QCOMPARE(f.app->Dialogs().DialogsLayer()->NumChildren(), before + 1);
        auto* box = qobject_cast<AlertBox*>(f.app->Dialogs().DialogsLayer()->Children().last()->toGraphicsObject());
        QVERIFY(box);
        QCOMPARE(box->MainText(), QString("Sorry, the microphone is not available."));
        QCOMPARE(box->Type(), AlertBox::OK);
        // The box is displayed at 0.8 of the screen's width, which is 256 on this one.
        QCOMPARE(box->DisplayedWidth(), 0.8 * 320);
        f.Settle();
        QCOMPARE(box->pos(), QPointF(160, 240));
        QVERIFY(f.app->Dialogs().DialogShade()->isVisible());
    }

    // --- the help box ---

    void helpBoxShowsItsTextAndAnswersOk()
    {
        auto* help = new HelpDialog;
        const QString text = "Type the word, then press Start and say it.";
        // Init() fills the box and already puts up the shade, but the box itself goes into the
        // dialogs layer only with ShowDialog() further down. The position is set in between.
        help->Init(m_screen, text);
        QVERIFY(f.app->Dialogs().DialogShade()->isVisible());
        QCOMPARE(help->MainText(), text);
        QCOMPARE(help->MainTextField()->GetText(), text);
        QCOMPARE(help->OkButton()->pos(), QPointF(0, 140));
        QCOMPARE(help->OkButton()->Name(), QString("ok"));
        QCOMPARE(help->OkButton()->Text(), QString("OK"));
        help->setPos(f.app->GetLayout().center());
        f.app->Dialogs().ShowDialog(help);
        f.Settle();
        std::unique_ptr<Sighting> seen(Watch(help));
        f.Tap(help->OkButton());
        QCOMPARE(seen->calls, 1);
        // The help box answers with the same type and name as an OK message box, so a listener can
        // treat the two alike.
        QCOMPARE(seen->type, CustomEvent::ALERT_BOX_OK_SELECTED);
        QCOMPARE(seen->message, QString("ok"));
        QVERIFY(seen->boxInDialogsLayer && seen->shadeVisible);
        QVERIFY(!f.app->Dialogs().DialogShade()->isVisible());
        QVERIFY(help->parentItem() != f.app->Dialogs().DialogsLayer());
    }
};

PELLORIN_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
