#pragma once
#include <QString>
#include <functional>
#include <memory>

class IGamePage;
class IGameProgress;
class IMobileView;
class IPageHost;
class Layout;
class Node;
class PageVirtualXMLdata;
class Navigator;
struct Skin;

// How a game screen makes the pieces it is built of: its pages, its progress
// meter, its results dialog, its controls panel and its message boxes. The
// app uses the real ones (Default); tests can give a screen small pieces of
// their own to look at its flow alone.
struct GamePieces
{
    // One page of the game, built from its record (its index in the record
    // list and its number among the quiz records).
    std::function<std::unique_ptr<IGamePage>(IPageHost& host, const PageVirtualXMLdata& record, int index,
                                             int quizOrdinal)>
        makePage;
    // A progress meter: a node that implements IProgressMeter.
    std::function<Node*(IGameProgress& game, const Skin& skin, Layout& layout)> makeMeter;
    // The end-of-game dialog for the accuracy.
    std::function<Node*(Navigator* navigator, unsigned accuracy, bool missedSome)> makeResultsDialog;
    // The bottom controls panel for a screen (it builds the controls the screen offers).
    std::function<Node*(IMobileView* owner)> makeControlsPanel;
    // A message box of the owner screen: "OK" or "YESNO"; `onAnswer` receives the pressed button's name
    // ("OK", "YES" or "NO") before the box removes itself.
    std::function<Node*(IMobileView* owner, const QString& type, const QString& text,
                        std::function<void(const QString&)> onAnswer)>
        makeMessageBox;

    static GamePieces Default();
};
