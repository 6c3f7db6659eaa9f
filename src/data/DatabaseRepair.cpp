/*
 * Takes an opened database to its settled state by way of a check, a salvage or neither. Start
 * picks the way from how the file was opened. Slow work runs on worker threads, and a watcher's
 * finished signal brings the result back to OnChecked or OnSalvaged on this object's thread, so
 * the members need no lock. While a salvage runs, the two sides share just the atomic progress
 * counter. Each way ends in one Settled signal, with the outcome filled in before it.
 */
#include "data/DatabaseRepair.h"
#include "data/DatabaseCheck.h"
#include "data/ScopedConnection.h"
#include "data/WordDatabase.h"
#include "platform/Tracer.h"
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// Shared by all instances and read in Start, so a change made after Start doesn't affect that run.
bool s_checkEnabled = true;

// Carries a worker's results to OnSalvaged; `report` stays empty when there was no damaged file to
// read.
struct Salvaged
{
    std::optional<SalvageReport> report;
    RecordingRecovery::Result recovery;
};
}  // namespace

DatabaseRepair::DatabaseRepair(WordDatabase& database, const QString& path, const QString& storageDir,
                               const DatabaseFile::Opened& opened, QObject* parent)
    : QObject(parent), m_database(database), m_storageDir(storageDir), m_opened(opened)
{
    m_outcome.path = path;
    m_outcome.problem = opened.problem;
    m_outcome.setAsidePath = opened.setAsidePath;
}

DatabaseRepair::~DatabaseRepair() = default;

void DatabaseRepair::SetCheckEnabled(bool enabled) { s_checkEnabled = enabled; }

void DatabaseRepair::Start()
{
    if (m_started)
        return;
    m_started = true;
    // Tested before `madeNew`, whose branch passes no damaged path and would leave the file set
    // aside unread.
    if (!m_opened.setAsidePath.isEmpty()) {
        Salvage(m_opened.setAsidePath);
        return;
    }
    if (m_opened.madeNew) {
        // Recordings may lie in the folder of a database that was lost whole.
        Salvage(QString());
        return;
    }
    // This settles inside Start, so a listener must be connected to Settled before calling it.
    if (!m_opened.checkPending || !s_checkEnabled) {
        Settle();
        return;
    }
    auto* watcher = new QFutureWatcher<std::pair<int, double>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const auto [health, ms] = watcher->result();
        watcher->deleteLater();
        OnChecked(health, ms);
    });
    // The worker gets a copy of the path and not `this`, so it doesn't depend on this object's
    // lifetime.
    watcher->setFuture(QtConcurrent::run([path = m_outcome.path] {
        QElapsedTimer timer;
        timer.start();
        const DatabaseCheck::Health health = DatabaseCheck::Run(path);
        return std::make_pair(int(health), timer.nsecsElapsed() / 1e6);
    }));
}

void DatabaseRepair::OnChecked(int health, double ms)
{
    m_checkMs = ms;
    SuperTracer::Log(QStringLiteral("The database check took %1 ms").arg(ms), 100);
    if (DatabaseCheck::Health(health) != DatabaseCheck::Health::Damaged) {
        Settle();
        return;
    }
    // The damaged file has to leave its path first, because the Open below makes the new database
    // at that same path.
    const QString aside = DatabaseFile::SetAside(m_database, m_outcome.path);
    if (aside.isEmpty()) {
        // It can't be moved: it stays as it is, read but never written.
        m_database.Open(m_outcome.path, true);
        // Settle is bypassed here, since it would release the writes.
        m_settled = true;
        m_outcome.readOnly = true;
        emit Settled();
        return;
    }
    m_outcome.setAsidePath = aside;
    m_database.Open(m_outcome.path);
    // The schema must exist before the salvage, which copies into the tables it finds in the new
    // file.
    m_database.SetUp();
    Salvage(aside);
}

void DatabaseRepair::Salvage(const QString& damagedPath)
{
    m_salvaging = true;
    if (!damagedPath.isEmpty())
        emit SalvageStarted();
    // The worker reports through a counter that a timer here reads, so it
    // never calls into objects that may be gone.
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, [this] { emit Progress(m_progress->load()); });
    m_progressTimer->start();

    auto* watcher = new QFutureWatcher<Salvaged>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const Salvaged salvaged = watcher->result();
        watcher->deleteLater();
        OnSalvaged(salvaged.report, salvaged.recovery);
    });
    watcher->setFuture(QtConcurrent::run(
        [damagedPath, path = m_outcome.path, storageDir = m_storageDir, progress = m_progress] {
            Salvaged salvaged;
            if (!damagedPath.isEmpty())
                salvaged.report =
                    DatabaseSalvage::Run(damagedPath, path, [&](int percent) { progress->store(percent); });
            ScopedConnection connection(path);
            salvaged.recovery = RecordingRecovery::Run(connection.Db(), storageDir);
            return salvaged;
        }));
}

void DatabaseRepair::OnSalvaged(const std::optional<SalvageReport>& report, const RecordingRecovery::Result& recovery)
{
    // The timer may have missed the worker's last value, which is why 100 is emitted by hand
    // below.
    m_progressTimer->stop();
    m_salvaging = false;
    m_outcome.salvage = report;
    m_outcome.recovery = recovery;
    if (report) {
        emit Progress(100);
        // Names of lists the salvage lost come back as their defaults.
        m_database.SetUp();
    }
    // The packaged words the salvage lost, or all of them when recovered
    // words went into a new file, come with the next filling.
    if (report || recovery.recovered > 0)
        m_database.RequireCompleteFill();
    Settle();
}

void DatabaseRepair::Settle()
{
    // Writes are released before CanWrite tries one, as a connection still holding them would
    // refuse. A file that opened with a problem isn't reported as read-only.
    m_database.ReleaseWrites();
    m_outcome.readOnly = m_outcome.problem == DatabaseFile::Problem::None && !m_database.CanWrite();
    m_settled = true;
    emit Settled();
}
