// QuizApp's way to the rating prompt.
#include "rating/RatingDialog.h"
#include "shell/AppDataStore.h"
#include "shell/QuizApp.h"

void QuizApp::ShowRateAppDialog(Node* rateButton)
{
    if (!IsAttached())
        return;
    // One prompt at a time: a second press reaches the one already up.
    for (QGraphicsItem* child : childItems())
        if (auto* open = qobject_cast<RatingDialog*>(child->toGraphicsObject()); open && !open->IsClosed())
            return;
    auto* dialog = new RatingDialog(this);
    dialog->Init(rateButton);
    // At most 90 % of the screen's width and height, its origin at the centre.
    const Layout& layout = GetLayout();
    PlaceElement(dialog, layout.size(), layout.center(), 0.1);
    dialog->setY(dialog->y() + layout.size().height() * 0.05);
    // On the root, above the dialogs layer.
    AddChild(dialog);
    ShowDialogShade(true);
    m_dataStore->OnAppRatingDialogShown();
}
