// Screenshot scenarios of carrying custom words (their two buttons are in the
// box for grown-ups, see home_grownups_box): choosing what to export, the
// progress card, the messages at the end, where the lists of a file go (one
// column and two), the question before a list is replaced, and every message
// that refuses a file; with the children's progress: its cell in the export
// choice (with lists and alone), how each child of a file arrives (one
// column and two), and the messages at the end.
#include "app/QuizApp.h"
#include "data/wordsfile/WordsFileWriter.h"
#include "data/wordsfile/WordsFileImporter.h"
#include "furniture/AlertBox.h"
#include "furniture/SimpleButtonExtended.h"
#include "platform/Paths.h"
#include "sharing/ChoiceCell.h"
#include "sharing/WordsSharing.h"
#include "shots/ShotScenarios.h"
#include "shots/WordsFileSamples.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>

namespace {
const QStringList NAMES{"Animals", "Farm", "Colours", "Family", "Food", "Toys", "Garden", "Numbers"};

void Pump(int ms = 30)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A flow of the app's own services, with no file chooser.
WordsSharing* Flow(QuizApp& app)
{
    SharingServices services = app.Navigation().MakeSharingServices();
    services.chooseExportFile = {};
    services.chooseImportFile = {};
    return new WordsSharing(services, &app);
}

void Finish(WordsSharing* flow)
{
    if (flow->Job())
        flow->Job()->WaitForFinished();
    Pump();
}

// A words file of `lists` lists of `words` words, made on a device of its own;
// with `children`, their progress too (each with `answers` answers).
QString SampleFile(int lists, int words, const QStringList& children = {}, int answers = 0)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/pellorin-shots-words";
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + "/storage");
    const QString path = folder + QString("/sample%1x%2.pellorin-words").arg(lists).arg(words);
    {
        WordDatabase db(QStringLiteral("shots-sample"));
        if (!db.Open(folder + "/sample.db") || !db.SetUp() || !WordsFileSamples::FillBuiltInWords(db))
            return QString();
        WordsFileSamples::FillLists(db.GetDB(), folder + "/storage", lists, words, 1, NAMES);
        if (!children.isEmpty())
            WordsFileSamples::FillProgress(db.GetDB(), children, answers, 5);
        WordsExport exporter(DeviceFiles{db.GetDB().databaseName(), folder + "/storage", {}});
        exporter.Start([&] {
            QStringList keys;
            for (int i = 1; i <= lists; ++i)
                keys << QString("custom%1").arg(i);
            return keys;
        }(), path, !children.isEmpty())->WaitForFinished();
        db.Close();
    }
    return path;
}

void DeviceWords(QuizApp& app, int lists, int words, int first = 1)
{
    WordsFileSamples::FillLists(app.GetDB(), Paths::StorageDir(), lists, words, first,
                                {"Mine", "Dinosaurs", "School"});
}

void ShowMessage(QuizApp& app, const QString& text)
{
    AlertBox::ShowCentredOn(&app.Dialogs(), nullptr, AlertBox::OK, text);
}
}  // namespace

PELLORIN_SHOT("words_export_choice")
{
    app.Navigation().ShowOpeningScreen();
    WordsFileSamples::FillLists(app.GetDB(), Paths::StorageDir(), 5, 12, 1, NAMES);
    WordsSharing* flow = Flow(app);
    flow->StartExport();
    if (flow->ExportChoice())
        flow->ExportChoice()->Toggle(3);  // one list left out
}

PELLORIN_SHOT("words_export_choice_ten")
{
    app.Navigation().ShowOpeningScreen();
    WordsFileSamples::FillLists(app.GetDB(), Paths::StorageDir(), 10, 3, 1,
                                {"Animals", "Farm", "Colours", "Family", "Food", "Toys", "Garden", "Numbers",
                                 "Animals12345", "Weather"});
    Flow(app)->StartExport();
}

PELLORIN_SHOT("words_export_choice_children")
{
    app.Navigation().ShowOpeningScreen();
    WordsFileSamples::FillLists(app.GetDB(), Paths::StorageDir(), 3, 12, 1, NAMES);
    WordsFileSamples::FillProgress(app.GetDB(), {"Player 1", "Sam", "Mia"}, 40);
    WordsSharing* flow = Flow(app);
    flow->StartExport();
    if (flow->ExportChoice())
        flow->ExportChoice()->ToggleProfiles();
}

