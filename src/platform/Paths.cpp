/*
 * Finds the packaged files, the modules and the storage folder at run time. Packaged and module
 * folders are looked for relative to the running binary, with the path fixed at build time as the
 * last resort, and the answer is kept for the rest of the run. The overrides are read on each
 * call, so they can be changed at any time.
 */
#include "platform/Paths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString& Override()
{
    static QString dir;
    return dir;
}
QString& StorageOverride()
{
    static QString dir;
    return dir;
}

// `subdir` beside the binary's bin/ folder, for the build tree and an
// installed tree alike; else the installed folder.
QString BesideBinary(const QString& subdir, const QString& installed)
{
    // A binary in /opt/app/bin looks for /opt/app/ followed by `subdir`. The application object
    // must exist by now, since Qt takes the folder from it.
    const QString besideBinary = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../" + subdir);
    if (QFileInfo(besideBinary).isDir())
        return besideBinary;
    // Test programs live one level deeper (build/tests/bin).
    const QString fromTests = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../../" + subdir);
    if (QFileInfo(fromTests).isDir())
        return fromTests;
    // Returned without a check that it exists.
    return installed;
}
}

QString Paths::PackagedDir()
{
    // Tested ahead of the static, so a search result already kept cannot hide an override.
    if (!Override().isEmpty())
        return Override();
    static const QString dir =
        BesideBinary(QStringLiteral(PELLORIN_SHARE_SUBDIR), QStringLiteral(PELLORIN_INSTALL_SHARE_DIR));
    return dir;
}

QString Paths::ModuleDir()
{
    static const QString dir =
        BesideBinary(QStringLiteral(PELLORIN_MODULE_SUBDIR), QStringLiteral(PELLORIN_INSTALL_MODULE_DIR));
    return dir;
}

QString Paths::PackagedFile(const QString& relativePath) { return PackagedDir() + "/" + relativePath; }

QString Paths::StorageDir()
{
    const QString dir = StorageOverride().isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                                    : StorageOverride();
    // Run on each call, so a folder removed meanwhile is made again; a failure is not reported to
    // the caller.
    QDir().mkpath(dir);
    return dir;
}

QString Paths::StorageDirUrl()
{
    QString url = QUrl::fromLocalFile(StorageDir()).toString();
    if (!url.endsWith('/'))
        url += '/';
    return url;
}

void Paths::SetPackagedDirOverride(const QString& dir) { Override() = dir; }

void Paths::SetStorageDirOverride(const QString& dir) { StorageOverride() = dir; }
