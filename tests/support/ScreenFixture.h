#pragma once
#include "platform/AnimationDriver.h"
#include "platform/GameWindow.h"
#include "app/QuizApp.h"
#include "data/DatabaseRepair.h"
#include <QGraphicsItem>
#include <QtTest>
#include <memory>

// A real application on a shown 320 x 480 window, with the manual animation
// driver, for tests that press real buttons on the real view.
struct ScreenFixture
{
    std::unique_ptr<GameWindow> window;
    QuizApp* app = nullptr;
    ManualAnimationDriver driver;

    void SetUp(QSize size = QSize(320, 480))
    {
        window = std::make_unique<GameWindow>();
        window->resize(size);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        app = new QuizApp();
        app->AttachToWindow(window.get());
        app->OnResize(size);
        // The app writes to its database only once the check after the first
        // paint has passed; so does a test that stores rows itself.
        QVERIFY(QTest::qWaitFor([this] { return app->Repair().IsSettled(); }, 10000));
        driver.Install();
    }
    void TearDown()
    {
        driver.Uninstall();
        delete app;
        app = nullptr;
        window.reset();
    }

    QPoint ViewPoint(const QGraphicsItem* item, QPointF local = {}) const
    {
        return window->mapFromScene(item->mapToScene(local));
    }
    // A press and release on the item's origin, as a finger would.
    void Tap(const QGraphicsItem* item, QPointF local = {}) const
    {
        QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, ViewPoint(item, local));
    }
    // Lets a dialog drop in and settle.
    void Settle() { driver.Advance(900); }
};
