#pragma once
#include "data/DataStores.h"
#include "ui/UiServices.h"

// What the player picker and the players screen use: the shared screen
// services and the stored profiles.
struct PlayersServices
{
    UiServices ui;
    DataStores data;
};
