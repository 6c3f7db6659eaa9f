#pragma once
#include "data/DatabaseFile.h"
#include "data/DatabaseSalvage.h"
#include "data/RecordingRecovery.h"
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

class QTimer;
class WordDatabase;

// What becomes of the database file after the first paint, before anything
// is written to it: the file opened with its writes held is read whole
// (quick_check) on a worker with a connection of its own; a damaged one is set
// aside, and it, or one set aside while opening, is salvaged into the new
// file on a worker, with the recordings no word names brought back. Then the
// writes are released and a write is tried, which finds a read-only file or
// folder. Until it has settled nothing writes: the main connection refuses
// writes, and the app waits for Settled before filling the database.
class DatabaseRepair : public QObject
{
    Q_OBJECT
public:
    struct Outcome
    {
        QString path;                  // the database file
        DatabaseFile::Problem problem = DatabaseFile::Problem::None;
        QString setAsidePath;          // the damaged file, kept; "" when none
        std::optional<SalvageReport> salvage;
        // Recordings no word names, brought back after a salvage or into a
        // database made anew.
        RecordingRecovery::Result recovery;
        bool readOnly = false;         // the file opened but refuses writes
    };

    DatabaseRepair(WordDatabase& database, const QString& path, const QString& storageDir,
                   const DatabaseFile::Opened& opened, QObject* parent = nullptr);
    ~DatabaseRepair() override;

    // Starts the work; later calls do nothing. May settle before it returns.
    void Start();
    // Whether a file opened with its writes held is checked (default true);
    // the start-up benchmark weighs the first paint without the check.
    static void SetCheckEnabled(bool enabled);
    bool IsStarted() const { return m_started; }
    bool IsSettled() const { return m_settled; }
    bool IsSalvaging() const { return m_salvaging; }
    const Outcome& GetOutcome() const { return m_outcome; }
    // How long the last check took on its worker, in milliseconds (-1 before one).
    double CheckMilliseconds() const { return m_checkMs; }

signals:
    void SalvageStarted();
    // 0..100 while a salvage runs.
    void Progress(int percent);
    void Settled();

private:
    void OnChecked(int health, double ms);
    // Salvages the damaged file ("" for none: a new file only gets the recordings back).
    void Salvage(const QString& damagedPath);
    void OnSalvaged(const std::optional<SalvageReport>& report, const RecordingRecovery::Result& recovery);
    void Settle();

    WordDatabase& m_database;
    QString m_storageDir;
    DatabaseFile::Opened m_opened;
    Outcome m_outcome;
    bool m_started = false;
    bool m_settled = false;
    bool m_salvaging = false;
    double m_checkMs = -1;
    std::shared_ptr<std::atomic<int>> m_progress = std::make_shared<std::atomic<int>>(0);
    QTimer* m_progressTimer = nullptr;
};
