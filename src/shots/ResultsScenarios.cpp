// Screenshot scenarios of the results dialog over the shade, one for each
// number of stars, and after a game without questions.
#include "game/ResultsDialog.h"
#include "app/QuizApp.h"
#include "shots/ShotScenarios.h"

namespace {
ResultsDialog* ShowResults(QuizApp& app, unsigned accuracy, bool missedSome)
{
    auto* bkg = new ShapeNode;
    const QSizeF screen = app.GetLayout().size();
    bkg->FillRect(QRectF(0, 0, screen.width(), screen.height()), QColor(0x9C, 0xBC, 0xFF));
    app.Dialogs().ActiveViewLayer()->AddChild(bkg);
    auto* dialog = new ResultsDialog(&app.Navigation(), accuracy, missedSome);
    dialog->setPos(app.GetLayout().center());
    app.Dialogs().ShowDialog(dialog);
    return dialog;
}
}  // namespace

PELLORIN_SHOT("results_1_star") { ShowResults(app, 14, true); }
PELLORIN_SHOT("results_2_stars") { ShowResults(app, 38, true); }
PELLORIN_SHOT("results_3_stars") { ShowResults(app, 72, true); }
PELLORIN_SHOT("results_4_stars") { ShowResults(app, 86, true); }
PELLORIN_SHOT("results_5_stars") { ShowResults(app, 100, false); }
// A game without questions: no practice of missed words on offer.
PELLORIN_SHOT("results_no_questions") { ShowResults(app, 0, false); }
// The parent's line: words that became known in the game.
PELLORIN_SHOT("results_new_words_known")
{
    ShowResults(app, 86, true)->ShowNewlyKnownWords({QStringLiteral("the"), QStringLiteral("and")});
}
PELLORIN_SHOT("results_many_new_words_known")
{
    ShowResults(app, 100, false)->ShowNewlyKnownWords({QStringLiteral("because"), QStringLiteral("together"),
                                                       QStringLiteral("beautiful"), QStringLiteral("friend"),
                                                       QStringLiteral("around")});
}