PELLORIN_SHOT("words_export_choice_ten_children")
{
    app.Navigation().ShowOpeningScreen();
    WordsFileSamples::FillLists(app.GetDB(), Paths::StorageDir(), 10, 3, 1,
                                {"Animals", "Farm", "Colours", "Family", "Food", "Toys", "Garden", "Numbers",
                                 "Animals12345", "Weather"});
    WordsFileSamples::FillProgress(app.GetDB(), {"Player 1"}, 20);
    Flow(app)->StartExport();
}

PELLORIN_SHOT("words_export_children_only")
{
    app.Navigation().ShowOpeningScreen();
    WordsFileSamples::FillProgress(app.GetDB(), {"Player 1", "Sam"}, 40);
    Flow(app)->StartExport();
}

PELLORIN_SHOT("words_export_done_children")
{
    app.Navigation().ShowOpeningScreen();
    WordsFileSamples::FillLists(app.GetDB(), Paths::StorageDir(), 2, 10, 1, NAMES);
    WordsFileSamples::FillProgress(app.GetDB(), {"Player 1", "Sam", "Mia"}, 40);
    WordsSharing* flow = Flow(app);
    flow->ExportTo({"custom1"}, WordsSharing::SuggestedExportPath(), true);
    Finish(flow);
}

PELLORIN_SHOT("words_export_nothing")
{
    app.Navigation().ShowOpeningScreen();
    Flow(app)->StartExport();
}

PELLORIN_SHOT("words_progress")
{
    app.Navigation().ShowOpeningScreen();
    auto* progress = new TransferProgressDialog(QStringLiteral("Exporting words"));
    progress->SetPercent(45);
    app.Dialogs().ShowCentred(progress);
}

PELLORIN_SHOT("words_export_done")
{
    app.Navigation().ShowOpeningScreen();
    WordsFileSamples::FillLists(app.GetDB(), Paths::StorageDir(), 3, 20, 1, NAMES);
    WordsSharing* flow = Flow(app);
    flow->ExportTo({"custom1", "custom2", "custom3"}, WordsSharing::SuggestedExportPath());
    Finish(flow);
}

PELLORIN_SHOT("words_export_disk_full")
{
    app.Navigation().ShowOpeningScreen();
    ShowMessage(app, WordsFileWriter::DISK_FULL_TEXT);
}

PELLORIN_SHOT("words_export_write_failed")
{
    app.Navigation().ShowOpeningScreen();
    ShowMessage(app, WordsFileWriter::WRITE_FAILED_TEXT);
}

PELLORIN_SHOT("words_import_placement")
{
    app.Navigation().ShowOpeningScreen();
    DeviceWords(app, 1, 5);
    WordsSharing* flow = Flow(app);
    flow->ImportFrom(SampleFile(3, 10));
    Finish(flow);
    // The third list over "Mine" (past the free lists), the second not imported.
    if (ImportPlacementDialog* placement = flow->Placement()) {
        while (placement->Placement().value(2) != QStringLiteral("custom1"))
            placement->Cycle(2);
        while (!placement->Placement().value(1).isEmpty())
            placement->Cycle(1);
    }
}

PELLORIN_SHOT("words_import_placement_eight")
{
    app.Navigation().ShowOpeningScreen();
    DeviceWords(app, 3, 4);
    WordsSharing* flow = Flow(app);
    flow->ImportFrom(SampleFile(8, 5));
    Finish(flow);
}

PELLORIN_SHOT("words_import_replace_question")
{
    app.Navigation().ShowOpeningScreen();
    DeviceWords(app, 3, 4);
    WordsSharing* flow = Flow(app);
    flow->ImportFrom(SampleFile(8, 5));
    Finish(flow);
    // The last list, which found no free list, over "Mine"; then IMPORT asks.
    if (ImportPlacementDialog* placement = flow->Placement()) {
        while (placement->Placement().value(7) != QStringLiteral("custom1"))
            placement->Cycle(7);
        if (SimpleButtonExtended* import = placement->Button(ImportPlacementDialog::IMPORT))
            import->Activate();
    }
}

PELLORIN_SHOT("words_import_done")
{
    app.Navigation().ShowOpeningScreen();
    WordsSharing* flow = Flow(app);
    flow->ImportFrom(SampleFile(2, 10));
    Finish(flow);
    if (ImportPlacementDialog* placement = flow->Placement())
        if (SimpleButtonExtended* import = placement->Button(ImportPlacementDialog::IMPORT))
            import->Activate();
    Finish(flow);
}

