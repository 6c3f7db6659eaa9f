#pragma once
#include "data/WordStateRule.h"
#include "support/SqlRows.h"
#include <QList>
#include <QString>
#include <QtGlobal>

namespace Fixtures {

// A history written as "<day><kind> ...": q a quick right first tap (1.2 s),
// s a slow right one (4 s), m a miss (a wrong first tap), r a right tap after
// a miss on the same question, and Q/S the edges of quick (3.0 s / 3.001 s).
inline QList<AnswerFact> History(const QString& text)
{
    QList<AnswerFact> history;
    for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QChar kind = token.back();
        const int day = token.chopped(1).toInt();
        switch (kind.toLatin1()) {
        case 'q': history.append({day, true, true, 1200}); break;
        case 's': history.append({day, true, true, 4000}); break;
        case 'm': history.append({day, false, true, 900}); break;
        case 'r': history.append({day, true, false, 800}); break;
        case 'Q': history.append({day, true, true, 3000}); break;
        case 'S': history.append({day, true, true, 3001}); break;
        default: qFatal("bad history token %s", qPrintable(token));
        }
    }
    return history;
}

// Every derived word-state row of every child (WordStateStore's tables), for
// comparing what the triggers kept with what a rebuild derives.
inline QStringList DerivedRows(const QSqlDatabase& db)
{
    return SqlRows::Rows(db, "SELECT 'state', profileId, wordId, topic, asked, known, daysCounted, lastDay, reviewStep, "
                             "dueDay, lastRow, nTimes, t0, t1, t2, t3, t4, t5, t6, t7, t8 FROM WordState "
                             "ORDER BY profileId, wordId")
        + SqlRows::Rows(db, "SELECT 'known', profileId, topic, day, delta FROM ChartKnown WHERE delta <> 0 "
                            "ORDER BY profileId, topic, day")
        + SqlRows::Rows(db, "SELECT 'games', profileId, day, games FROM ChartGames ORDER BY profileId, day");
}

}  // namespace Fixtures
