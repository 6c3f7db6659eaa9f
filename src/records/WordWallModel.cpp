/*
 * Splits a list of word tiles into pages and emits Changed when the tiles, the page size or the
 * page is set. New tiles or a new page size can leave fewer pages, so both setters pull the page
 * back into range before they emit, and slots read settled values.
 */
#include "records/WordWallModel.h"
#include <algorithm>

void WordWallModel::SetTiles(QList<Tile> tiles)
{
    m_tiles = std::move(tiles);
    m_counts = Counts();
    using State = WordStateRule::State;
    for (const Tile& tile : m_tiles) {
        switch (tile.state) {
        case State::New: ++m_counts.fresh; break;
        case State::Learning: ++m_counts.learning; break;
        case State::Known: ++m_counts.known; break;
        case State::Due: ++m_counts.due; break;
        }
    }
    m_page = std::clamp(m_page, 0, PageCount() - 1);
    emit Changed();
}

void WordWallModel::SetPageSize(int tilesPerPage)
{
    m_pageSize = std::max(1, tilesPerPage);
    m_page = std::clamp(m_page, 0, PageCount() - 1);
    emit Changed();
}

// Rounds up: 25 tiles at 12 a page give 36 / 12 = 3. An empty list still counts as one page, which
// keeps the clamps' upper bound at 0 or more.
int WordWallModel::PageCount() const { return std::max(1, int((m_tiles.size() + m_pageSize - 1) / m_pageSize)); }

void WordWallModel::SetPage(int page)
{
    const int clamped = std::clamp(page, 0, PageCount() - 1);
    if (clamped == m_page)
        return;
    m_page = clamped;
    emit Changed();
}

bool WordWallModel::Next()
{
    const int before = m_page;
    SetPage(m_page + 1);
    return m_page != before;
}

bool WordWallModel::Previous()
{
    const int before = m_page;
    SetPage(m_page - 1);
    return m_page != before;
}

// The last page may be short: page 2 of those 25 tiles holds one.
QList<WordWallModel::Tile> WordWallModel::PageTiles() const { return m_tiles.mid(qsizetype(m_page) * m_pageSize, m_pageSize); }
