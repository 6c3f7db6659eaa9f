/*
 * Runs the export and the import as jobs on a worker thread and leaves their results in the
 * objects that started them. TransferJob wraps the work and brings progress and the end back to
 * its own thread. WordsExport hands its worker copies and a shared Outcome, while the WordsImport
 * workers write straight into its members without a lock. Results are therefore to be read only
 * after the job's Finished, and Apply follows a Read that ended with no refusal.
 */
#include "data/wordsfile/WordsTransfer.h"
#include "data/wordsfile/TransferProgress.h"
#include "data/wordsfile/WordsFileImporter.h"
#include "data/wordsfile/WordsFileReader.h"
#include "data/wordsfile/WordsFileWriter.h"
#include <QSqlQuery>
#include <QtConcurrent>

namespace {
// A statement that meets another connection's lock waits up to 5 seconds before it fails.
const QString DEVICE_OPTIONS = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
}

TransferJob::TransferJob(Work work, QObject* parent) : QObject(parent)
{
    // Connected before the future is set, so that even work that ends at once is noticed.
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, &TransferJob::OnDone);
    QPointer<TransferJob> self(this);
    m_watcher.setFuture(QtConcurrent::run([work = std::move(work), self] {
        TransferProgress progress([self](int percent) {
            // From the worker: handed to the job's own thread.
            QMetaObject::invokeMethod(self.data(), [self, percent] {
                // A percentage may still be queued when WaitForFinished has ended the job. It is
                // dropped here, so that Percent stays at 100 and no Progress follows Finished.
                if (self && self->m_running) {
                    self->m_percent = percent;
                    emit self->Progress(percent);
                }
            }, Qt::QueuedConnection);
        });
        work(progress);
    }));
}

TransferJob::~TransferJob()
{
    // Disconnected first, so that a job being destroyed sends no Finished. The wait then keeps the
    // object alive until the worker has returned.
    m_watcher.disconnect(this);
    m_watcher.waitForFinished();
}

void TransferJob::WaitForFinished()
{
    // This wait doesn't deliver the watcher's queued signal, so OnDone is called by hand; when the
    // signal arrives later, OnDone finds m_running false and does nothing.
    m_watcher.waitForFinished();
    if (m_running)
        OnDone();
}

void TransferJob::OnDone()
{
    if (!m_running)
        return;
    m_running = false;
    // Set to 100 however the work ended; whether it succeeded is told by the object that started
    // the job.
    m_percent = 100;
    emit Finished();
}

// ---------------------------------------------------------------------------

TransferJob* WordsExport::Start(const QStringList& listKeys, const QString& targetPath, bool withProfiles)
{
    // Each start gets a new Outcome, shared with its worker. The job is a child and is destroyed
    // only after this object's members, so the worker's own share keeps the Outcome alive until
    // then.
    auto outcome = m_outcome = std::make_shared<Outcome>();
    const DeviceFiles device = m_device;
    const int maxPages = m_maxPageCount;
    return new TransferJob(
        [outcome, device, listKeys, targetPath, maxPages, withProfiles](TransferProgress& progress) {
            // Opened inside the work because a Qt database connection may only be used on the
            // thread that made it.
            ScopedConnection db(device.databasePath, DEVICE_OPTIONS);
            if (!db.IsOpen()) {
                outcome->message = WordsFileWriter::READ_FAILED_TEXT;
                outcome->detail = db.OpenError();
                return;
            }
            CustomListsExport lists(listKeys);
            ProfilesExport profiles(lists);  // after the lists: it names their words
            WordsFileWriter writer;
            writer.maxPageCount = maxPages;
            const DeviceContext context{db.Db(), device.storageDir, &progress, device.fault};
            QList<ExportSection*> sections{&lists};
            if (withProfiles)
                sections.append(&profiles);
            const WordsFileWriter::Result written = writer.Write(targetPath, sections, context);
            outcome->ok = written.ok;
            outcome->message = written.message;
            outcome->detail = written.detail;
            // The counts are copied after a failed write too, so they describe a file only when ok
            // is true.
            outcome->lists = lists.Items();
            outcome->words = lists.WordsWritten();
            outcome->missingRecordings = lists.MissingRecordings();
            if (withProfiles) {
                outcome->profiles = profiles.Items();
                outcome->answers = profiles.AnswersWritten();
                outcome->answersLeftBehind = profiles.AnswersLeftBehind();
            }
        },
        this);
}

// ---------------------------------------------------------------------------

WordsImport::WordsImport(DeviceFiles device, CustomListsImport::NameRecording nameRecording, QObject* parent,
                         CustomListsImport::KeepWord keepWord)
    : QObject(parent), m_device(std::move(device)),
      m_lists(std::make_unique<CustomListsImport>(std::move(nameRecording), std::move(keepWord))),
      m_profiles(std::make_unique<ProfilesImport>(*m_lists, m_device.databasePath))
{
}

WordsImport::~WordsImport()
{
    // The work holds the sections: it must end before they go.
    if (m_job)
        m_job->WaitForFinished();
}

TransferJob* WordsImport::Read(const QString& path)
{
    // Preset to a refusal, so that a job that stops early doesn't look like a loaded file.
    m_refusal = WordsFileFormat::Refusal::Unreadable;
    m_loaded.clear();
    const DeviceFiles device = m_device;
    m_job = new TransferJob(
        [this, device, path](TransferProgress& progress) {
            // The lists first: the profiles name their words.
            const WordsFileReader::Result read =
                WordsFileReader::Read(path, {m_lists.get(), m_profiles.get()}, &progress);
            m_detail = read.detail;
            m_loaded = read.loaded;
            if (read.refusal == WordsFileFormat::Refusal::None) {
                ScopedConnection db(device.databasePath, DEVICE_OPTIONS);
                m_deviceLists = CustomListsSection::DeviceLists(db.Db());
                // An empty answer counts as a failed read and refuses the import, even though the
                // file itself loaded.
                if (m_deviceLists.isEmpty()) {
                    m_detail = QStringLiteral("the device's lists could not be read");
                    m_refusal = WordsFileFormat::Refusal::Unreadable;
                    return;
                }
                // Only a starting point: the caller can change the placement through ListsSection
                // before Apply.
                m_lists->SetPlacement(CustomListsImport::DefaultPlacement(int(m_lists->Lists().size()), m_deviceLists));
            }
            m_refusal = read.refusal;
        },
        this);
    return m_job;
}

TransferJob* WordsImport::Apply()
{
    m_applied = false;
    // The message is set in advance and stays after a success, so it means something only while
    // Applied is false.
    m_failure = WordsFileImporter::FAILED_TEXT;
    const DeviceFiles device = m_device;
    m_job = new TransferJob(
        [this, device](TransferProgress& progress) {
            ScopedConnection db(device.databasePath, DEVICE_OPTIONS);
            if (!db.IsOpen()) {
                m_detail = db.OpenError();
                return;
            }
            // A bulk write of the children's answers touches the answer log's
            // indexes all over: their pages stay in memory (at most 64 MB,
            // this connection only) instead of going to the log and back.
            QSqlQuery(db.Db()).exec(QStringLiteral("PRAGMA cache_size = -65536"));
            const DeviceContext context{db.Db(), device.storageDir, &progress, device.fault};
            const WordsFileImporter::Result applied = WordsFileImporter::Apply(m_loaded, context);
            m_applied = applied.ok;
            m_detail = applied.detail;
        },
        this);
    return m_job;
}
