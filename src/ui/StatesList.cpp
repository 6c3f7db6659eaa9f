/*
 * Runs a named-state machine that moves only when its owner calls change. Names are looked up
 * among the declared states, and an accepted change copies the match into the current state,
 * remembers the one left and restarts the clock. The time queries compare that start with
 * Clock::NowMs on demand, and BlockStateChanges both refuses changes and records the pause that
 * the timeout check leaves out.
 */
#include "ui/StatesList.h"
#include "platform/Clock.h"
#include "platform/Tracer.h"

namespace {
const QString PREVIOUS_STATE = QStringLiteral("PREV");
const int ERROR_LOG_LEVEL = 1000;
}

QString State::ToString() const
{
    QString text = QStringLiteral(" *") + m_name + QLatin1Char('*');
    if (m_maxDuration > 0)
        text += QStringLiteral(" (duration=") + QString::number(m_maxDuration) + QLatin1Char(')');
    return text;
}

StatesList::StatesList(QString ownerName, int tracerLevel)
    : m_name(std::move(ownerName)), m_tracerLevel(tracerLevel)
{
}

void StatesList::AddValidState(const QString& name, qint32 maxDuration)
{
    m_validStates.append(State(name, maxDuration));
}

// The pointer refers into m_validStates and may dangle once another state is added, so change
// copies the state rather than keeping the pointer.
const State* StatesList::FindState(const QString& name) const
{
    for (const State& state : m_validStates) {
        if (state.GetName() == name)
            return &state;
    }
    return nullptr;
}

QString StatesList::Describe(const std::optional<State>& state)
{
    return state ? state->ToString() : QStringLiteral(" none");
}

bool StatesList::change(const QString& name)
{
    if (m_bBlockStateChanges)
        return false;
    SuperTracer::Log(QStringLiteral("| STATE MACHINE ") + m_name, 0);

    QString target = name;
    // PREV swaps the last two states rather than walking back through a history: after A then B,
    // PREV gives A and the next PREV gives B again. Before a second state has been entered it is
    // refused.
    if (target == PREVIOUS_STATE) {
        if (!m_previousState)
            return false;
        target = m_previousState->GetName();
    }

    const State* found = FindState(target);
    if (!found) {
        SuperTracer::Log(QStringLiteral("| ERROR: can't change FROM ") + Describe(m_currentState)
                             + QStringLiteral(" TO (invalid state) ") + target,
                         ERROR_LOG_LEVEL);
        return false;
    }
    // Asking for the current state again is refused and does not restart its clock.
    if (found->isSameState(m_currentState ? &*m_currentState : nullptr))
        return false;

    SuperTracer::Log(QStringLiteral("| change state FROM ") + Describe(m_currentState)
                         + QStringLiteral(" TO ") + found->ToString(),
                     m_tracerLevel);

    // The old state has to be saved before it is overwritten, or PREV would lead to the new one.
    m_previousState = m_currentState;
    m_currentState = *found;
    m_stateStartTimestamp = Clock::NowMs();
    // Clears the pause recorded under the old state, so it cannot extend the new state's limit.
    m_changesBlockedTimestamp = 0;
    m_changesUnblockedTimestamp = 0;
    return true;
}

QString StatesList::GetCurrentStateName() const
{
    return m_currentState ? m_currentState->GetName() : QString();
}

bool StatesList::IsStateName(const QString& name) const
{
    return m_currentState && m_currentState->GetName() == name;
}

qint64 StatesList::GetStateElapsedTime() const
{
    return Clock::NowMs() - m_stateStartTimestamp;
}

qint64 StatesList::GetStateRemainingTime() const
{
    if (!m_currentState)
        return 0;
    return qint64(m_currentState->GetMaxDuration()) - GetStateElapsedTime();
}

bool StatesList::IsCurrentStateTimedout() const
{
    // Only a negative limit means unlimited; a limit of 0 runs out as soon as any time has passed.
    if (!m_currentState || m_currentState->GetMaxDuration() < 0)
        return false;
    // The lapse is the latest finished pause. With a limit of 1000, a start at 0 and a pause from
    // 300 to 800, the state at 1400 counts 1400 - 500 = 900 and goes on; it times out after 1500.
    const qint64 blockedLapse = m_changesUnblockedTimestamp > m_changesBlockedTimestamp
        ? m_changesUnblockedTimestamp - m_changesBlockedTimestamp
        : 0;
    return GetStateElapsedTime() - blockedLapse > qint64(m_currentState->GetMaxDuration());
}

void StatesList::BlockStateChanges(bool block)
{
    m_bBlockStateChanges = block;
    if (block) {
        m_changesBlockedTimestamp = Clock::NowMs();
        // Zero marks the pause as still open, so the timeout check subtracts nothing until changes
        // are unblocked.
        m_changesUnblockedTimestamp = 0;
    } else {
        m_changesUnblockedTimestamp = Clock::NowMs();
    }
}
