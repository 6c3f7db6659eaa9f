/*
 * Keeps the scenarios in order of registration, in a list built on first use so other files'
 * static initialisers can register.
 */
#include "shots/ShotScenarios.h"

namespace {
QList<ShotScenario>& Registry()
{
    static QList<ShotScenario> scenarios;
    return scenarios;
}
}

bool ShotScenarios::Register(const QString& name, std::function<void(QuizApp&)> setUp)
{
    Registry().append({name, std::move(setUp)});
    return true;
}

const QList<ShotScenario>& ShotScenarios::All() { return Registry(); }
