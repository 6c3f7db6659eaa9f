#pragma once
#include "furniture/AlertBox.h"
#include "sharing/ReportWriter.h"
#include "sharing/SharingServices.h"
#include "sharing/TransferProgressDialog.h"
#include <QObject>
#include <QPointer>

class TransferJob;

// The parent's way to a child's progress report: the file chooser (in the
// Documents folder), the writing off the UI thread behind a progress card,
// then "saved: open it now?" and the system viewer only on YES. The report
// is of the current child. It deletes itself when it is done.
class ProgressReport : public QObject
{
    Q_OBJECT
public:
    ProgressReport(SharingServices services, QObject* parent = nullptr);
    ~ProgressReport() override;

    void Start();
    // The same with the file already chosen (tests, scenarios).
    void WriteTo(const QString& pdfPath);

    // "<child> progress <date>.pdf" in the user's Documents folder.
    static QString SuggestedPath(const QString& childName);
    // What the job is asked, gathered on the UI thread.
    ReportWriter::Request MakeRequest(const QString& pdfPath) const;

    TransferProgressDialog* Progress() const { return m_progress; }
    AlertBox* Message() const { return m_message; }
    TransferJob* Job() const { return m_job; }
    const ReportWriter::Outcome& Result() const { return m_writer->Result(); }

    static inline const QString PROGRESS_TITLE = QStringLiteral("Writing the report");
    static inline const QString OPEN_QUESTION = QStringLiteral("Open it now?");

signals:
    void Ended();

private:
    void OnWritten();
    void Tell(const QString& text);
    void End();

    SharingServices m_services;
    ReportWriter* m_writer;
    QPointer<TransferProgressDialog> m_progress;
    QPointer<AlertBox> m_message;
    QPointer<TransferJob> m_job;
    QString m_path;
};
