#pragma once
#include "platform/AnimationDriver.h"
#include "furniture/GrownUpCheck.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"
#include "ui/GrownUpPuzzle.h"
#include "app/QuizApp.h"
#include <QObject>

// The grown-up check in tests: the box that is up, and a grown-up's taps through it.
namespace GrownUp {

// The check waiting for an answer, or none.
inline GrownUpCheck* Shown(QuizApp& app)
{
    for (QGraphicsItem* child : app.Dialogs().DialogsLayer()->Children())
        if (auto* box = qobject_cast<GrownUpCheck*>(child->toGraphicsObject()); box && !box->IsAnswered())
            return box;
    return nullptr;
}

// Lets the box drop in, then taps the digits its question asks for, in order,
// with `tap` (a finger on the view). True when a box was up and passed.
template <typename TapFunction>
bool Pass(QuizApp& app, ManualAnimationDriver& driver, TapFunction tap)
{
    GrownUpCheck* box = Shown(app);
    if (!box)
        return false;
    driver.Advance(900);
    QString answer;
    QObject guard;
    QObject::connect(box, &DialogBox::Answered, &guard, [&answer](const CustomEvent& e) { answer = e.m_customMessage; });
    for (int digit : app.DataStore().GrownUp().Current().digits)
        tap(box->Key(digit));
    return answer == GrownUpCheck::PASSED;
}

}  // namespace GrownUp
