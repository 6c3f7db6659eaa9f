/*
 * Follows one parent from too few games through the grown-up check and the prompt to the next home
 * screen. The rate button comes from the real opening screen here, so the start count, the
 * navigation and the stored flag are tested together. The screen decides on the button when it is
 * built, so it is shown again after each change of the counts.
 */
#include "support/TestMain.h"
#include "RatingFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/GrownUp.h"
#include "platform/AnimationDriver.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "rating/RatingDialog.h"
#include "home/OpeningScreen_Pellorin.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/AppDataStore.h"
#include "app/QuizApp.h"
#include <QDir>
#include <memory>

// The home screen's rate button and its prompt together: the button opens
// the prompt, and a counted rating takes the button away, at once and on
// every later home screen.
class TestRatingHome : public QObject, protected RatingFixture
{
    Q_OBJECT

    SimpleButtonExtended* RateButton() const
    {
        // The rate button is taken to be the first navigation button. Null means no opening screen
        // or no buttons on it, which is how its absence is tested.
        OpeningScreen_Pellorin* home = m_app->Navigation().GetOpeningScreen();
        return home && !home->NavigationButtons().isEmpty() ? home->NavigationButtons().first() : nullptr;
    }

private slots:
    void init() { SetUpApp(QDateTime(), "google=play.example/store/apps/details?id%3Dcom.pellorin.app"); }
    void cleanup() { TearDownApp(); }

    void rateButtonFollowsTheRating_data()
    {
        QTest::addColumn<qint64>("yesAfterMs");
        QTest::addColumn<bool>("counted");
        QTest::newRow("15 s") << qint64(15000) << false;
        QTest::newRow("25 s") << qint64(25000) << true;
    }
    void rateButtonFollowsTheRating()
    {
        QFETCH(qint64, yesAfterMs);
        QFETCH(bool, counted);
        // With two starts the button is missing; the third brings it.
        for (int i = 0; i < 2; ++i)
            QVERIFY(m_app->DataStore().CountGameStart());
        m_app->Navigation().ShowOpeningScreen();
        QVERIFY(!RateButton());  // two started games are not enough
        QVERIFY(m_app->DataStore().CountGameStart());
        m_app->Navigation().ShowOpeningScreen();
        m_driver->Advance(1000);
        SimpleButtonExtended* rate = RateButton();
        QVERIFY(rate);

        Tap(rate);
        QVERIFY(!Prompt());  // a grown-up first
        QVERIFY(GrownUp::Pass(*m_app, *m_driver, [this](QGraphicsItem* key) { Tap(key); }));
        RatingDialog* dialog = Prompt();
        QVERIFY(dialog);
        m_driver->Advance(16);
        Tap(dialog->RateNowButton());
        QTRY_COMPARE(dialog->StateName(), RatingDialog::OPENING_URL);
        const qint64 opened = Clock::NowMs();
        // Past the 2 s delay, so the Yes button exists; the clock is then set to the row's exact
        // time, such as opened + 25000 for a counted rating.
        m_driver->Advance(2016);
        m_clock->Set(opened + yesAfterMs);
        Tap(dialog->RatedYesButton());
        QVERIFY(!Prompt());
        // Checks the button on the screen still showing. The next screen is built afresh and must
        // reach the same result from the stored flag.
        QCOMPARE(rate->isVisible(), !counted);

        m_app->Navigation().ShowOpeningScreen();
        m_driver->Advance(1000);
        QCOMPARE(RateButton() != nullptr, !counted);
    }
};

PELLORIN_TEST_MAIN(TestRatingHome)
#include "tst_ratinghome.moc"
