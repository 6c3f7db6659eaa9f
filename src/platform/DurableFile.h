#pragma once
#include <QByteArray>
#include <QString>

// A new file that is either there whole, on the disk, or not there at all,
// whatever a crash or a power cut interrupts: the bytes go to a temporary
// file in the target folder and are synced to the disk; PlaceAt renames that
// file to its name (never over an existing file) and syncs the folder, so
// the name is on the disk too when it returns. Blocking: for worker threads.
// A file staged but never placed is removed with the object.
class DurableFile
{
public:
    enum class Placed { Done, NameTaken, Failed };

    // Writes and syncs the bytes; IsStaged() false (and Error() says why)
    // when the folder cannot take them.
    DurableFile(const QString& folder, const QByteArray& bytes);
    ~DurableFile();
    DurableFile(const DurableFile&) = delete;
    DurableFile& operator=(const DurableFile&) = delete;

    bool IsStaged() const { return !m_tempPath.isEmpty(); }
    QString Error() const { return m_error; }
    // Moves the staged file to `path` in the same folder. NameTaken leaves it
    // staged for another name; Failed (Error() says why) removes it.
    Placed PlaceAt(const QString& path);

    // Syncs a folder's entries (names added, renamed or removed) to the disk.
    static bool SyncFolder(const QString& folder);

private:
    void Fail(const QString& why);

    QString m_folder;
    QString m_tempPath;
    QString m_error;
};
