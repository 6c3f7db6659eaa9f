/*
 * Drives the prompt through its states: ready, getting the links list, opening the store page,
 * waiting for the parent's answer. The fixture supplies the app, the server, the hand-moved clocks
 * and the list of opened addresses. Network answers arrive in real time through the QTRY macros,
 * while delays and time-outs pass only when the driver is advanced, so a test waits for the
 * network first and then moves time. Each ending is judged by what is left behind: prompt, shade,
 * message box, home button and usage flag.
 */
#include "support/TestMain.h"
#include "RatingFixture.h"
#include "support/Fixtures.h"
#include "support/LoopbackHttpServer.h"
#include "platform/AnimationDriver.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "rating/RatingDialog.h"
#include "rating/StoreLinks.h"
#include "furniture/AlertBox.h"
#include "furniture/OutsideLinkOpener.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/AppDataStore.h"
#include "app/QuizApp.h"
#include <QDir>
#include <memory>

// The rating prompt against a real HTTP server on loopback, on a real app
// with a shown window, pressed with real mouse events. Animation time and the
// app's clock move together by hand.
class TestRatingDialog : public QObject, protected RatingFixture
{
    Q_OBJECT

    static constexpr qint64 WALL_MS = 1798189200123;
    static inline const QByteArray LINKS_LIST =
        "apple=apps.example/app/id1&amazon=amazon.example/dp/B01&"
        "google=play.example/store/apps/details?id%3Dcom.pellorin.app[and]hl%3Den[and]ref%3Dapp";
    static inline const QString STORE_PAGE = "http://play.example/store/apps/details?id=com.pellorin.app&hl=en&ref=app";

    // Made anew by init for each test and handed to the prompt, which hides it when a rating is
    // counted.
    Node* m_rateButton = nullptr;

    // Gives the first alert box found on the dialogs layer, or null. The rating prompt is no child
    // of that layer, so the two are looked up separately.
    AlertBox* MessageBox() const
    {
        for (QGraphicsItem* child : m_app->Dialogs().DialogsLayer()->childItems())
            if (auto* box = qobject_cast<AlertBox*>(child->toGraphicsObject()))
                return box;
        return nullptr;
    }
    // Opens the prompt and presses "Thank you for your support!".
    RatingDialog* OpenAndRateNow()
    {
        // Returns null when no prompt came up. On success the request has been started but not yet
        // answered, as no event loop has run for the reply; callers wait with a QTRY macro.
        m_app->Navigation().ShowRateAppDialog(m_rateButton);
        RatingDialog* dialog = Prompt();
        if (!dialog)
            return nullptr;
        m_driver->Advance(16);
        Tap(dialog->RateNowButton());
        return dialog;
    }
    bool UsageFlagSet() const { return m_app->DataStore().GetUsageData().GetRatingLeft(); }
    // Shared ending of every connection failure: prompt gone, one OK message, shade still up for
    // that message, nothing opened and nothing noted. The dialog comes as a QPointer because it
    // may be deleted while the loop spins; a null pointer then counts as closed. A failed check in
    // here leaves only this helper, and the calling test goes on.
    void ExpectConnectionFailed(QPointer<RatingDialog> dialog)
    {
        QTRY_VERIFY(!dialog || dialog->IsClosed());
        QVERIFY(!Prompt());
        AlertBox* box = MessageBox();
        QVERIFY(box);
        QCOMPARE(box->MainText(), RatingDialog::NO_CONNECTION_TEXT);
        QCOMPARE(box->Type(), AlertBox::OK);
        QVERIFY(m_app->Dialogs().DialogShade()->isVisible());
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!UsageFlagSet());
        QVERIFY(m_rateButton->isVisible());
    }

