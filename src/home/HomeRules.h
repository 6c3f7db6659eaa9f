#pragma once
#include <QString>
#include <functional>

// The home screen's decisions, apart from its nodes: which navigation buttons
// are offered, which art a level button wears and what a level press says.
namespace HomeRules {

// The navigation band, top row first: rate, "View Results", "View Problem Words".
struct NavigationOffers
{
    bool rate = false;
    bool results = false;
    bool problemWords = false;
};

// The presence query of the results log.
inline const QString RESULTS_PRESENCE_SQL = QStringLiteral("SELECT created_ts FROM QuizResults LIMIT 1");

// `oneRowFound` runs a fixed query and tells whether it found a row (false on
// any error); `canShowRateButton` is the rating prompt's eligibility.
NavigationOffers DecideOffers(const std::function<bool(const QString&)>& oneRowFound, bool canShowRateButton);

inline const QString ONE_LINE_ART = QStringLiteral("LevelSelector2oneLine_button_art");
inline const QString TWO_LINE_ART = QStringLiteral("LevelSelector2_button_art");
// Panel 1 gives labels of fewer than 5 characters the one-line art; panel 2
// keeps the two-line art whatever the label.
QString LevelButtonArt(const QString& label, bool firstPanel);

// The message a press on a level with `nWords` words shows, or "" for none.
QString PlayMessage(int nWords, int questionsPerGame);

// The rate button's art for a draw of 1, 2 or 3.
QString RateButtonArt(int variant);

}  // namespace HomeRules
