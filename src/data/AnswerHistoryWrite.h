#pragma once
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Answers brought into one child's answer log in bulk (an import): each
// word's answers join the ones the child has of it in the order they were
// given (by time, the device's own first on a tie), and every row's standing
// is folded with WordStateRule as logging does, so the log reads as if the
// taps had been logged on this device. Runs inside the caller's transaction;
// the caller rolls back on failure.
class AnswerHistoryWrite
{
public:
    struct Answer
    {
        qint64 answeredAt = 0;  // wall-clock ms
        int localDay = 0;
        qint64 gameId = 0;
        bool right = false;
        bool firstTap = true;
        int responseMs = 0;
    };

    explicit AnswerHistoryWrite(QSqlDatabase db) : m_db(std::move(db)) {}

    // Adds the answers (by the device's word id, in the order they were given)
    // to the profile's log. `profileIsNew`: the profile has no rows yet, so
    // none is read. False with a reason when a statement fails.
    bool Add(int profileId, const QHash<int, QList<Answer>>& byWord, bool profileIsNew, QString* error);

private:
    QSqlDatabase m_db;
};
