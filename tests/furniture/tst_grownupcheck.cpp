/*
 * Opens the grown-up question box on a running application, taps its keys and checks when the
 * action handed to it runs. init() seeds the random source, builds the application and puts up an
 * empty screen; Ask() then asks for the check with an action that adds one to m_ran, so m_ran
 * tells how often the action got through. The tests read the expected digits from the
 * application's own puzzle, and look at the dialog layer and the shade to see what is left on
 * screen. The lock is stepped through on a manual clock.
 */
#include "support/TestMain.h"
#include "support/GrownUp.h"
#include "support/ScreenFixture.h"
#include "platform/ArtClip.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/TextNode.h"
#include "furniture/AlertBox.h"
#include "furniture/GrownUpCheck.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/AppDataStore.h"
#include "ui/GrownUpPuzzle.h"
#include "ui/IMobileView.h"
#include "ui/Settings.h"

namespace {
class PlainScreen : public IMobileView
{
public:
    explicit PlainScreen(UiServices ui) : IMobileView(std::move(ui)) {}
    void UpdateLayout() override {}
};
}  // namespace

// The grown-up check's box on the real application, through real taps: it
// passes, starts over, closes without an answer and locks, and what it asked
// for runs only after a pass (or at once while the check is off).
class TestGrownUpCheck : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Serves both as the active view and as the context the box belongs to, so it has to be made
    // again whenever the application is rebuilt.
    PlainScreen* m_screen = nullptr;
    // Set back to 0 in init(), because one test object serves the whole run and a count would
    // carry over.
    int m_ran = 0;

    GrownUpPuzzle& Puzzle() { return f.app->DataStore().GrownUp(); }
    // Gives null when no box opens: the check is off, locked, or already up. In the off case the
    // action has run by the time this returns.
    GrownUpCheck* Ask()
    {
        GrownUpCheck* box = GrownUpCheck::Then(f.app->Ui(), m_screen, [this] { ++m_ran; });
        f.Settle();
        return box;
    }
    void TapWrong(GrownUpCheck* box)
    {
        // Takes the digit expected next and steps 3 on, wrapping at the end: with ten keys an
        // expected 8 gives (8 + 3) % 10 = 1, which cannot be the right key.
        f.Tap(box->Key((Puzzle().Current().digits[Puzzle().Progress()] + 3) % GrownUpPuzzle::KEYS));
    }
    AlertBox* MessageUp() const
    {
        // A box already answered is passed over, so one still in the layer after its button was
        // tapped does not count as up.
        for (QGraphicsItem* child : f.app->Dialogs().DialogsLayer()->Children())
            if (auto* box = qobject_cast<AlertBox*>(child->toGraphicsObject()); box && !box->IsAnswered())
                return box;
        return nullptr;
    }
    bool ShadeUp() const { return f.app->Dialogs().DialogShade()->isVisible(); }

