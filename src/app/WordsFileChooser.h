#pragma once
#include <QString>
#include <functional>

class QWidget;

// The file chooser of the words export and import: the desktop's own dialog
// for words files, opened without blocking; the answer comes later ("" when
// the parent cancels).
namespace WordsFileChooser {
using Answer = std::function<void(const QString& path)>;
void ChooseExportFile(QWidget* window, const QString& suggested, Answer answer);
void ChooseImportFile(QWidget* window, const QString& folder, Answer answer);
}  // namespace WordsFileChooser
