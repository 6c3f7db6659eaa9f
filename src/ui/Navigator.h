#pragma once
#include <QString>
#include <functional>

class IMobileView;
class Node;

// Where the screens ask to go. The application decides which screen follows
// which; a screen never creates another screen, it asks its navigator.
class Navigator
{
public:
    virtual ~Navigator() = default;

    // A new home screen on the remembered carousel panel.
    virtual void ShowOpeningScreen() = 0;
    // Cleans the calling screen up, then a new home screen.
    virtual void OnAnyScreen_BackToOpeningScreen(IMobileView* screen) = 0;
    // A level (or custom list) was tapped on home: a game of it starts.
    virtual void OnOpeningScreen_SelectionMade(const QString& mode) = 0;
    virtual void OnOpeningScreen_ShowWordListsEditorScreen() = 0;
    // The progress records: problem words (the level is not used) and the results log.
    virtual void OnOpeningScreen_ShowStats(const QString& level = QString()) = 0;
    virtual void OnOpeningScreen_ShowResultsLog() = 0;
    // The word wall: the selected level's words by how well the child knows them.
    virtual void OnOpeningScreen_ShowWordWall() = 0;
    // The game's ways out: Home during play, and the results box's buttons.
    virtual void OnPagesScreen_BackToOpeningScreen() = 0;
    virtual void OnClosingScreen_NewGame() = 0;
    virtual void OnClosingScreen_Replay(int phase) = 0;
    // The rating prompt; it hides the rate button after a confirmed rating.
    virtual void ShowRateAppDialog(Node* rateButton = nullptr) = 0;
    // "Who is playing?", and a child chosen there: that child plays, on home.
    virtual void ShowPlayerPicker() = 0;
    virtual void OnPlayerPicker_Chosen(int profileId) = 0;
    // The box for grown-ups over the current screen, once a grown-up passes
    // the check; the one way to it, and one pass covers all it holds.
    // `onPassed` runs first (the options close there); "Not now" leaves
    // everything as it was.
    virtual void ShowGrownUpsBox(std::function<void()> onPassed = {}) = 0;
    // Managing the players: asked for by the box for grown-ups only, so the
    // check in front of the box stands in front of it too.
    virtual void ShowPlayersScreen() = 0;
    // The way to carry custom words, from the box for grown-ups (behind its
    // check): export them to a file, or import them from one.
    virtual void OnOptions_ExportWords() = 0;
    virtual void OnOptions_ImportWords() = 0;
};
