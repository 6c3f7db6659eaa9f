#pragma once
#include <QList>
#include <QString>
#include <functional>

// What a salvage copied from a damaged database into a new one.
struct SalvageReport
{
    struct Table
    {
        QString name;       // the table of the new database's schema
        int rowsCopied = 0;
        bool whole = true;  // read to its end without a failing page or a refused row
    };
    QList<Table> tables;
    // What the new database holds afterwards, in the terms a parent knows.
    int customLists = 0;    // custom lists with at least one recorded word
    int recordedWords = 0;  // custom words with their recording
    int results = 0;        // finished games

    // The tables that lost rows, by name.
    QStringList TablesWithLosses() const;
    int RowsCopied(const QString& table) const;
    // Whether not a single row could be read.
    bool NothingRead() const;
};

// Copies everything that can still be read from a damaged database file into
// a new one whose schema is already made. It goes table by table over the
// new schema's tables (so a table that another part of the app adds is
// copied without code of its own), copies the columns the old and new
// tables share, and reads row by row in row order: where a page can't be
// read, it seeks past it, so a bad page costs only the rows on it. Old rows
// take the place of rows the new schema was made with (default list names).
// Uses connections of its own, so it may run on a worker thread.
class DatabaseSalvage
{
public:
    // Tables that describe the new file itself and are never copied.
    static bool IsBookkeepingTable(const QString& table);
    // `progress` gets 0..100 now and then, on the calling thread.
    static SalvageReport Run(const QString& damagedPath, const QString& newPath,
                             const std::function<void(int percent)>& progress = {});
};
