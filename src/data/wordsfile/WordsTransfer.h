#pragma once
#include "data/wordsfile/CustomListsSection.h"
#include "data/wordsfile/ProfilesSection.h"
#include "data/wordsfile/WordsFileFormat.h"
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class TransferProgress;

// A piece of export or import work run on a worker thread. Progress and the
// end are reported on the thread that made the job (the UI thread).
class TransferJob : public QObject
{
    Q_OBJECT
public:
    using Work = std::function<void(TransferProgress& progress)>;
    TransferJob(Work work, QObject* parent = nullptr);
    ~TransferJob() override;

    bool IsRunning() const { return m_running; }
    int Percent() const { return m_percent; }
    // Blocks until the work is done (tests, benchmarks, shutdown); Finished has
    // then been sent.
    void WaitForFinished();

signals:
    void Progress(int percent);
    void Finished();

private:
    void OnDone();
    QFutureWatcher<void> m_watcher;
    bool m_running = true;
    int m_percent = 0;
};

// Where the device keeps its words: the database file and the storage folder.
// Each job opens a connection of its own on the file.
struct DeviceFiles
{
    QString databasePath;
    QString storageDir;
    // Test hook, handed to the work (see DeviceContext).
    std::function<bool(const QString& step)> fault;
};

// One export of chosen custom lists to a file, with the children's profiles
// when asked.
class WordsExport : public QObject
{
    Q_OBJECT
public:
    struct Outcome
    {
        bool ok = false;
        QString message;     // for the parent when not ok
        QString detail;      // for the log
        int lists = 0, words = 0;
        int missingRecordings = 0;
        // With the profiles: how many, their answers written, and the answers
        // about custom words the file does not carry, left behind.
        int profiles = 0, answers = 0, answersLeftBehind = 0;
    };
    WordsExport(DeviceFiles device, QObject* parent = nullptr) : QObject(parent), m_device(std::move(device)) {}

    // Test hook: the file may grow to this many pages (a full disk).
    void SetMaxPageCount(int pages) { m_maxPageCount = pages; }
    TransferJob* Start(const QStringList& listKeys, const QString& targetPath, bool withProfiles = false);
    const Outcome& Result() const { return *m_outcome; }

private:
    DeviceFiles m_device;
    int m_maxPageCount = 0;
    std::shared_ptr<Outcome> m_outcome = std::make_shared<Outcome>();
};

// One import: Read checks and loads the file; the caller sees the lists and
// profiles it holds and the device's, sets where each goes, then Apply writes
// them all in one transaction.
class WordsImport : public QObject
{
    Q_OBJECT
public:
    WordsImport(DeviceFiles device, CustomListsImport::NameRecording nameRecording, QObject* parent = nullptr,
                CustomListsImport::KeepWord keepWord = {});
    ~WordsImport() override;

    TransferJob* Read(const QString& path);
    // After Read: why it was refused (None when it loaded), with its message.
    WordsFileFormat::Refusal Refusal() const { return m_refusal; }
    QString RefusalText() const { return WordsFileFormat::RefusalText(m_refusal); }
    QString Detail() const { return m_detail; }
    // After Read: the lists in the file and the lists of the device.
    const QList<CustomListsSection::CarriedList>& Lists() const { return m_lists->Lists(); }
    const QList<CustomListsSection::DeviceList>& DeviceLists() const { return m_deviceLists; }
    CustomListsImport& ListsSection() { return *m_lists; }
    // After Read: whether the file holds profiles, and their section.
    bool HasProfiles() const { return m_loaded.contains(m_profiles.get()); }
    ProfilesImport& ProfilesSection() { return *m_profiles; }

    TransferJob* Apply();
    // After Apply: whether it worked, and the message when not.
    bool Applied() const { return m_applied; }
    QString FailureText() const { return m_failure; }

private:
    DeviceFiles m_device;
    std::unique_ptr<CustomListsImport> m_lists;
    std::unique_ptr<ProfilesImport> m_profiles;
    QList<ImportSection*> m_loaded;
    QList<CustomListsSection::DeviceList> m_deviceLists;
    WordsFileFormat::Refusal m_refusal = WordsFileFormat::Refusal::Unreadable;
    QString m_detail;
    bool m_applied = false;
    QString m_failure;
    QPointer<TransferJob> m_job;
};
