#pragma once
#include "data/report/ReportQueries.h"
#include "sharing/ReportPdf.h"
#include <QImage>
#include <QObject>
#include <QPointer>
#include <memory>

class TransferJob;
class TransferProgress;

// Writes a child's progress report (PDF) and answer history (CSV) off the UI
// thread: a connection of its own on the database file gathers the rows, the
// report is drawn, and both files are written to temporary files and renamed
// into place only when both are whole. A failed write leaves neither.
class ReportWriter : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QString databasePath;
        int profileId = 0;
        QList<ReportQueries::LevelName> levels;
        int today = 0;
        QString childName;
        QImage face;
        ReportPdf::Faces faces;
        QString pdfPath;
        QString csvPath;
    };
    struct Outcome
    {
        bool ok = false;
        QString message;  // for the parent when not ok
        QString detail;   // for the log
        int pages = 0;
        QList<int> sectionPages;
        qint64 answers = 0;
    };
    static inline const QString READ_FAILED_TEXT =
        QStringLiteral("The child's answers could not be read, so no report was saved.");
    static inline const QString WRITE_FAILED_TEXT =
        QStringLiteral("The report could not be saved there (is the disk full, or the folder read-only?). "
                       "Nothing was written.");

    explicit ReportWriter(QObject* parent = nullptr) : QObject(parent) {}

    // The CSV saved beside a report: "<report name> answers.csv".
    static QString CsvPathFor(const QString& pdfPath);
    // The work itself, on the calling thread (the job runs it on a worker).
    static Outcome Write(const Request& request, TransferProgress* progress = nullptr);

    TransferJob* Start(Request request);
    const Outcome& Result() const { return *m_outcome; }

private:
    std::shared_ptr<Outcome> m_outcome = std::make_shared<Outcome>();
};
