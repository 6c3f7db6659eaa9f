#pragma once
#include "platform/Node.h"
#include "ui/EscapeKey.h"
#include "ui/UiServices.h"

// The contract of every full-screen view. Screens are display nodes placed in
// the active-view layer; the application calls UpdateLayout on every accepted
// resize and CleanUp before a screen is dropped on the paths that release it.
// Each screen holds the services it was made with.
class IMobileView : public Node, public IEscapeButton
{
    Q_OBJECT
public:
    explicit IMobileView(UiServices ui, QGraphicsItem* parent = nullptr) : Node(parent), m_ui(std::move(ui)) {}

    const UiServices& Ui() const { return m_ui; }
    virtual void UpdateLayout() = 0;
    // False for a screen laid out once for its whole visit: while it is up a
    // resized window shows it fitted whole at its size, and the new size is
    // laid out for the next screen.
    virtual bool FollowsWindowSize() const { return true; }
    virtual void CleanUp() {}
    // Closes a dialog this screen opened: saves the small app state, removes
    // the dialog from the dialogs layer and hides the shade (unless another
    // dialog is still up).
    virtual void CloseDialog(Node* dialog);
    virtual void OnHelp() {}
    // The screen's Home or back button, which Escape presses while no box is
    // up; none by default (the home and welcome screens).
    ArtButton* EscapeButton() const override { return nullptr; }
    // The screen's own scenery (sky, hills, its background fill), which a
    // landscape window carries on into the bars beside the screen; none
    // leaves the bars plain.
    virtual QList<QGraphicsItem*> SceneryItems() const { return {}; }
    // Whether the screen's items paint every pixel of the screen (an opaque
    // full-screen background under everything), so that the window need not
    // clear behind them; told again with SceneryChanged.
    virtual bool PaintsWholeScreen() const { return false; }

signals:
    // The scenery was rebuilt or another one came up, or PaintsWholeScreen changed.
    void SceneryChanged();

protected:
    UiServices m_ui;
};
