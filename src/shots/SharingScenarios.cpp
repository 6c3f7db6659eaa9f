// Screenshot scenarios of carrying custom words (their two buttons are in the
// box for grown-ups, see home_grownups_box): choosing what to export, the
// progress card, the messages at the end, where the lists of a file go (one
// column and two), the question before a list is replaced, and every message
// that refuses a file.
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

// A words file of `lists` lists of `words` words, made on a device of its own.
QString SampleFile(int lists, int words)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/pellorin-shots-words";
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + "/storage");
    const QString path = folder + QString("/sample%1x%2.pellorin-words").arg(lists).arg(words);
    {
        WordDatabase db(QStringLiteral("shots-sample"));
        if (!db.Open(folder + "/sample.db") || !db.SetUp())
            return QString();
        WordsFileSamples::FillLists(db.GetDB(), folder + "/storage", lists, words, 1, NAMES);
        WordsExport exporter(DeviceFiles{db.GetDB().databaseName(), folder + "/storage", {}});
        exporter.Start([&] {
            QStringList keys;
            for (int i = 1; i <= lists; ++i)
                keys << QString("custom%1").arg(i);
            return keys;
        }(), path)->WaitForFinished();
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
