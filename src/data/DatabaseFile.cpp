#include "data/DatabaseFile.h"
#include "data/WordDatabase.h"
#include "platform/Clock.h"
#include "platform/Tracer.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <optional>

QString DatabaseFile::SetAside(WordDatabase& database, const QString& path)
{
    // The name says what the file is and when it was set aside.
    const QString stem = path + QStringLiteral(".damaged-") + Clock::WallNow().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + QStringLiteral("-") + QString::number(n);
    database.Close();
    if (!QFile::rename(path, aside))
        return QString();
    // Its write-ahead log goes with it, so that none of it is replayed into the new file.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, aside + suffix);
    SuperTracer::Log(QStringLiteral("The database was not readable and was moved to ") + aside, 100);
    return aside;
}

bool DatabaseFile::FolderWritable(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.pellorin-write-check-XXXXXX"));
    return probe.open();
}

DatabaseFile::Opened DatabaseFile::OpenOrSetAside(WordDatabase& database, const QString& path)
{
    const QFileInfo file(path);
    const bool madeNew = !file.exists() || (file.isFile() && file.size() == 0);
    std::optional<bool> unreadable;
    if (database.Open(path, true)) {
        if (database.SetUp())
            return {true, QString(), database.WritesHeld(), madeNew};
        // Setting up wanted to write (an older schema): the file is checked
        // first, here, and written only when it is sound.
        unreadable = WordDatabase::IsUnreadableFile(path);
        if (!*unreadable) {
            database.ReleaseWrites();
            if (database.SetUp())
                return {true, QString()};
        }
    }
    if (unreadable ? *unreadable : WordDatabase::IsUnreadableFile(path)) {
        const QString aside = SetAside(database, path);
        if (!aside.isEmpty() && database.Open(path) && database.SetUp())
            return {true, aside};
    }
    Opened opened;
    opened.problem = FolderWritable(QFileInfo(path).absolutePath()) ? Problem::FileUnusable : Problem::FolderNotWritable;
    // In a folder that can't be written the file is still read: the custom
    // lists play and the records show, and nothing is saved.
    if (opened.problem == Problem::FolderNotWritable && QFileInfo(path).isFile() && QFileInfo(path).size() > 0
        && database.OpenForReadingOnly(path) && database.SetUp()
        && database.GetNumberOfRows(WordDatabase::StoredRows::Words) > 0) {
        opened.ok = true;
        return opened;
    }
    SuperTracer::Log(QStringLiteral("The database file can't be used; this run keeps its words in memory"), 100);
    opened.inMemory = database.Open(QStringLiteral(":memory:")) && database.SetUp();
    opened.ok = opened.inMemory;
    return opened;
}
