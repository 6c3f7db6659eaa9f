#pragma once
#include "platform/AnimationDriver.h"
#include "platform/GameWindow.h"
#include "data/CustomWordQueries.h"
#include "data/WordDatabase.h"
#include "media/AudioInterfaceManager.h"
#include "app/QuizApp.h"
#include <QSqlQuery>
#include <QtTest>
#include <memory>

// One launch of the real application on a shown window, against the test
// program's storage folder, with the manual animation driver: for tests of
// the home, welcome and options screens through real presses on the view.
struct HomeLaunch
{
    std::unique_ptr<GameWindow> window;
    QuizApp* app = nullptr;
    ManualAnimationDriver driver;

    explicit HomeLaunch(QSize size = QSize(320, 480))
    {
        window = std::make_unique<GameWindow>();
        window->resize(size);
        window->show();
        app = new QuizApp();
        app->AttachToWindow(window.get());
        app->OnResize(size);
        QVERIFY(QTest::qWaitFor([this] { return app->XMLdata() != nullptr; }, 10000));
        // A game starts only once every interface sound is ready.
        QVERIFY(QTest::qWaitFor([this] {
            return app->InterfaceSounds() && app->InterfaceSounds()->GetCacheAssestsPercentageReady() >= 100.0;
        }, 10000));
        driver.Install();
    }
    ~HomeLaunch()
    {
        driver.Uninstall();
        delete app;
        window.reset();
    }

    QPoint ViewPoint(const QGraphicsItem* item, QPointF local = {}) const
    {
        return window->mapFromScene(item->mapToScene(local));
    }
    void Tap(const QGraphicsItem* item, QPointF local = {}) const
    {
        QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, ViewPoint(item, local));
    }
    // A finger drag between two view points, in a few moves.
    void Drag(QPoint from, QPoint to) const
    {
        QWidget* viewport = window->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(viewport, from + (to - from) * i / 4);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    }

    // Recorded words straight into a custom list (their sound files are not made).
    void AddCustomWords(const QString& listKey, int n) const
    {
        for (int i = 0; i < n; ++i) {
            QSqlQuery q(app->GetDB());
            q.prepare("INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers)"
                      " VALUES (datetime('now'), :w, :w, :type, :topic, 0, 0)");
            q.bindValue(":w", QStringLiteral("w%1").arg(i));
            q.bindValue(":type", CustomWordQueries::WORD_TYPE);
            q.bindValue(":topic", listKey);
            QVERIFY(q.exec());
            const QVariant word = q.lastInsertId();
            // A custom word is playable with its sound row.
            q.prepare("INSERT INTO MediaFiles (created_ts, topic, type, fileName, fk_questionTable)"
                      " VALUES (datetime('now'), :topic, :type, :file, :word)");
            q.bindValue(":topic", listKey);
            q.bindValue(":type", WordDatabase::SOUND_TYPE);
            q.bindValue(":file", QStringLiteral("w%1_0").arg(i));
            q.bindValue(":word", word);
            QVERIFY(q.exec());
        }
    }
};
