#pragma once
#include "data/DataStores.h"
#include "ui/UiServices.h"

// What the progress records use: the shared screen services and the stored
// counts and results.
struct RecordsServices
{
    UiServices ui;
    DataStores data;
};
