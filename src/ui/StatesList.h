#pragma once
#include <QList>
#include <QString>
#include <optional>

// One declared step of a StatesList: a name and an optional time limit.
class State
{
public:
    explicit State(QString name, qint32 maxDuration = -1)
        : m_name(std::move(name)), m_maxDuration(maxDuration) {}

    const QString& GetName() const { return m_name; }
    // Milliseconds the state may last; negative means no limit.
    qint32 GetMaxDuration() const { return m_maxDuration; }
    // States are compared by name; none (nullptr) is never the same state.
    bool isSameState(const State* other) const { return other && other->m_name == m_name; }
    // " *name*", plus " (duration=N)" when the limit is above 0; used in log messages.
    QString ToString() const;

private:
    QString m_name;
    qint32 m_maxDuration;
};

// A small named-state machine: states are declared up front, the owner changes
// them by name (or "PREV") and asks whether the current one has run out of time.
// It has no timer of its own and never changes state by itself.
class StatesList
{
public:
    explicit StatesList(QString ownerName, int tracerLevel = 1);

    // Duplicate names are allowed; lookups find the first.
    void AddValidState(const QString& name, qint32 maxDuration = -1);
    // Accepted only when not blocked, the name is declared and differs from the current state.
    bool change(const QString& name);

    QString GetCurrentStateName() const;
    bool IsStateName(const QString& name) const;
    qint64 GetStateElapsedTime() const;
    // Limit minus elapsed time: negative once run out, and always negative without a limit.
    // 0 while there is no current state.
    qint64 GetStateRemainingTime() const;
    // Time spent blocked counts against the limit until changes are unblocked again.
    bool IsCurrentStateTimedout() const;
    void BlockStateChanges(bool block);

private:
    const State* FindState(const QString& name) const;
    static QString Describe(const std::optional<State>& state);

    QString m_name;
    int m_tracerLevel;
    QList<State> m_validStates;
    std::optional<State> m_currentState;
    std::optional<State> m_previousState;
    qint64 m_stateStartTimestamp = 0;
    bool m_bBlockStateChanges = false;
    qint64 m_changesBlockedTimestamp = 0;
    qint64 m_changesUnblockedTimestamp = 0;
};