private slots:
    void init()
    {
        SetUpApp(QDateTime::fromMSecsSinceEpoch(WALL_MS, Qt::UTC), LINKS_LIST, [this] {
            for (int i = 0; i < 3; ++i)
                m_app->DataStore().CountGameStart();
            // The home screen's rate button stands in the active view.
            m_rateButton = Fixtures::Box(60, 60);
            m_app->Dialogs().ActiveViewLayer()->AddChild(m_rateButton);
        });
    }
    void cleanup() { TearDownApp(); }

    void promptSitsOverEverythingWithTheFirstPair()
    {
        QVERIFY(m_app->DataStore().CanShowPleaseRateButton());
        m_app->Navigation().ShowRateAppDialog(m_rateButton);
        RatingDialog* dialog = Prompt();
        QVERIFY(dialog);
        QCOMPARE(dialog->StateName(), RatingDialog::READY);
        QVERIFY(!dialog->MainText().isEmpty());  // the art's own wording
        QVERIFY(m_app->Dialogs().DialogShade()->isVisible());
        // The count goes up on showing, whatever the parent answers later.
        QCOMPARE(m_app->DataStore().GetUsageData().GetTimesRateAppDialogShown(), 1);
        // Above the dialogs layer, within 90 % of the screen, centred.
        QVERIFY(m_app->childItems().indexOf(dialog) > m_app->childItems().indexOf(m_app->Dialogs().DialogsLayer()));
        // 90 % of 320 x 480 is 288 x 432. Half a pixel is allowed for rounding. The next check
        // asks that at least one side reaches its limit, so the prompt is scaled up to fit and not
        // merely small enough.
        QVERIFY(dialog->DisplayedWidth() <= 320 * 0.9 + 0.5);
        QVERIFY(dialog->DisplayedHeight() <= 480 * 0.9 + 0.5);
        QVERIFY(qAbs(dialog->DisplayedWidth() - 288) < 0.5 || qAbs(dialog->DisplayedHeight() - 432) < 0.5);
        QCOMPARE(dialog->pos(), QPointF(160, 240));

        SimpleButtonExtended* now = dialog->RateNowButton();
        SimpleButtonExtended* later = dialog->RateLaterButton();
        QCOMPARE(now->Text(), QString("Thank you for your support!"));
        QCOMPARE(now->Name(), QString("1"));
        QCOMPARE(now->ArtName(), QString("RateNowButton_art"));
        QCOMPARE(later->Text(), QString("Rate Later"));
        QCOMPARE(later->Name(), QString("2"));
        QCOMPARE(later->ArtName(), QString("RateNeverButton_art"));
        // Positions are measured between centres: half of each height plus a gap of 14. With two
        // buttons 40 high, the second would stand at 30 + 20 + 20 + 14 = 84.
        QCOMPARE(now->pos(), QPointF(0, 30));
        QCOMPARE(later->pos(), QPointF(0, 30 + now->DisplayedHeight() / 2 + later->DisplayedHeight() / 2 + 14));
        // Every button at least 44 px high on the 320 px screen.
        QVERIFY(later->mapRectToScene(later->UnscaledBounds()).height() >= 44);

        // A second press on the home screen's button opens no second prompt.
        m_app->Navigation().ShowRateAppDialog(m_rateButton);
        // Counted over the app's children, since Prompt() hands back a single dialog and could not
        // show a second one.
        int prompts = 0;
        for (QGraphicsItem* child : m_app->childItems())
            prompts += qobject_cast<RatingDialog*>(child->toGraphicsObject()) ? 1 : 0;
        QCOMPARE(prompts, 1);
    }

    void happyPathOpensTheStorePageAndAsks()
    {
        RatingDialog* dialog = OpenAndRateNow();
        QVERIFY(dialog);
        // Can be read after the press, because the clock stands still until the driver is
        // advanced; it equals the time the dialog put into noCache.
        const QByteArray pressedAt = QByteArray::number(Clock::WallNowMs());
        QCOMPARE(dialog->StateName(), RatingDialog::GETTING_URL);
        QCOMPARE(dialog->StatusText(), QString("connecting "));
        QTRY_COMPARE(dialog->StateName(), RatingDialog::OPENING_URL);
        QCOMPARE(m_server->Targets(),
                 QList<QByteArray>{"/iPhoneLinks/Pellorin_Links.php?noCache=" + pressedAt + "&u=0"});
        QCOMPARE(dialog->StatusText(), QString("opening "));
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].toString(), STORE_PAGE);

        // The question comes 2 s after the page is opened: at 1984 ms the state is unchanged, and
        // at 1984 + 32 = 2016 ms it has moved on. Rate Later stays available up to then.
        m_driver->Advance(1984);
        QCOMPARE(dialog->StateName(), RatingDialog::OPENING_URL);
        QVERIFY(dialog->RateLaterButton()->isVisible());
        m_driver->Advance(32);
        QCOMPARE(dialog->StateName(), RatingDialog::WAITING);
        // Only the start is compared, because the number of dots already added depends on where
        // the seconds fell.
        QVERIFY(dialog->StatusText().startsWith("waiting for the rating feedback "));
        QVERIFY(!dialog->RateNowButton()->isVisible());
        QVERIFY(!dialog->RateLaterButton()->isVisible());
        SimpleButtonExtended* yes = dialog->RatedYesButton();
        SimpleButtonExtended* no = dialog->RatedNoButton();
        QVERIFY(yes && no);
        QCOMPARE(yes->Text(), QString("Yes, I rated this App!"));
        QCOMPARE(yes->ArtName(), QString("Rated_YES_art"));
        QCOMPARE(yes->Name(), QString("1"));
        QCOMPARE(no->Text(), QString("No, I didn't rate this App."));
        QCOMPARE(no->ArtName(), QString("RateNeverButton_art"));
        QCOMPARE(no->Name(), QString("2"));
        QCOMPARE(yes->pos(), QPointF(0, 30));
        QCOMPARE(no->pos(), QPointF(0, 30 + yes->DisplayedHeight() / 2 + no->DisplayedHeight() / 2 + 14));

        // Ten dots in all: one or two fell on "opening " before the line
        // changed, the rest follow it, and then the line stands still.
        m_driver->Advance(20000);
        // Ten dots less the one or two spent on the earlier line leaves nine or eight. Another 5 s
        // must not add to them.
        const QString waiting = dialog->StatusText();
        QVERIFY2(waiting.count('.') == 8 || waiting.count('.') == 9, qPrintable(waiting));
        m_driver->Advance(5000);
        QCOMPARE(dialog->StatusText(), waiting);
    }

    // The time runs from the opening of the store page to the press on Yes. The limit itself does
    // not count: 20000 ms leaves the flag unset, so more than 20 s must have passed.
    void yesCountsOnlyAfterTwentySeconds_data()
    {
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<bool>("counted");
        QTest::newRow("15 s") << qint64(15000) << false;
        QTest::newRow("20 s exactly") << qint64(20000) << false;
        QTest::newRow("25 s") << qint64(25000) << true;
    }
    void yesCountsOnlyAfterTwentySeconds()
    {
        QFETCH(qint64, afterMs);
        QFETCH(bool, counted);
        QPointer<RatingDialog> dialog = OpenAndRateNow();
        QTRY_COMPARE(dialog->StateName(), RatingDialog::OPENING_URL);
        // Taken before any further advance, so it is the moment the page was opened.
        const qint64 opened = Clock::NowMs();
        // Stops 16 ms short, then sets the clock to the exact moment. For the 15 s row the driver
        // moves 14984 ms, well past the 2 s delay, so the Yes button is there, and the clock is
        // then put at opened + 15000.
        m_driver->Advance(afterMs - 16);
        QCOMPARE(dialog->StateName(), RatingDialog::WAITING);
        m_clock->Set(opened + afterMs);
        Tap(dialog->RatedYesButton());
        QVERIFY(!Prompt());
        QVERIFY(!m_app->Dialogs().DialogShade()->isVisible());
        QVERIFY(!MessageBox());
        QCOMPARE(UsageFlagSet(), counted);
        QCOMPARE(m_rateButton->isVisible(), !counted);
        // The home screen's offering rule.
        QCOMPARE(m_app->DataStore().CanShowPleaseRateButton(), !counted);
        // An object given to deleteLater goes only when its deferred-delete event is handled, so
        // that event is delivered here before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);

        // The flag is on disk at once, with no further write: a parent who
        // closes the app now keeps it.
        AppDataStore reread(Paths::StorageDir());
        reread.Open();
        QCOMPARE(reread.GetUsageData().GetRatingLeft(), counted);
        QCOMPARE(reread.CanShowPleaseRateButton(), !counted);
    }

    // No browser takes the store page: the prompt goes and the parent is told,
    // as a failed connection is told; nothing is noted.
    void noBrowserIsTold()
    {
        // The false makes the hook report that no browser took the page. The address is still
        // recorded, which is why one opened page is expected below although the attempt failed.
        Browser::SetTestHook([this](const QUrl& url) { m_opened << url; }, false);
        QPointer<RatingDialog> dialog = OpenAndRateNow();
        QTRY_VERIFY(!dialog || dialog->IsClosed());
        QVERIFY(!Prompt());
        AlertBox* box = MessageBox();
        QVERIFY(box);
        QCOMPARE(box->MainText(), OutsideLinkOpener::NO_BROWSER_TEXT);
        QCOMPARE(box->Type(), AlertBox::OK);
        QVERIFY(m_app->Dialogs().DialogShade()->isVisible());
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(!UsageFlagSet());
        QVERIFY(m_rateButton->isVisible());
        m_driver->Advance(1000);  // it drops in to the centre
        Tap(box->Button("ok"));
        QVERIFY(!MessageBox());
        QVERIFY(!m_app->Dialogs().DialogShade()->isVisible());
    }

    // No is pressed after 30 s, when a Yes would have counted, so it is the answer and not the
    // time that keeps the flag unset. Rate Later is then tried on a fresh prompt before any
    // request is made.
    void noAndLaterCloseWithoutNoting()
    {
        RatingDialog* dialog = OpenAndRateNow();
        QTRY_COMPARE(dialog->StateName(), RatingDialog::OPENING_URL);
        m_driver->Advance(30000);
        Tap(dialog->RatedNoButton());
        QVERIFY(!Prompt());
        QVERIFY(!m_app->Dialogs().DialogShade()->isVisible());
        QVERIFY(!UsageFlagSet());
        QVERIFY(m_rateButton->isVisible());

        m_app->Navigation().ShowRateAppDialog(m_rateButton);
        QVERIFY(Prompt());
        m_driver->Advance(16);
        Tap(Prompt()->RateLaterButton());
        QVERIFY(!Prompt());
        QVERIFY(!m_app->Dialogs().DialogShade()->isVisible());
        QCOMPARE(m_server->Targets().size(), 1);  // the second prompt asked nothing
        QCOMPARE(m_app->DataStore().GetUsageData().GetTimesRateAppDialogShown(), 2);
    }

    // Walks up to the 10 s time-out: 9000 + 984 = 9984 ms leaves the prompt open, and the last 16
    // ms bring it to 10000.
    void noAnswerForTenSeconds()
    {
        m_server->SetMode(LoopbackHttpServer::Mode::Hold);
        QPointer<RatingDialog> dialog = OpenAndRateNow();
        // The request must have reached the server before time is moved; otherwise the time-out
        // could run out on a request never sent.
        QTRY_COMPARE(m_server->HeldCount(), 1);
        m_driver->Advance(9000);
        QCOMPARE(dialog->StatusText(), QString("connecting ") + QString(9, '.'));
        m_driver->Advance(984);
        QVERIFY(Prompt());
        QVERIFY(!MessageBox());
        m_driver->Advance(16);
        // The tenth dot and the time-out fall due at the same moment, so either may come first.
        QVERIFY(dialog->StatusText() == "connecting " + QString(9, '.') ||
                dialog->StatusText() == "connecting " + QString(10, '.'));
        ExpectConnectionFailed(dialog);
        // The answer that comes after all acts on nothing.
        m_server->AnswerHeld();
        // Real time, for the held answer to travel over loopback; the advance after it would fire
        // a page opening or delay wrongly started by that answer.
        QTest::qWait(100);
        m_driver->Advance(5000);
        QVERIFY(m_opened.isEmpty());
    }

    // Three rows carry a usable or near-usable list with a bad status or a dropped connection, so
    // the body alone must not be enough. The others answer 200 with no google value or with one
    // that gives no web page.
    void failedConnections_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        const auto answer = int(LoopbackHttpServer::Mode::Answer);
        QTest::newRow("server error") << answer << 500 << LINKS_LIST;
        QTest::newRow("not found") << answer << 404 << QByteArray("google=play.example/x");
        QTest::newRow("connection dropped") << int(LoopbackHttpServer::Mode::Drop) << 200 << LINKS_LIST;
        QTest::newRow("no google value") << answer << 200 << QByteArray("apple=apps.example/1&amazon=amazon.example/2");
        QTest::newRow("empty google value") << answer << 200 << QByteArray("apple=apps.example/1&google=");
        QTest::newRow("empty answer") << answer << 200 << QByteArray();
        QTest::newRow("file path") << answer << 200 << QByteArray("google=/etc/passwd");
        QTest::newRow("file scheme") << answer << 200 << QByteArray("google=file:///etc/passwd");
        QTest::newRow("script scheme") << answer << 200 << QByteArray("google=javascript:alert(1)");
        QTest::newRow("other scheme") << answer << 200 << QByteArray("google=market://details?id%3Dx");
        QTest::newRow("garbage") << answer << 200 << QByteArray("google=not a web address <>");
        QTest::newRow("1 MB of garbage") << answer << 200 << Fixtures::NoiseBytes(12, 1024 * 1024);
    }
    void failedConnections()
    {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_server->SetMode(LoopbackHttpServer::Mode(mode));
        m_server->SetReply(status, body);
        QPointer<RatingDialog> dialog = OpenAndRateNow();
        QVERIFY(dialog);
        ExpectConnectionFailed(dialog);
        // One request (the network layer may retry a dropped one once by itself).
        QVERIFY(!m_server->Targets().isEmpty());
        // Every recorded target equals the first, so a repeat by the network layer passes but a
        // second request with another noCache would not.
        QCOMPARE(m_server->Targets().count(m_server->Targets().first()), m_server->Targets().size());
        m_driver->Advance(12000);  // no time-out or delay left to fire
        // The one child is the message box already seen; a second failure report would make it
        // two.
        QCOMPARE(m_app->Dialogs().DialogsLayer()->childItems().size(), 1);
    }

    void nothingListening()
    {
        // Listening briefly gets a free port from the system. Once closed, that port refuses
        // connections, which fails at connecting and not at the answer. The address is replaced
        // after the app has started but before the press that uses it.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        qputenv("PELLORIN_MAKER_SITE", QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort()).toUtf8());
        probe.close();
        ExpectConnectionFailed(OpenAndRateNow());
    }

    // Closing the prompt must end its request as well. Advancing 15 s covers both the 10 s
    // time-out and the 2 s delay, so neither a message nor a store page may appear, and the dialog
    // object itself must be gone.
    void lateAnswerAfterRateLaterActsOnNothing()
    {
        m_server->SetMode(LoopbackHttpServer::Mode::Hold);
        QPointer<RatingDialog> dialog = OpenAndRateNow();
        QTRY_COMPARE(m_server->HeldCount(), 1);
        m_driver->Advance(3000);
        Tap(dialog->RateLaterButton());
        QVERIFY(!Prompt());
        QVERIFY(!m_app->Dialogs().DialogShade()->isVisible());
        m_server->AnswerHeld();
        QTest::qWait(150);
        m_driver->Advance(15000);  // past the time-out and the page delay
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!MessageBox());
        QVERIFY(!m_app->Dialogs().DialogShade()->isVisible());
        QVERIFY(!dialog);
    }

    void secondPressWhilePendingAsksOnce()
    {
        m_server->SetMode(LoopbackHttpServer::Mode::Hold);
        RatingDialog* dialog = OpenAndRateNow();
        QTRY_COMPARE(m_server->HeldCount(), 1);
        m_driver->Advance(2000);
        // Pressed 2 s into the wait. Two dots show that the count was not restarted, and the short
        // real wait gives a second request time to show up at the server, if one had been sent.
        Tap(dialog->RateNowButton());
        QCOMPARE(dialog->StateName(), RatingDialog::GETTING_URL);
        QCOMPARE(dialog->StatusText(), QString("connecting .."));  // the wait goes on, not anew
        QTest::qWait(100);
        QCOMPARE(m_server->Targets().size(), 1);
        // The first request's answer still leads on.
        m_server->AnswerHeld();
        QTRY_COMPARE(dialog->StateName(), RatingDialog::OPENING_URL);
        QCOMPARE(m_opened.size(), 1);
    }
};

PELLORIN_TEST_MAIN(TestRatingDialog)
#include "tst_ratingdialog.moc"