PELLORIN_SHOT("words_import_placement_then_children")
{
    app.Navigation().ShowOpeningScreen();
    WordsSharing* flow = Flow(app);
    flow->ImportFrom(SampleFile(2, 10, {"Player 1", "Sam"}, 30));
    Finish(flow);
}

// The children of a file: "Player 1" added to the device's, Sam new beside
// the device's Sam (so "Sam (2)"), Mia left out.
PELLORIN_SHOT("words_import_children")
{
    app.Navigation().ShowOpeningScreen();
    WordsFileSamples::FillProgress(app.GetDB(), {"Sam"}, 10);
    WordsSharing* flow = Flow(app);
    flow->ImportFrom(SampleFile(0, 0, {"Player 1", "Sam", "Mia"}, 1200));
    Finish(flow);
    if (ImportProfilesDialog* children = flow->ProfilesChoice()) {
        while (children->Arrivals().value(1) != ProfilesSection::Arrival::New)
            children->Cycle(1);
        while (children->Arrivals().value(2) != ProfilesSection::Arrival::LeaveOut)
            children->Cycle(2);
    }
}

PELLORIN_SHOT("words_import_children_eight")
{
    app.Navigation().ShowOpeningScreen();
    WordsFileSamples::FillProgress(app.GetDB(), {"Sam", "Alexandrinaa"}, 10);
    WordsSharing* flow = Flow(app);
    flow->ImportFrom(SampleFile(0, 0, {"Player 1", "Sam", "Mia", "Alexandrinaa", "Leo", "Zoe", "Noah", "Ava"}, 20));
    Finish(flow);
    if (ImportProfilesDialog* children = flow->ProfilesChoice())
        children->Cycle(3);  // the long name as a new player
}

PELLORIN_SHOT("words_import_done_children")
{
    app.Navigation().ShowOpeningScreen();
    WordsFileSamples::FillProgress(app.GetDB(), {"Sam"}, 10);
    WordsSharing* flow = Flow(app);
    flow->ImportFrom(SampleFile(2, 10, {"Player 1", "Sam", "Mia"}, 60));
    Finish(flow);
    // The second list stays out, and with it the answers about its words.
    if (ImportPlacementDialog* placement = flow->Placement()) {
        while (!placement->Placement().value(1).isEmpty())
            placement->Cycle(1);
        if (SimpleButtonExtended* next = placement->Button(placement->GoButton()))
            next->Activate();
    }
    if (ImportProfilesDialog* children = flow->ProfilesChoice())
        if (SimpleButtonExtended* import = children->Button(ImportProfilesDialog::IMPORT))
            import->Activate();
    Finish(flow);
}

PELLORIN_SHOT("words_import_failed")
{
    app.Navigation().ShowOpeningScreen();
    ShowMessage(app, WordsFileImporter::FAILED_TEXT);
}

// Every refusal of a file, each through the real import of a file so damaged
// where one can be made here, the message itself otherwise.
namespace {
const bool refusalsRegistered = [] {
    using WordsFileFormat::Refusal;
    const QList<QPair<QString, Refusal>> kinds{
        {"too_large", Refusal::TooLarge},         {"not_sqlite", Refusal::NotSqlite},
        {"not_words_file", Refusal::NotWordsFile}, {"newer_version", Refusal::NewerVersion},
        {"missing_tables", Refusal::MissingTables}, {"bad_checksum", Refusal::BadChecksum},
        {"not_mp3", Refusal::NotMp3},             {"bad_content", Refusal::BadContent},
        {"bad_profiles", Refusal::BadProfiles},
        {"nothing_to_import", Refusal::NothingToImport}, {"unreadable", Refusal::Unreadable}};
    for (const auto& [name, refusal] : kinds) {
        ShotScenarios::Register(QStringLiteral("words_import_refused_") + name, [refusal = refusal](QuizApp& app) {
            app.Navigation().ShowOpeningScreen();
            if (refusal == Refusal::NotSqlite) {
                const QString path = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/not-words.txt";
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write("a shopping list, not words");
                file.close();
                WordsSharing* flow = Flow(app);
                flow->ImportFrom(path);
                Finish(flow);
                return;
            }
            ShowMessage(app, WordsFileFormat::RefusalText(refusal));
        });
    }
    return true;
}();
}  // namespace
