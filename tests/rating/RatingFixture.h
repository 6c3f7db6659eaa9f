#pragma once
// The real app on a shown 320 x 480 window, its maker's site a loopback HTTP
// server and its browser captured, on animation time moved by hand: what the
// rating tests share.
#include "support/LoopbackHttpServer.h"
#include "platform/AnimationDriver.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "rating/RatingDialog.h"
#include "app/QuizApp.h"
#include <QDir>
#include <QTest>
#include <memory>

class RatingFixture
{
protected:
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ManualAnimationDriver> m_driver;
    std::unique_ptr<GameWindow> m_window;
    std::unique_ptr<LoopbackHttpServer> m_server;
    QuizApp* m_app = nullptr;
    QList<QUrl> m_opened;  // addresses handed to the browser

    // `beforeDriver` runs on the attached app before manual time starts.
    void SetUpApp(const QDateTime& wallNow, const QByteArray& linksReply,
                  const std::function<void()>& beforeDriver = {})
    {
        QDir(Paths::StorageDir()).removeRecursively();
        m_clock = wallNow.isValid() ? std::make_unique<ManualClock>(1000, wallNow) : std::make_unique<ManualClock>(1000);
        m_server = std::make_unique<LoopbackHttpServer>();
        m_server->SetReply(200, linksReply);
        qputenv("PELLORIN_MAKER_SITE", m_server->Site().toUtf8());
        m_opened.clear();
        Browser::SetTestHook([this](const QUrl& url) { m_opened << url; });
        m_window = std::make_unique<GameWindow>();
        m_window->resize(320, 480);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_app = new QuizApp();
        m_app->AttachToWindow(m_window.get());
        m_app->OnResize(QSize(320, 480));
        if (beforeDriver)
            beforeDriver();
        m_driver = std::make_unique<ManualAnimationDriver>(m_clock.get());
        m_driver->Install();
    }
    void TearDownApp()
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

    void Tap(const QGraphicsItem* item)
    {
        QVERIFY(item && item->isVisible());
        QTest::mouseClick(m_window->viewport(), Qt::LeftButton, {}, m_window->mapFromScene(item->mapToScene(0, 0)));
    }
    // The prompt on screen, or none.
    RatingDialog* Prompt() const
    {
        for (QGraphicsItem* child : m_app->childItems())
            if (auto* dialog = qobject_cast<RatingDialog*>(child->toGraphicsObject()); dialog && !dialog->IsClosed())
                return dialog;
        return nullptr;
    }
};
