#pragma once
#include "data/wordsfile/WordsTransfer.h"
#include "furniture/AlertBox.h"
#include "sharing/ExportChoiceDialog.h"
#include "sharing/ImportPlacementDialog.h"
#include "sharing/ImportProfilesDialog.h"
#include "sharing/SharingServices.h"
#include "sharing/TransferProgressDialog.h"
#include <QObject>
#include <QPointer>

// The parent's way through exporting and importing custom words and the
// children's progress, one step after another: the choice (lists, and
// whether the children go too), the file chooser, the work off the UI thread
// behind a progress card, where the lists go, the question before anything
// on the device is replaced, how each child arrives, and the message at the end. One flow at a time; it deletes
// itself when it is done.
class WordsSharing : public QObject
{
    Q_OBJECT
public:
    // The flow's dialogs show on the services' dialog host.
    explicit WordsSharing(SharingServices services, QObject* parent = nullptr);
    ~WordsSharing() override;

    void StartExport();
    void StartImport();
    // The same with the file already chosen (tests, scenarios).
    void ExportTo(const QStringList& listKeys, const QString& path, bool withProfiles = false);
    void ImportFrom(const QString& path);

    // "Pellorin words <date>.pellorin-words" in the user's Documents folder.
    static QString SuggestedExportPath();
    static QString DocumentsFolder();

    // What is on show, for tests and scenarios.
    ExportChoiceDialog* ExportChoice() const { return m_exportChoice; }
    ImportPlacementDialog* Placement() const { return m_placement; }
    ImportProfilesDialog* ProfilesChoice() const { return m_profilesChoice; }
    TransferProgressDialog* Progress() const { return m_progress; }
    AlertBox* Message() const { return m_message; }
    TransferJob* Job() const { return m_job; }

    static inline const QString NO_WORDS_TEXT =
        QStringLiteral("There are no recorded custom words or children's progress to export yet.");

signals:
    // The flow ended (done, refused, failed or cancelled).
    void Ended();

private:
    void ShowProgress(const QString& title);
    void CloseProgress();
    void Tell(const QString& text);
    void AskPlacement();
    void AskProfiles();
    // After the lists' questions: the children's, when the file has any, then the work.
    void AfterLists();
    void ConfirmAndApply();
    void Apply();
    void OnExported();
    void OnRead();
    void OnApplied();
    void End();

    SharingServices m_services;
    QPointer<ExportChoiceDialog> m_exportChoice;
    QPointer<ImportPlacementDialog> m_placement;
    QPointer<ImportProfilesDialog> m_profilesChoice;
    QPointer<TransferProgressDialog> m_progress;
    QPointer<AlertBox> m_message;
    QPointer<TransferJob> m_job;
    WordsExport* m_export = nullptr;
    WordsImport* m_import = nullptr;
    QString m_path;
    bool m_withProfiles = false;
};
