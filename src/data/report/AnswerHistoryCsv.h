#pragma once
#include "data/report/ReportQueries.h"
#include <QHash>
#include <QIODevice>
#include <QStringList>
#include <functional>

// A child's answer history as CSV for a spreadsheet: a header, then one row
// per logged tap, oldest first: time (local, ISO 8601), day, word, level,
// game, right, first tap, response ms.
namespace AnswerHistoryCsv {
QStringList Header();
// The row of one tap; `levelNames` maps a level key to the name shown (the key itself when missing).
QStringList Cells(const ReportQueries::Answer& answer, const QHash<QString, QString>& levelNames);
// Writes the child's history to `out`; `advance` is told of every 1,000
// rows written. False when the read or a write failed.
bool Write(const ReportQueries& queries, int profileId, const QHash<QString, QString>& levelNames, QIODevice& out,
           const std::function<void(int rows)>& advance = {});
}  // namespace AnswerHistoryCsv
