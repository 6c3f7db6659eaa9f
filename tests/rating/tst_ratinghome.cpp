#include "support/TestMain.h"
#include "support/LoopbackHttpServer.h"
#include "platform/AnimationDriver.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "rating/RatingDialog.h"
#include "screens/OpeningScreen_Pellorin.h"
#include "screens/SimpleButtonExtended.h"
#include "shell/AppDataStore.h"
#include "shell/QuizApp.h"
#include <QDir>
#include <memory>

// The home screen's rate button and its prompt together: the button opens
// the prompt, and a counted rating takes the button away, at once and on
// every later home screen.
class TestRatingHome : public QObject
{
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ManualAnimationDriver> m_driver;
    std::unique_ptr<GameWindow> m_window;
    std::unique_ptr<LoopbackHttpServer> m_server;
    QuizApp* m_app = nullptr;

    void Tap(const QGraphicsItem* item)
    {
        QVERIFY(item && item->isVisible());
        QTest::mouseClick(m_window->viewport(), Qt::LeftButton, {}, m_window->mapFromScene(item->mapToScene(0, 0)));
    }
    RatingDialog* Prompt() const
    {
        for (QGraphicsItem* child : m_app->childItems())
            if (auto* dialog = qobject_cast<RatingDialog*>(child->toGraphicsObject()); dialog && !dialog->IsClosed())
                return dialog;
        return nullptr;
    }
    SimpleButtonExtended* RateButton() const
    {
        OpeningScreen_Pellorin* home = m_app->GetOpeningScreen();
        return home && !home->NavigationButtons().isEmpty() ? home->NavigationButtons().first() : nullptr;
    }

private slots:
    void init()
    {
        QDir(Paths::StorageDir()).removeRecursively();
        m_clock = std::make_unique<ManualClock>(1000);
        m_server = std::make_unique<LoopbackHttpServer>();
        m_server->SetReply(200, "google=play.example/store/apps/details?id%3Dcom.pellorin.app");
        qputenv("PELLORIN_MAKER_SITE", m_server->Site().toUtf8());
        Browser::SetTestHook([](const QUrl&) {});
        m_window = std::make_unique<GameWindow>();
        m_window->resize(320, 480);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_app = new QuizApp();
        m_app->AttachToWindow(m_window.get());
        m_app->OnResize(QSize(320, 480));
        m_driver = std::make_unique<ManualAnimationDriver>(m_clock.get());
        m_driver->Install();
    }
    void cleanup()
    {
        m_driver->Uninstall();
        delete m_app;
        m_app = nullptr;
        m_window.reset();
        m_driver.reset();
        m_server.reset();
        m_clock.reset();
        Browser::SetTestHook({});
        qunsetenv("PELLORIN_MAKER_SITE");
    }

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
        for (int i = 0; i < 2; ++i)
            QVERIFY(m_app->DataStore().CountGameStart());
        m_app->ShowOpeningScreen();
        QVERIFY(!RateButton());  // two started games are not enough
        QVERIFY(m_app->DataStore().CountGameStart());
        m_app->ShowOpeningScreen();
        m_driver->Advance(1000);
        SimpleButtonExtended* rate = RateButton();
        QVERIFY(rate);

        Tap(rate);
        RatingDialog* dialog = Prompt();
        QVERIFY(dialog);
        m_driver->Advance(16);
        Tap(dialog->RateNowButton());
        QTRY_COMPARE(dialog->StateName(), RatingDialog::OPENING_URL);
        const qint64 opened = Clock::NowMs();
        m_driver->Advance(2016);
        m_clock->Set(opened + yesAfterMs);
        Tap(dialog->RatedYesButton());
        QVERIFY(!Prompt());
        QCOMPARE(rate->isVisible(), !counted);

        m_app->ShowOpeningScreen();
        m_driver->Advance(1000);
        QCOMPARE(RateButton() != nullptr, !counted);
    }
};

PELLORIN_TEST_MAIN(TestRatingHome)
#include "tst_ratinghome.moc"
