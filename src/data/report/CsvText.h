#pragma once
#include <QString>
#include <QStringList>

// Comma-separated text for a spreadsheet: every cell that needs it quoted,
// and a cell that a spreadsheet would take for a formula (one starting with
// =, +, - or @, or a tab or carriage return) led by an apostrophe so that it
// shows as text. Rows end with CRLF. Parse reads such text back.
namespace CsvText {
QString Cell(const QString& value);
// The row's cells, joined and ended with "\r\n".
QString Row(const QStringList& cells);
// The rows of the text (quoted cells may hold commas, quotes and line breaks).
QList<QStringList> Parse(const QString& text);
}  // namespace CsvText
