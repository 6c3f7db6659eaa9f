#include "data/DatabaseFile.h"
#include "data/WordDatabase.h"
#include "platform/Clock.h"
#include "platform/Tracer.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

DatabaseFile::Opened DatabaseFile::OpenOrSetAside(WordDatabase& database, const QString& path)
{
    if (database.Open(path) && database.SetUp())
        return {true, QString()};
    if (!WordDatabase::IsUnreadableFile(path))
        return {false, QString()};
    // The name says what the file is and when it was set aside.
    const QString stem = path + QStringLiteral(".damaged-") + Clock::WallNow().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + QStringLiteral("-") + QString::number(n);
    database.Close();
    if (!QFile::rename(path, aside))
        return {false, QString()};
    // Its write-ahead log goes with it, so that none of it is replayed into the new file.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, aside + suffix);
    SuperTracer::Log(QStringLiteral("The database was not readable and was moved to ") + aside, 100);
    return {database.Open(path) && database.SetUp(), aside};
}
