#pragma once
#include <QString>
#include <QUrl>

// Where files live at run time.
class Paths
{
public:
    // Packaged files (data file, built-in sounds, art): share/pellorin beside the
    // binary's bin/ folder, for the build tree and an installed tree alike.
    static QString PackagedDir();
    static QString PackagedFile(const QString& relativePath);
    // The app's loadable modules: lib/pellorin beside the binary's bin/
    // folder, found the same way.
    static QString ModuleDir();
    // The private storage folder (created on first use); ends without a separator.
    // The app's --data-dir names another one.
    static QString StorageDir();
    static void SetStorageDirOverride(const QString& dir);
    // Its URL, ending with a separator, as custom sound URLs are built on it.
    static QString StorageDirUrl();
    // Test hook: an empty text restores the default.
    static void SetPackagedDirOverride(const QString& dir);
};
