/*
 * Holds the home screen's choices as plain functions of their arguments, with no stored state, so
 * the same input gives the same buttons, art name or message.
 */
#include "home/HomeRules.h"

namespace HomeRules {

NavigationOffers DecideOffers(bool anyResults, bool anyProblemWords, bool canShowRateButton)
{
    NavigationOffers offers;
    offers.rate = canShowRateButton;
    offers.results = anyResults;
    offers.problemWords = anyProblemWords;
    return offers;
}

QString LevelButtonArt(const QString& label, bool firstPanel)
{
    return firstPanel && label.size() < 5 ? ONE_LINE_ART : TWO_LINE_ART;
}

// The order of the tests matters: 0 and 1 have their own wording and must be caught before the
// general shortage. With 10 questions per game, 4 words give "only 4" and 10 give no message.
QString PlayMessage(int nWords, int questionsPerGame)
{
    if (nWords <= 0)
        return QStringLiteral("Before playing, you need to add custom words to this list.\n\n"
                              "Please press on the \"Manage Custom Words\" button.");
    if (nWords == 1)
        return QStringLiteral("There is only 1 custom word in this list. "
                              "You can add more by pressing on the \"Manage Custom Words\" button.");
    if (nWords < questionsPerGame)
        return QStringLiteral("There are only %1 custom words in this list. "
                              "You can add more by pressing on the \"Manage Custom Words\" button.")
            .arg(nWords);
    return QString();
}

QString RateButtonArt(int variant)
{
    // A number outside 1 to 3 falls back to the first art, so 0 and 7 both name
    // "RateThisApp1_button_art".
    return QStringLiteral("RateThisApp%1_button_art").arg(variant >= 1 && variant <= 3 ? variant : 1);
}

}  // namespace HomeRules
