#pragma once
#include "data/DataStores.h"
#include "data/PracticeQueries.h"
#include <QFuture>
#include <QList>
#include <QString>
#include <optional>

class QThreadPool;

// The word wall's first reads: the level's words with the child's states
// (started when made) and the chart's days (started when asked), each on a
// worker thread over a connection of its own, so that the UI thread builds
// and paints the screen meanwhile and only takes the results. A file open read-only keeps its word states in temporary tables
// that only the app's connection sees: then nothing is started and the
// screen reads them itself.
class WordWallReading
{
public:
    WordWallReading() = default;
    WordWallReading(const DataStores& data, int profileId, const QString& levelKey, int today);

    // Starts reading the chart's days, once.
    void StartDays();
    // What the worker read (waiting for it while it reads), once; nothing
    // when no read was started or it was taken or dropped.
    std::optional<QList<PracticeQueries::WordTile>> TakeTiles();
    std::optional<QList<PracticeQueries::ProgressDay>> TakeDays();
    // The words' read, for work to follow it on a worker (invalid when there
    // is none), and the threads it runs on.
    QFuture<QList<PracticeQueries::WordTile>> TilesRead() const { return m_tiles; }
    static QThreadPool* Pool();
    // The days' read, to be told when it has ended (invalid when there is none).
    QFuture<QList<PracticeQueries::ProgressDay>> DaysRead() const { return m_days; }
    // What the worker read may be out of date (an answer came): the screen
    // reads afresh itself from now on.
    void Drop();

private:
    QString m_path;  // empty: nothing (more) to read on workers
    int m_profileId = 0;
    QString m_levelKey;
    int m_today = 0;
    QFuture<QList<PracticeQueries::WordTile>> m_tiles;
    QFuture<QList<PracticeQueries::ProgressDay>> m_days;
};
