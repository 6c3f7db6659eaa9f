#pragma once
#include "data/report/ReportQueries.h"
#include <QHash>
#include <QIODevice>
#include <QStringList>
#include <functional>

class QThreadPool;

// A child's answer history as CSV for a spreadsheet: a header, then one row
// per logged tap, oldest first: time (local, "yyyy-MM-dd HH:mm:ss"), day,
// word, level, game, right, first tap, response ms.
namespace AnswerHistoryCsv {
QStringList Header();
// Writes the child's history to `out` (UTF-8, rows as CsvText::Row makes
// them); `advance` is told of every 1,000 rows written. `levelNames` maps a
// level key to the name shown (the key itself when missing). False when the
// read or a write failed.
bool Write(const ReportQueries& queries, int profileId, const QHash<QString, QString>& levelNames, QIODevice& out,
           const std::function<void(int rows)>& advance = {});
// The same on connections of their own to the database file: the history
// cut into `slices` runs of rows, read and encoded side by side on `pool`,
// written in order (one slice: read and written as it goes, on the calling
// thread). `advance` may be called from any of the pool's threads.
bool WriteFrom(const QString& databasePath, int profileId, const QHash<QString, QString>& levelNames,
               QIODevice& out, QThreadPool* pool, int slices, const std::function<void(int rows)>& advance = {});
}  // namespace AnswerHistoryCsv
