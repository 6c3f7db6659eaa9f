#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace Fixtures {

// The first profile's id: the one profile of a fresh database.
inline constexpr int PLAYER_1 = 1;

// Sets the profile's counts of the word (none stored for 0 and 0).
inline void SetCounts(const QSqlDatabase& db, int profileId, int wordId, int nRight, int nWrong)
{
    if (nRight == 0 && nWrong == 0)
        return;
    QSqlQuery query(db);
    query.prepare("INSERT OR REPLACE INTO WordStats (fk_profile, fk_question, nRightAnswers, nWrongAnswers) "
                  "VALUES (:p, :q, :r, :w)");
    query.bindValue(":p", profileId);
    query.bindValue(":q", wordId);
    query.bindValue(":r", nRight);
    query.bindValue(":w", nWrong);
    if (!query.exec())
        qFatal("%s", qPrintable(query.lastError().text()));
}

// Stores a word row (question and answer alike) with the given counts of the
// first profile; its pk_ID. A failing insert ends the test program: the
// fixture is broken.
inline int InsertWord(const QSqlDatabase& db, const QString& text, const QString& topic, const QString& type,
                      int nRight = 0, int nWrong = 0)
{
    QSqlQuery query(db);
    query.prepare("INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers) "
                  "VALUES ('2026-01-01T00:00:00.000', :q, :q, :type, :topic, 0, 0)");
    query.bindValue(":q", text);
    query.bindValue(":type", type);
    query.bindValue(":topic", topic);
    if (!query.exec())
        qFatal("%s", qPrintable(query.lastError().text()));
    const int id = query.lastInsertId().toInt();
    SetCounts(db, PLAYER_1, id, nRight, nWrong);
    return id;
}

}  // namespace Fixtures
