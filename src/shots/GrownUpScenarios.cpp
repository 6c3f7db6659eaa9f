// Screenshot scenarios of the grown-up check over the home screen: as it
// drops in, after a wrong tap, and the message once it has locked.
#include "platform/Random.h"
#include "furniture/GrownUpCheck.h"
#include "home/OpeningScreen_Pellorin.h"
#include "ui/AppDataStore.h"
#include "ui/GrownUpPuzzle.h"
#include "app/QuizApp.h"
#include "shots/ShotScenarios.h"
#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
// The home screen with the check asked for, on a repeatable question.
GrownUpCheck* AskOnHome(QuizApp& app)
{
    QElapsedTimer t;
    t.start();
    while (!app.XMLdata() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    app.Navigation().ShowOpeningScreen();
    Random::Seed(20261225);
    return GrownUpCheck::Then(app.Ui(), app.Navigation().GetOpeningScreen(), [] {});
}

// A digit that is not the next one asked for.
int WrongDigit(const GrownUpPuzzle& puzzle) { return (puzzle.Current().digits[puzzle.Progress()] + 5) % 10; }
}  // namespace

PELLORIN_SHOT("grownup_check")
{
    AskOnHome(app);
}

PELLORIN_SHOT("grownup_check_wrong_tap")
{
    GrownUpCheck* box = AskOnHome(app);
    GrownUpPuzzle& puzzle = app.DataStore().GrownUp();
    if (!box)
        return;
    box->OnKey(puzzle.Current().digits[0]);
    box->OnKey(WrongDigit(puzzle));
}

PELLORIN_SHOT("grownup_check_locked")
{
    GrownUpCheck* box = AskOnHome(app);
    GrownUpPuzzle& puzzle = app.DataStore().GrownUp();
    for (int i = 0; box && i < GrownUpPuzzle::TRIES; ++i)
        box->OnKey(WrongDigit(puzzle));
}
