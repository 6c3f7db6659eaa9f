#pragma once
// One attached application with its data file read and its effects loaded,
// run on manual time: the base of the game tests, which add what they look at.
#include "game/PagesScreen.h"
#include "media/AudioInterfaceManager.h"
#include "platform/AnimationDriver.h"
#include "platform/Clock.h"
#include "platform/GameWindow.h"
#include "platform/Paths.h"
#include "app/QuizApp.h"
#include "ui/Settings.h"
#include "support/ManualTime.h"
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <functional>

struct GameFixture
{
    GameWindow window;
    QuizApp* app = nullptr;
    ManualClock clock {1000};
    ManualAnimationDriver driver {&clock};

    // `prepare` runs on the new application before it is attached (e.g. to
    // give it other game pieces).
    explicit GameFixture(bool waitForEffects = true, const QString& packagedDir = QString(),
                         const std::function<void(QuizApp&)>& prepare = {})
    {
        Paths::SetPackagedDirOverride(packagedDir);
        app = new QuizApp();
        if (prepare)
            prepare(*app);
        window.resize(320, 480);
        window.show();
        app->AttachToWindow(&window);
        if (waitForEffects) {
            const bool ready = QTest::qWaitFor([this] { return app->XMLdata() != nullptr; }, 10000)
                && QTest::qWaitFor([this] { return app->InterfaceSounds()
                                                && app->InterfaceSounds()->GetCacheAssestsPercentageReady() == 100.0; },
                                   10000);
            if (!ready)
                qWarning("the data file or the effects did not arrive");
        }
        driver.Install();
    }
    ~GameFixture()
    {
        driver.Uninstall();
        delete app;
        QCoreApplication::processEvents();
        Paths::SetPackagedDirOverride(QString());
    }

    PagesScreen* screen() const { return app->Navigation().GetPagesScreen(); }
    QString state() const { return screen() ? screen()->CurrentStateName() : QString(); }

    void Run(qint64 ms) { ManualTime::Run(driver, ms); }
    bool RunUntil(const std::function<bool()>& condition, qint64 realMs = 10000)
    {
        return ManualTime::RunUntil(driver, condition, realMs);
    }

    // Starts a game of the level as the home screen does.
    void StartGame(const QString& level, int nQuestions)
    {
        QuizApp::GetApp()->DataStore().GetSettings().SetNquestionsPerGame(nQuestions);
        app->DataStore().SetLevelKey(level);
        app->Navigation().OnOpeningScreen_SelectionMade(QStringLiteral("smart"));
    }

    int Query(const QString& sql) const
    {
        QSqlQuery q(app->GetDB());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
    int WordCount(const char* column, int key) const
    {
        // The first profile's count; 0 for a word it never answered.
        return Query(QStringLiteral("SELECT COALESCE((SELECT %1 FROM WordStats WHERE fk_profile = 1 AND fk_question = %2), 0)")
                         .arg(column)
                         .arg(key));
    }
    int ResultsRows() const { return Query(QStringLiteral("SELECT COUNT(*) FROM QuizResults")); }
};
