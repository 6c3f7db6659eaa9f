#pragma once
#include "data/wordsfile/WordsFileSection.h"
#include <QList>
#include <QString>

// Applies loaded sections to the device whole or not at all: every section
// stages its files, then all rows change in one transaction, then the files
// take their names. A failure anywhere rolls the rows back and removes the
// staged files, so the device stays as it was.
class WordsFileImporter
{
public:
    struct Result
    {
        bool ok = false;
        QString message;  // for the parent, when not ok
        QString detail;   // for the log
    };
    static inline const QString FAILED_TEXT =
        QStringLiteral("The words could not be imported.\nNothing on this device was changed.");

    static Result Apply(const QList<ImportSection*>& sections, const DeviceContext& context);
};
