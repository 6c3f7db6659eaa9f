#pragma once
#include "data/DataStores.h"
#include "ui/UiServices.h"
#include <functional>
#include <memory>

class IMobileView;
class QuizDataDocument;

// What a game screen uses: the shared screen services, the stored words and
// levels, the parsed data file and which game is the app's current one.
struct GameServices
{
    UiServices ui;
    DataStores data;
    std::shared_ptr<const QuizDataDocument> document;
    // The game the app holds now, so that a late answer of an old game's box changes nothing.
    std::function<const IMobileView*()> currentGame;
};
