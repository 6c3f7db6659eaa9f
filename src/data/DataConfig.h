#pragma once
#include <QString>

// Build settings that the word data reads: the data file and database names,
// the schema version, the custom lists and the decoy words. The ui layer's
// BuildConfig re-exports them under its own names.
namespace DataConfig {
inline const QString DATA_FILE_NAME = QStringLiteral("Pellorin-DATA.xml");
inline const QString DB_NAME = QStringLiteral("Pellorin1_0.db");
// 3: profiles, with per-profile word counts and results.
// 4: each child's word states derived from the answer log.
inline constexpr int DB_VERSION = 4;
// Whether the data file's decoy words are stored and kept out of games.
inline constexpr bool CAN_USE_DECOY_WORDS = true;
// Custom lists beyond the two every build has.
inline constexpr int EXTENDED_CUSTOM_WORD_LISTS = 8;
inline constexpr int CUSTOM_WORD_LISTS = 2 + EXTENDED_CUSTOM_WORD_LISTS;
}  // namespace DataConfig
