#pragma once
#include "data/PracticeQueries.h"
#include "data/RecordsQueries.h"
#include <QImage>
#include <QList>
#include <QString>

// Everything a child's progress report shows, gathered before it is drawn:
// who, over which days, each level's words by state, the 30-day chart, the
// problem words and the latest results.
struct ReportData
{
    struct Level
    {
        QString key;
        QString name;  // a custom list by its own name
        QList<PracticeQueries::WordTile> words;
    };

    QString childName;
    QImage face;        // the child's picture, drawn by the caller (may be null)
    int firstDay = -1;  // the child's first answer (local day); -1: none yet
    int today = 0;
    QList<Level> levels;
    QList<PracticeQueries::ProgressDay> chart;
    QList<RecordsQueries::ProblemWord> problemWords;
    QList<RecordsQueries::Result> results;
};
