#pragma once

// What the screens that own a controls panel offer it. The panel builds a
// control only when its owner offers the role the control needs (a screen
// implements the role interfaces that apply to it), so the panel needs no
// knowledge of the screens above it.

// The game screen: "homeButton" asks to stop the game, "shakeButton" shakes.
class IGameControlsOwner
{
public:
    virtual ~IGameControlsOwner() = default;
    virtual void onStopGameButtonClicked() = 0;
    virtual void OnShakeButton() = 0;
};

// The word statistics screen: "resetWordsStats".
class IWordStatsControlsOwner
{
public:
    virtual ~IWordStatsControlsOwner() = default;
    virtual void OnResetWordStats() = 0;
};

// The results log: "resetResultsStats" asks whether to delete the results.
class IResultsControlsOwner
{
public:
    virtual ~IResultsControlsOwner() = default;
    virtual void OnResetQuizResults() = 0;
};

// The custom word recorder and the custom words list screen: "backButton" ("Done").
class IBackButtonOwner
{
public:
    virtual ~IBackButtonOwner() = default;
    virtual void OnBackButton() = 0;
};

// The custom words list screen: "addWordButton".
class IAddWordOwner
{
public:
    virtual ~IAddWordOwner() = default;
    virtual void OnAddWordButton() = 0;
};
