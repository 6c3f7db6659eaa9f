#pragma once
#include "data/AnswerLog.h"
#include "data/CustomWordQueries.h"
#include "data/PracticeQueries.h"
#include "data/ProfileStore.h"
#include "data/QuizQueries.h"
#include "data/RecordsQueries.h"
#include "data/WordDatabase.h"

class LevelCatalogue;

// The data layer as the features are given it: the word database with its
// change events, the level catalogue, and the typed queries over the one
// connection.
struct DataStores
{
    WordDatabase* database = nullptr;
    LevelCatalogue* levels = nullptr;

    QSqlDatabase GetDB() const { return database ? database->GetDB() : QSqlDatabase(); }
    DataEvents* Events() const { return database ? &database->Events() : nullptr; }
    QuizQueries Quiz() const { return QuizQueries(GetDB(), Events()); }
    RecordsQueries Records() const { return RecordsQueries(GetDB()); }
    CustomWordQueries CustomWords() const { return CustomWordQueries(GetDB()); }
    AnswerLog Answers() const
    {
        return AnswerLog(GetDB(), Events(), database ? &database->Statements() : nullptr);
    }
    PracticeQueries Practice() const { return PracticeQueries(GetDB()); }
    ProfileStore Profiles() const { return ProfileStore(GetDB(), Events()); }
};
