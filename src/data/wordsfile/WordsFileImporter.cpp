/*
 * Drives the sections through Stage, Apply and Commit, each step finishing for the whole list
 * before the next begins. List order matters, since a section may depend on what an earlier one
 * applied.
 */
#include "data/wordsfile/WordsFileImporter.h"
#include "data/wordsfile/TransferProgress.h"
#include <QSqlError>

WordsFileImporter::Result WordsFileImporter::Apply(const QList<ImportSection*>& sections, const DeviceContext& context)
{
    Result result;
    if (context.progress)
        for (ImportSection* section : sections)
            context.progress->AddTotal(section->ApplySteps());
    QSqlDatabase db = context.device;
    // Every section is abandoned, even one whose Stage failed or never ran, so Abandon has to cope
    // with having nothing staged.
    auto fail = [&](const QString& detail, bool inTransaction) {
        if (inTransaction)
            db.rollback();
        for (ImportSection* section : sections)
            section->Abandon();
        result.message = FAILED_TEXT;
        result.detail = detail;
        return result;
    };
    for (ImportSection* section : sections)
        if (!section->Stage(context, &result.detail))
            return fail(result.detail, false);
    if (!db.isOpen() || !db.transaction())
        return fail(QStringLiteral("No transaction: ") + db.lastError().text(), false);
    for (ImportSection* section : sections)
        if (!section->Apply(context, &result.detail))
            return fail(result.detail, true);
    if (context.Fault(QStringLiteral("commit")) || !db.commit())
        return fail(QStringLiteral("The commit failed: ") + db.lastError().text(), true);
    // The rows are permanent by now and Commit returns nothing, so a section has no way to report
    // failure here.
    for (ImportSection* section : sections)
        section->Commit(context);
    result.ok = true;
    return result;
}
