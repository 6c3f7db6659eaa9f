#pragma once
#include <QString>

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

// `anyResults`: the results log holds a game; `anyProblemWords`: some word
// is a problem word; `canShowRateButton`: the rating prompt's eligibility.
NavigationOffers DecideOffers(bool anyResults, bool anyProblemWords, bool canShowRateButton);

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
