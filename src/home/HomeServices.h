#pragma once
#include "data/DataStores.h"
#include "ui/UiServices.h"

class AppStatus;

// What the welcome and home screens use: the shared screen services, the
// stored words and levels, and how start-up went.
struct HomeServices
{
    UiServices ui;
    DataStores data;
    const AppStatus* status = nullptr;
};
