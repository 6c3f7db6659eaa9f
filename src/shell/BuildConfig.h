/*
 * Gives the rest of the app one place for its names, file names, store and limits; the variables
 * are inline, so several source files can include them without duplicate definitions.
 */
#pragma once
#include <QSize>
#include <QString>

// Fixed at build time.
enum class AppStore : int { APPLE = 0, AMAZON = 1, GOOGLE = 2, AMBREL = 3, LAUNCHPAD = 4 };

namespace BuildConfig {
// The build must define this macro, or nothing that includes this header compiles.
inline constexpr bool m_bProductionBuild = PELLORIN_PRODUCTION_BUILD;
inline const QString APP_NAME = QStringLiteral("Pellorin");
inline const QString APP_CODE = QStringLiteral("Pellorin");
inline const QString APP_TOPIC = QStringLiteral("Kids");
inline const QString DATA_FILE_NAME = QStringLiteral("Pellorin-DATA.xml");
inline const QString SHARED_OBJECT_NAME = QStringLiteral("PellorinData1.0");
inline const QString DB_NAME = QStringLiteral("Pellorin1_0.db");
inline constexpr int DB_VERSION = 2;
// Sent as store=2 in the form links; LAUNCHPAD here would turn the welcome screen off.
inline constexpr AppStore m_appStore = AppStore::GOOGLE;
inline const QString m_assumeOrientation = QStringLiteral("portrait");
inline constexpr bool CAN_USE_DECOY_WORDS = true;
inline constexpr int EXTENDED_CUSTOM_WORD_LISTS = 8;
inline constexpr double SCREEN_TRANSITION_TIME = 0.25;  // seconds, linear easing
inline constexpr QSize m_AMBRELstageSize{550, 440};
}
