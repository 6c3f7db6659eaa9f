/*
 * Builds the home screen's levels and owns them in two vectors, from which the getters lend plain
 * pointers. Build must run before any lookup finds a level. Running it again destroys the old
 * levels, so pointers lent earlier must be dropped. A rename goes through RefreshLevelDataName,
 * which changes the level in place and keeps those pointers valid.
 */
#include "data/LevelCatalogue.h"
#include "data/DataConfig.h"

namespace {
// The list borrows the levels in panel order; the vectors keep ownership.
QList<LevelData*> Pointers(const std::vector<std::unique_ptr<LevelData>>& levels)
{
    QList<LevelData*> list;
    for (const auto& level : levels)
        list.append(level.get());
    return list;
}
}

LevelCatalogue::LevelCatalogue(NameLookup customListName) : m_customListName(std::move(customListName)) {}

void LevelCatalogue::Build()
{
    m_standard.clear();
    m_extended.clear();
    const auto add = [](auto& list, const QString& name, const QString& key, bool custom, bool extra) {
        list.push_back(std::make_unique<LevelData>(name, key, custom, extra));
    };
    add(m_standard, QStringLiteral("PK"), QStringLiteral("1"), false, false);
    add(m_standard, QStringLiteral("K"), QStringLiteral("2"), false, false);
    // The key is not the grade number: grade 1 has key 3, and grade 3 has key 5.
    add(m_standard, QStringLiteral("Grade\n1"), QStringLiteral("3"), false, false);
    add(m_standard, QStringLiteral("Grade\n2"), QStringLiteral("4"), false, false);
    add(m_standard, QStringLiteral("Grade\n3"), QStringLiteral("5"), false, false);
    add(m_standard, QStringLiteral("All\nLevels"), LevelData::ALL_LEVELS_KEY, false, false);
    const int customLists = DataConfig::CUSTOM_WORD_LISTS;
    for (int i = 1; i <= customLists; ++i) {
        const QString key = QStringLiteral("custom%1").arg(i);
        // List 2 still goes to the standard panel, while list 3 is the first in the extended one
        // and is marked extra.
        add(i <= 2 ? m_standard : m_extended, m_customListName(key), key, true, i > 2);
    }
}

LevelData* LevelCatalogue::GetLevelByKey(const QString& key) const
{
    for (const auto* list : {&m_standard, &m_extended})
        for (const auto& level : *list)
            if (level->GetDBKey() == key)
                return level.get();
    return nullptr;
}

LevelData* LevelCatalogue::GetStandardLevelData(int i) const
{
    return i >= 0 && i < GetNstandardLevels() ? m_standard[i].get() : nullptr;
}

LevelData* LevelCatalogue::GetExtendedLevelData(int i) const
{
    return i >= 0 && i < GetNextendedLevels() ? m_extended[i].get() : nullptr;
}

QList<LevelData*> LevelCatalogue::GetStandardLevelsArray() const { return Pointers(m_standard); }
QList<LevelData*> LevelCatalogue::GetExtendedLevelsArray() const { return Pointers(m_extended); }

void LevelCatalogue::RefreshLevelDataName(LevelData& level) const
{
    // The lookup is asked whatever kind of level this is, so pass custom levels, whose keys name
    // lists.
    level.SetName(m_customListName(level.GetDBKey()));
}

QString LevelCatalogue::ResultsLogName(const QString& key) const
{
    const LevelData* level = GetLevelByKey(key);
    // Key 3 gives "Grade 1", with the button label's line break turned into a space.
    return level ? level->GetResultsLogTableLevelName() : QString();
}
