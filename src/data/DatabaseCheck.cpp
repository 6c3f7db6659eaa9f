/*
 * Opens the file read-only and turns quick_check's answer, or its error code, into a Health.
 */
#include "data/DatabaseCheck.h"
#include "data/ScopedConnection.h"
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

DatabaseCheck::Health DatabaseCheck::Run(const QString& filePath)
{
    if (!QFileInfo(filePath).isFile())
        return Health::Unknown;
    ScopedConnection connection(filePath, ScopedConnection::READ_ONLY);
    if (!connection.Db().isOpen())
        return Health::Unknown;
    QSqlQuery check(connection.Db());
    // A sound file gives the single row "ok"; otherwise the rows describe problems, so the first
    // one decides.
    if (check.exec(QStringLiteral("PRAGMA quick_check")))
        return check.next() && check.value(0).toString() == QLatin1String("ok") ? Health::Healthy : Health::Damaged;
    // SQLITE_CORRUPT (11) and SQLITE_NOTADB (26), in their extended forms too.
    const int code = check.lastError().nativeErrorCode().toInt() & 0xff;
    // The low byte is the primary code: 267 & 0xff is 11.
    return code == 11 || code == 26 ? Health::Damaged : Health::Unknown;
}
