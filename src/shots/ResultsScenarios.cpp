// Screenshot scenarios of the results dialog over the shade, one for each
// number of stars.
#include "game/ResultsDialog.h"
#include "app/QuizApp.h"
#include "shots/ShotScenarios.h"

namespace {
ResultsDialog* ShowResults(QuizApp& app, unsigned accuracy)
{
    auto* bkg = new ShapeNode;
    const QSizeF screen = app.GetLayout().size();
    bkg->FillRect(QRectF(0, 0, screen.width(), screen.height()), QColor(0x9C, 0xBC, 0xFF));
    app.Dialogs().ActiveViewLayer()->AddChild(bkg);
    auto* dialog = new ResultsDialog(&app.Navigation(), accuracy);
    dialog->setPos(app.GetLayout().center());
    app.Dialogs().ShowDialog(dialog);
    return dialog;
}
}  // namespace

PELLORIN_SHOT("results_1_star") { ShowResults(app, 14); }
PELLORIN_SHOT("results_2_stars") { ShowResults(app, 38); }
PELLORIN_SHOT("results_3_stars") { ShowResults(app, 72); }
PELLORIN_SHOT("results_4_stars") { ShowResults(app, 86); }
PELLORIN_SHOT("results_5_stars") { ShowResults(app, 100); }
// The parent's line: words that became known in the game.
PELLORIN_SHOT("results_new_words_known")
{
    ShowResults(app, 86)->ShowNewlyKnownWords({QStringLiteral("the"), QStringLiteral("and")});
}
PELLORIN_SHOT("results_many_new_words_known")
{
    ShowResults(app, 100)->ShowNewlyKnownWords({QStringLiteral("because"), QStringLiteral("together"),
                                                QStringLiteral("beautiful"), QStringLiteral("friend"),
                                                QStringLiteral("around")});
}
