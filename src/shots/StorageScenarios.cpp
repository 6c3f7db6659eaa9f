// Screenshot scenarios of the storage message a parent is shown once per
// start (a salvaged database, files that can't be written, options reset),
// and of the salvage's progress box.
#include "app/QuizApp.h"
#include "app/StorageNotices.h"
#include "data/DatabaseRepair.h"
#include "furniture/AlertBox.h"
#include "platform/Paths.h"
#include "shots/ShotScenarios.h"
#include "ui/BuildConfig.h"
#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
// Waits for both the XML data and a settled repair, since a message shown earlier could meet a
// screen or a repair still under way. After three seconds it goes on regardless.
void WaitForStart(QuizApp& app)
{
    QElapsedTimer t;
    t.start();
    while ((!app.XMLdata() || !app.Repair().IsSettled()) && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The facts common to these scenarios: paths and no trouble set. A scenario adds just the trouble
// it shows, and the paths are put together as text without touching a file.
StorageNotices::Facts BaseFacts()
{
    StorageNotices::Facts facts;
    facts.storageDir = Paths::StorageDir();
    facts.databasePath = Paths::StorageDir() + "/" + BuildConfig::DB_NAME;
    facts.settingsPath = Paths::StorageDir() + "/" + BuildConfig::SHARED_OBJECT_NAME + ".kvs";
    return facts;
}

// Invented figures; no database is read or salvaged. The 40 results repeat the QuizResults row, so
// change the two together.
SalvageReport PartlyRead()
{
    SalvageReport report;
    report.tables = {{"Questions", 320, false}, {"MediaFiles", 230, true}, {"QuizResults", 40, true}};
    report.customLists = 2;
    report.recordedWords = 18;
    report.results = 40;
    return report;
}

void ShowStorageMessage(QuizApp& app, const StorageNotices::Facts& facts)
{
    // The wait comes before CurrentScreen is asked for, so the message goes on the screen that
    // stands once the start is over.
    WaitForStart(app);
    StorageNotices::Show(app.CurrentScreen(), StorageNotices::Text(facts));
}
}  // namespace

PELLORIN_SHOT("storage_salvaged")
{
    StorageNotices::Facts facts = BaseFacts();
    facts.salvage = PartlyRead();
    // The time in the name is fixed, not taken from the clock, so the picture stays the same from
    // run to run.
    facts.databaseSetAside = facts.databasePath + ".damaged-20261225-101500";
    ShowStorageMessage(app, facts);
}

PELLORIN_SHOT("storage_salvaged_recordings_back")
{
    StorageNotices::Facts facts = BaseFacts();
    facts.salvage = PartlyRead();
    facts.databaseSetAside = facts.databasePath + ".damaged-20261225-101500";
    // Three recordings found a place in custom3. The name comes from the constant in
    // RecordingRecovery, so the picture follows if that name changes.
    facts.recovery.recovered = 3;
    facts.recovery.listKey = QStringLiteral("custom3");
    facts.recoveredListName = RecordingRecovery::LIST_NAME;
    ShowStorageMessage(app, facts);
}

// Every list kept words, so the recordings whose words were lost found no empty one.
PELLORIN_SHOT("storage_salvaged_no_empty_list")
{
    StorageNotices::Facts facts = BaseFacts();
    // A copy is altered and then handed over, which leaves the figures of the other scenarios as
    // they are. Here all the recordings in the recovery are unplaced and no list key is given.
    SalvageReport report = PartlyRead();
    report.customLists = 10;
    report.recordedWords = 96;
    facts.salvage = report;
    facts.databaseSetAside = facts.databasePath + ".damaged-20261225-101500";
    facts.recovery.unplaced = 4;
    ShowStorageMessage(app, facts);
}

PELLORIN_SHOT("storage_database_read_only")
{
    StorageNotices::Facts facts = BaseFacts();
    // The database problem stays at its default: read-only is a fact of its own, apart from the
    // problems set in the next two scenarios.
    facts.databaseReadOnly = true;
    ShowStorageMessage(app, facts);
}

PELLORIN_SHOT("storage_folder_not_writable")
{
    StorageNotices::Facts facts = BaseFacts();
    facts.databaseProblem = DatabaseFile::Problem::FolderNotWritable;
    // Database and settings lie in the same folder, so a folder that takes no writes stops both,
    // and both facts are set.
    facts.settingsUnwritable = true;
    ShowStorageMessage(app, facts);
}

PELLORIN_SHOT("storage_database_unusable")
{
    StorageNotices::Facts facts = BaseFacts();
    // Unlike the folder scenario this leaves the settings facts alone, since just the database
    // file is in trouble.
    facts.databaseProblem = DatabaseFile::Problem::FileUnusable;
    ShowStorageMessage(app, facts);
}

PELLORIN_SHOT("storage_options_reset")
{
    StorageNotices::Facts facts = BaseFacts();
    facts.settingsDamaged = true;
    // Damaged settings come with the path of the copy set aside; settings that merely can't be
    // written, as in the next scenario, have no such copy.
    facts.settingsDamagedCopy = facts.settingsPath + ".damaged-20261225-101500";
    ShowStorageMessage(app, facts);
}

PELLORIN_SHOT("storage_options_read_only")
{
    StorageNotices::Facts facts = BaseFacts();
    facts.settingsUnwritable = true;
    ShowStorageMessage(app, facts);
}

// Two at once: a salvaged database and options reset, in one box.
PELLORIN_SHOT("storage_salvaged_and_options_reset")
{
    StorageNotices::Facts facts = BaseFacts();
    facts.salvage = PartlyRead();
    facts.databaseSetAside = facts.databasePath + ".damaged-20261225-101500";
    facts.settingsDamaged = true;
    facts.settingsDamagedCopy = facts.settingsPath + ".damaged-20261225-101500";
    ShowStorageMessage(app, facts);
}

PELLORIN_SHOT("storage_salvage_progress")
{
    // This one does not go through ShowStorageMessage, so it has to wait for the start itself. The
    // 40 is a given figure; no salvage runs behind the box.
    WaitForStart(app);
    AlertBox::ShowCentred(app.CurrentScreen(), QString(), QuizApp::SalvageProgressText(40));
}