private slots:
    void init()
    {
        // Seeded before the application is built, so the questions come out the same on each run.
        Random::Seed(42);
        f.SetUp();
        m_screen = new PlainScreen(f.app->Ui());
        f.app->SetActiveView(m_screen);
        m_ran = 0;
    }
    void cleanup() { f.TearDown(); }

    void passingRunsTheActionOnce()
    {
        GrownUpCheck* box = Ask();
        QVERIFY(box);
        QCOMPARE(GrownUp::Shown(*f.app), box);
        QVERIFY(ShadeUp());
        QCOMPARE(box->QuestionText(),
                 GrownUpCheck::ASK + GrownUpPuzzle::Wording(Puzzle().Current().digits));
        QCOMPARE(box->StatusText(), QString());
        // Kept as a copy, so the late tap below still has the last digit after the question has
        // been passed.
        const QList<int> digits = Puzzle().Current().digits;
        for (int i = 0; i < digits.size(); ++i) {
            QCOMPARE(box->FilledDots(), i);
            QCOMPARE(m_ran, 0);
            f.Tap(box->Key(digits[i]));
        }
        QCOMPARE(m_ran, 1);
        QVERIFY(!GrownUp::Shown(*f.app));
        QVERIFY(!ShadeUp());
        f.Tap(box->Key(digits.last()));  // a late tap on the leaving box
        QCOMPARE(m_ran, 1);
    }

    void wrongTapStartsOverWithANewQuestion()
    {
        GrownUpCheck* box = Ask();
        QVERIFY(box);
        const QString before = box->QuestionText();
        // One right digit first, so that the wrong tap has a filled dot to clear.
        f.Tap(box->Key(Puzzle().Current().digits[0]));
        QCOMPARE(box->FilledDots(), 1);
        TapWrong(box);
        QCOMPARE(box->StatusText(), GrownUpCheck::WRONG_TEXT);
        QVERIFY(box->QuestionText() != before);
        QCOMPARE(box->FilledDots(), 0);
        QCOMPARE(GrownUp::Shown(*f.app), box);
        QCOMPARE(m_ran, 0);
        // The new question passes.
        for (int digit : Puzzle().Current().digits)
            f.Tap(box->Key(digit));
        QCOMPARE(m_ran, 1);
    }

    // The keys stand in rows of 3, 4 and 3, in the question's shuffled order.
    void keysFollowTheQuestionsOrder()
    {
        GrownUpCheck* box = Ask();
        QVERIFY(box);
        const QList<int> keys = Puzzle().Current().keys;
        QList<qreal> rows;
        for (int i = 0; i < keys.size(); ++i) {
            SimpleButtonExtended* key = box->Key(keys[i]);
            QCOMPARE(key->Text(), QString::number(keys[i]));
            // A key lower than the last row seen starts a new row; a key at the same height adds
            // nothing, so the list ends up with one entry per row.
            if (rows.isEmpty() || key->y() > rows.last())
                rows << key->y();
            if (i > 0 && box->Key(keys[i - 1])->y() == key->y())
                QVERIFY(box->Key(keys[i - 1])->x() < key->x());
        }
        QCOMPARE(rows.size(), 3);
        QCOMPARE(box->Key(keys[0])->y(), box->Key(keys[2])->y());
        QVERIFY(box->Key(keys[2])->y() < box->Key(keys[3])->y());
        QCOMPARE(box->Key(keys[3])->y(), box->Key(keys[6])->y());
        QVERIFY(box->Key(keys[6])->y() < box->Key(keys[7])->y());
    }

    void notNowRunsNothing()
    {
        GrownUpCheck* box = Ask();
        QVERIFY(box);
        f.Tap(box->NotNowButton());
        QVERIFY(!GrownUp::Shown(*f.app));
        QVERIFY(!ShadeUp());
        QCOMPARE(m_ran, 0);
        QVERIFY(!Puzzle().IsLocked());
    }

    // Three failures close the box and lock the check for 30 s on the app's clock.
    void threeFailuresLockTheCheck()
    {
        // In place before the failures, so the lock starts on this clock and Advance() can step to
        // its end.
        ManualClock clock(1000);
        GrownUpCheck* box = Ask();
        QVERIFY(box);
        for (int i = 0; i < GrownUpPuzzle::TRIES; ++i)
            TapWrong(box);
        QVERIFY(!GrownUp::Shown(*f.app));
        AlertBox* message = MessageUp();
        QVERIFY(message);
        QCOMPARE(message->MainText(), GrownUpCheck::LOCKED_TEXT);
        QVERIFY(ShadeUp());
        f.Settle();
        // Deferred deletes are delivered by hand here, so the closed box is destroyed now and its
        // going can be seen to leave the message's shade alone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(ShadeUp());  // the message keeps it once the box is gone
        f.Tap(message->Button("ok"));
        QVERIFY(!MessageUp());
        QVERIFY(!ShadeUp());

        // Asked again while locked: the message, no box, nothing runs.
        clock.Advance(GrownUpPuzzle::LOCK_MS - 1);
        QVERIFY(!Ask());
        QVERIFY(!GrownUp::Shown(*f.app));
        message = MessageUp();
        QVERIFY(message);
        QCOMPARE(message->MainText(), GrownUpCheck::LOCKED_TEXT);
        f.Tap(message->Button("ok"));
        QCOMPARE(m_ran, 0);

        // One millisecond short of LOCK_MS the check still refused; this last one completes the
        // time, so the lock is over at exactly LOCK_MS.
        clock.Advance(1);
        box = Ask();
        QVERIFY(box);
        QVERIFY(GrownUp::Pass(*f.app, f.driver, [this](QGraphicsItem* key) { f.Tap(key); }));
        QCOMPARE(m_ran, 1);
    }

    void offRunsAtOnce()
    {
        f.app->DataStore().GetSettings().SetGrownUpCheck(false);
        QVERIFY(!Ask());
        QCOMPARE(m_ran, 1);
        QVERIFY(!GrownUp::Shown(*f.app));
        QVERIFY(!ShadeUp());
    }

    void oneBoxAtATime()
    {
        GrownUpCheck* box = Ask();
        QVERIFY(box);
        // The second request is dropped, not queued: passing the first box later brings the count
        // to 1, not 2.
        QVERIFY(!Ask());
        QVERIFY(GrownUp::Pass(*f.app, f.driver, [this](QGraphicsItem* key) { f.Tap(key); }));
        QCOMPARE(m_ran, 1);  // the second ask ran nothing
    }

    // What asked is gone before the check is passed: passing it runs nothing.
    void goneContextRunsNothing()
    {
        // A bare object in place of m_screen, so it can be deleted while the screen and the
        // application live on. The box stays up and can still be passed.
        auto* context = new QObject;
        GrownUpCheck::Then(f.app->Ui(), context, [this] { ++m_ran; });
        f.Settle();
        QVERIFY(GrownUp::Shown(*f.app));
        delete context;
        QVERIFY(GrownUp::Pass(*f.app, f.driver, [this](QGraphicsItem* key) { f.Tap(key); }));
        QCOMPARE(m_ran, 0);
        QVERIFY(!ShadeUp());
    }

    // A box that the screen being left opened goes with it, and nothing runs.
    void leavingTheScreenTakesTheBoxAway()
    {
        QVERIFY(Ask());
        DialogBox::DismissOwnedBy(m_screen);
        QVERIFY(!GrownUp::Shown(*f.app));
        QVERIFY(!ShadeUp());
        QCOMPARE(m_ran, 0);
    }

    void fitsEverySize_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("320x480") << QSize(320, 480);
        QTest::newRow("768x1024") << QSize(768, 1024);
        QTest::newRow("1080x1920") << QSize(1080, 1920);
    }
    // Whole on screen, keys a finger's size, never overlapping, text readable.
    void fitsEverySize()
    {
        QFETCH(QSize, screen);
        // init() has already built an application at the default size, so it is taken down and
        // built again at the size under test, with a new screen.
        f.TearDown();
        f.SetUp(screen);
        m_screen = new PlainScreen(f.app->Ui());
        f.app->SetActiveView(m_screen);
        GrownUpCheck* box = Ask();
        QVERIFY(box);
        const QRectF shown = box->sceneBoundingRect();
        QVERIFY(shown.top() >= 0 && shown.bottom() <= screen.height());
        QVERIFY(shown.left() >= 0 && shown.right() <= screen.width());
        const qreal scale = box->GetScale();
        for (int d = 0; d < GrownUpPuzzle::KEYS; ++d) {
            const QRectF key = box->Key(d)->sceneBoundingRect();
            QVERIFY(key.width() >= 44 && key.height() >= 44);
            // Starting at d + 1 compares each pair of keys once. The hit areas are compared, since
            // they decide which key a tap reaches.
            for (int e = d + 1; e < GrownUpPuzzle::KEYS; ++e) {
                const QRectF hitD = box->Key(d)->mapRectToScene(box->Key(d)->HitRect());
                const QRectF hitE = box->Key(e)->mapRectToScene(box->Key(e)->HitRect());
                QVERIFY(!hitD.intersects(hitE));
            }
        }
        QVERIFY(box->NotNowButton()->sceneBoundingRect().height() >= 44);
        auto* status = qobject_cast<ArtClip*>(box->childItems().value(0)->toGraphicsObject())->TextField("m_statusField");
        // The text size is in the box's own units, so it is scaled to screen units first: 22 at a
        // scale of 0.5 gives 11 and just passes.
        QVERIFY(status->GetTextFormat().size * scale >= 11);
    }
};

PELLORIN_TEST_MAIN(TestGrownUpCheck)
#include "tst_grownupcheck.moc"
