#pragma once
#include "data/DataConfig.h"
#include <QSize>
#include <QString>

// Fixed at build time. The settings the word data reads live in
// data/DataConfig.h and are repeated here for the app and the screens.
enum class AppStore : int { APPLE = 0, AMAZON = 1, GOOGLE = 2, AMBREL = 3, LAUNCHPAD = 4 };

namespace BuildConfig {
inline constexpr bool m_bProductionBuild = PELLORIN_PRODUCTION_BUILD;
inline const QString APP_NAME = QStringLiteral("Pellorin");
inline const QString APP_CODE = QStringLiteral("Pellorin");
inline const QString APP_TOPIC = QStringLiteral("Kids");
inline const QString DATA_FILE_NAME = DataConfig::DATA_FILE_NAME;
inline const QString SHARED_OBJECT_NAME = QStringLiteral("PellorinData1.0");
inline const QString DB_NAME = DataConfig::DB_NAME;
inline constexpr int DB_VERSION = DataConfig::DB_VERSION;
inline constexpr AppStore m_appStore = AppStore::GOOGLE;
inline const QString m_assumeOrientation = QStringLiteral("portrait");
inline constexpr bool CAN_USE_DECOY_WORDS = DataConfig::CAN_USE_DECOY_WORDS;
inline constexpr int EXTENDED_CUSTOM_WORD_LISTS = DataConfig::EXTENDED_CUSTOM_WORD_LISTS;
inline constexpr double SCREEN_TRANSITION_TIME = 0.25;  // seconds, linear easing
inline constexpr QSize m_AMBRELstageSize{550, 440};
}
