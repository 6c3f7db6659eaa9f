#pragma once
#include "data/LevelData.h"
#include <QList>
#include <functional>
#include <memory>
#include <vector>

// The levels offered on the home screen: the standard panel (five grade
// levels, all levels, custom lists 1 and 2) and the extended panel (custom
// lists 3 to 10). Custom list names come from a lookup, normally the database.
class LevelCatalogue
{
public:
    using NameLookup = std::function<QString(const QString& listKey)>;

    explicit LevelCatalogue(NameLookup customListName);

    // Builds both lists anew, reading every custom list's name.
    void Build();

    // The first level with the key, standard list first; none when unknown.
    LevelData* GetLevelByKey(const QString& key) const;
    // The name a finished game of that level is stored under in the results log;
    // "" for a key that names no level.
    QString ResultsLogName(const QString& key) const;
    int GetNstandardLevels() const { return int(m_standard.size()); }
    int GetNextendedLevels() const { return int(m_extended.size()); }
    // None when `i` is out of range.
    LevelData* GetStandardLevelData(int i) const;
    LevelData* GetExtendedLevelData(int i) const;
    QList<LevelData*> GetStandardLevelsArray() const;
    QList<LevelData*> GetExtendedLevelsArray() const;
    // Re-reads the level's name after its list was renamed.
    void RefreshLevelDataName(LevelData& level) const;

private:
    NameLookup m_customListName;
    std::vector<std::unique_ptr<LevelData>> m_standard;
    std::vector<std::unique_ptr<LevelData>> m_extended;
};
