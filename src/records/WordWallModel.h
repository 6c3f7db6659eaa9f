#pragma once
#include "data/PracticeQueries.h"
#include <QList>
#include <QObject>

// The word wall's data apart from its nodes: the level's tiles, how many a
// page holds, the page on show and the count of each state.
class WordWallModel : public QObject
{
    Q_OBJECT
public:
    using Tile = PracticeQueries::WordTile;
    struct Counts
    {
        int fresh = 0, learning = 0, known = 0, due = 0;
    };

    void SetTiles(QList<Tile> tiles);
    void SetPageSize(int tilesPerPage);
    // The page on show, kept within the pages.
    void SetPage(int page);
    bool Next();
    bool Previous();

    const QList<Tile>& Tiles() const { return m_tiles; }
    int PageSize() const { return m_pageSize; }
    int PageCount() const;
    int Page() const { return m_page; }
    QList<Tile> PageTiles() const;
    Counts GetCounts() const { return m_counts; }

signals:
    void Changed();

private:
    QList<Tile> m_tiles;
    int m_pageSize = 1;
    int m_page = 0;
    Counts m_counts;
};
