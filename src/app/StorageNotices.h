#pragma once
#include "data/DatabaseFile.h"
#include "data/DatabaseSalvage.h"
#include "data/RecordingRecovery.h"
#include <QString>

class IMobileView;
#include <optional>

// The one message that tells the parent, once per start, what became of the
// app's storage: a database salvaged from damage (what was kept, what was
// lost), a database or folder that can't be written, options that were reset.
namespace StorageNotices {
struct Facts
{
    QString storageDir;
    QString databasePath;
    DatabaseFile::Problem databaseProblem = DatabaseFile::Problem::None;
    // A file could not be made in the storage folder (tried when a write failed).
    bool storageFolderUnwritable = false;
    bool databaseReadOnly = false;
    std::optional<SalvageReport> salvage;
    QString databaseSetAside;  // the damaged database, kept
    RecordingRecovery::Result recovery;
    QString recoveredListName;
    bool settingsDamaged = false;
    QString settingsDamagedCopy;
    bool settingsUnwritable = false;
    QString settingsPath;
};

// The salvage paragraph alone: "Some progress could not be read. Kept: ...".
QString SalvageText(const SalvageReport& report);
// What became of recordings no word named: "3 recordings found in the folder are back ...".
QString RecoveryText(const RecordingRecovery::Result& recovery, const QString& listName);
// Every paragraph that applies, separated by a blank line; "" when all is well.
QString Text(const Facts& facts);
// Shown in the message box's long form: the taller card, left-aligned text.
inline constexpr bool LONG_MESSAGE = true;
// Shows the text over the screen, one box per paragraph stacked so that the
// first is on top and each OK uncovers the next: every box keeps its letters
// at a readable size however many problems there are.
void Show(IMobileView* screen, const QString& text);
}  // namespace StorageNotices
