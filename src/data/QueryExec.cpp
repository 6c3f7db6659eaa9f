/*
 * Gives prepared statements one way to run that traces the database's error text on failure.
 */
#include "data/QueryExec.h"
#include "platform/Tracer.h"
#include <QSqlError>
#include <QSqlQuery>

bool ExecOrTrace(QSqlQuery& query, const char* what)
{
    if (query.exec())
        return true;
    SuperTracer::Log(QString::fromLatin1(what) + QStringLiteral(" failed: ") + query.lastError().text(), 100);
    return false;
}
