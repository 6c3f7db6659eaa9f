#pragma once
#include <QList>
#include <QString>
#include <functional>

class QuizApp;

// Named screenshot scenarios: each puts a fresh, attached application into one
// state worth looking at. Registered beside the screens they show and rendered
// by the screenshot tool at the reference sizes.
struct ShotScenario
{
    QString name;
    std::function<void(QuizApp&)> setUp;
};

class ShotScenarios
{
public:
    static bool Register(const QString& name, std::function<void(QuizApp&)> setUp);
    static const QList<ShotScenario>& All();
};

#define PELLORIN_SHOT_CAT2(a, b) a##b
#define PELLORIN_SHOT_CAT(a, b) PELLORIN_SHOT_CAT2(a, b)
// Defines and registers a scenario: PELLORIN_SHOT("name") { ...use app... }
#define PELLORIN_SHOT(name)                                                          \
    static void PELLORIN_SHOT_CAT(shot_, __LINE__)(QuizApp & app);                   \
    static const bool PELLORIN_SHOT_CAT(shotRegistered_, __LINE__) =                 \
        ShotScenarios::Register(name, PELLORIN_SHOT_CAT(shot_, __LINE__));           \
    static void PELLORIN_SHOT_CAT(shot_, __LINE__)([[maybe_unused]] QuizApp & app)
