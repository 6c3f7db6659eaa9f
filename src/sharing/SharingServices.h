#pragma once
#include "data/DataStores.h"
#include "data/wordsfile/CustomListsSection.h"
#include "ui/UiServices.h"
#include <QString>
#include <functional>

// What the export and import screens are given by the application.
struct SharingServices
{
    UiServices ui;
    DataStores data;
    // The private storage folder that holds the recordings.
    QString storageDir;
    // The app's one rule for naming a new recording's file.
    CustomListsImport::NameRecording nameRecording;
    // Whether a word may be stored (the editor's bad-word test); all when none.
    CustomListsImport::KeepWord keepWord;
    // Asks the parent for a file: to save to (starting from `suggested`) or to
    // open (starting in `folder`). The answer is "" when the parent cancels.
    using FileAnswer = std::function<void(const QString& path)>;
    std::function<void(const QString& suggested, FileAnswer answer)> chooseExportFile;
    std::function<void(const QString& folder, FileAnswer answer)> chooseImportFile;
};
