/*
 * Writes bytes to a randomly named temporary file in the constructor, syncs them, and later
 * renames that file to its final name. The temporary path doubles as the state: while it is
 * non-empty the object owns a file to place or delete, and once it is empty PlaceAt returns Failed
 * at once. Data is synced before the rename and the folder after it, so the final name never
 * precedes its contents.
 */
#include "platform/DurableFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
bool SyncData(int fd)
{
#if defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0
    return ::fdatasync(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}
}

DurableFile::DurableFile(const QString& folder, const QByteArray& bytes) : m_folder(folder)
{
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("The folder could not be made: ") + folder;
        return;
    }
    // A dot name: a left-over from a power cut is never taken for a file of
    // ours. A new name, never an existing file opened again.
    QFile file;
    for (int attempt = 0; attempt < 16 && !file.isOpen(); ++attempt) {
        file.setFileName(folder + QStringLiteral("/.staged-")
                         + QString::number(QRandomGenerator::global()->generate64(), 36));
        // Only a name collision earns another try with a new random name; other errors, such as a
        // read-only folder, would just repeat.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && !file.exists())
            break;
    }
    if (!file.isOpen()) {
        m_error = QStringLiteral("The file could not be created: ") + file.errorString();
        return;
    }
    m_tempPath = file.fileName();
    // A short write counts as failure. The flush hands QFile's own buffer to the kernel, since
    // syncing the descriptor cannot reach bytes still held there.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        Fail(QStringLiteral("The file could not be written: ") + file.errorString());
        return;
    }
    if (!SyncData(file.handle())) {
        Fail(QStringLiteral("The file could not be synced: ") + QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    file.close();
}

DurableFile::~DurableFile()
{
    if (!m_tempPath.isEmpty())
        QFile::remove(m_tempPath);
}

void DurableFile::Fail(const QString& why)
{
    m_error = why;
    if (!m_tempPath.isEmpty())
        QFile::remove(m_tempPath);
    m_tempPath.clear();
}

DurableFile::Placed DurableFile::PlaceAt(const QString& path)
{
    if (m_tempPath.isEmpty())
        return Placed::Failed;
    // QFile::rename never replaces an existing file.
    if (QFileInfo::exists(path))
        return Placed::NameTaken;
    if (!QFile::rename(m_tempPath, path)) {
        // Someone may take the name between the check above and the rename; the staged file then
        // survives for another try.
        if (QFileInfo::exists(path))
            return Placed::NameTaken;
        Fail(QStringLiteral("The file could not be put in place: ") + path);
        return Placed::Failed;
    }
    // The file now lives at `path`, so a failed folder sync must remove it there, and the
    // destructor must leave it alone.
    m_tempPath.clear();
    if (!SyncFolder(m_folder)) {
        QFile::remove(path);
        m_error = QStringLiteral("The folder could not be synced: ") + m_folder;
        return Placed::Failed;
    }
    return Placed::Done;
}

bool DurableFile::SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
