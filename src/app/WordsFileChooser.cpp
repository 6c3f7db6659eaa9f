/*
 * Opens a file dialog for saving or loading words and passes the chosen path to a callback. Both
 * entry points go through Open, which doesn't wait for the choice; the callback runs later from
 * the dialog's signals, with an empty path if nothing was chosen.
 */
#include "app/WordsFileChooser.h"
#include "data/wordsfile/WordsFileFormat.h"
#include <QFileDialog>

namespace {
void Open(QWidget* window, const QString& title, const QString& start, QFileDialog::AcceptMode mode,
          WordsFileChooser::Answer answer)
{
    auto* dialog = new QFileDialog(window, title, start,
                                   QStringLiteral("Pellorin words (*.") + WordsFileFormat::FILE_SUFFIX
                                       + QStringLiteral(");;All files (*)"));
    // No one keeps the pointer, so the dialog deletes itself when it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (mode == QFileDialog::AcceptSave)
        dialog->setDefaultSuffix(WordsFileFormat::FILE_SUFFIX);
    // Shared by both handlers: it keeps the closing signal from sending an empty answer after a
    // path was already given.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer, answered](const QString& path) {
        *answered = true;
        answer(path);
    });
    QObject::connect(dialog, &QFileDialog::finished, dialog, [answer, answered](int) {
        if (!*answered)
            answer(QString());
    });
    dialog->open();
}
}  // namespace

namespace WordsFileChooser {
void ChooseExportFile(QWidget* window, const QString& suggested, Answer answer)
{
    Open(window, QStringLiteral("Export words"), suggested, QFileDialog::AcceptSave, std::move(answer));
}

void ChooseImportFile(QWidget* window, const QString& folder, Answer answer)
{
    Open(window, QStringLiteral("Import words"), folder, QFileDialog::AcceptOpen, std::move(answer));
}
}  // namespace WordsFileChooser
