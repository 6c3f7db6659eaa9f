#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace Fixtures {

// Stores a word row (question and answer alike) with the given counts; its
// pk_ID. A failing insert ends the test program: the fixture is broken.
inline int InsertWord(const QSqlDatabase& db, const QString& text, const QString& topic, const QString& type,
                      int nRight = 0, int nWrong = 0)
{
    QSqlQuery query(db);
    query.prepare("INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers) "
                  "VALUES ('2026-01-01T00:00:00.000', :q, :q, :type, :topic, :r, :w)");
    query.bindValue(":q", text);
    query.bindValue(":type", type);
    query.bindValue(":topic", topic);
    query.bindValue(":r", nRight);
    query.bindValue(":w", nWrong);
    if (!query.exec())
        qFatal("%s", qPrintable(query.lastError().text()));
    return query.lastInsertId().toInt();
}

}  // namespace Fixtures
