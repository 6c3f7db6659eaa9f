/*
 * Writes and reads CSV text. Row joins the cells that Cell has escaped and ends with CRLF; Parse
 * splits such text back into rows in one pass, undoing the quoting but keeping the apostrophe Cell
 * may have put in front.
 */
#include "data/report/CsvText.h"

namespace CsvText {
QString Cell(const QString& value)
{
    QString cell = value;
    if (!cell.isEmpty()) {
        const QChar first = cell.front();
        // A spreadsheet may run a cell with such a start as a formula; the apostrophe makes it
        // text, so -5 becomes '-5, then quoted below.
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r')
            cell.prepend(u'\'');
    }
    const bool quote = cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r')
                       || cell.startsWith(u'\'') || cell.startsWith(u' ') || cell.endsWith(u' ');
    if (!quote)
        return cell;
    cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + cell + u'"';
}

QString Row(const QStringList& cells)
{
    QString row;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i)
            row += u',';
        row += Cell(cells[i]);
    }
    return row + QStringLiteral("\r\n");
}

QList<QStringList> Parse(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    // `any` tells a started row from nothing at all, even when its only cell is an empty quoted
    // one.
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // A doubled quote stands for one, and the second is skipped; a single one closes
                // the quoting.
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u',') {
            row.append(cell);
            cell.clear();
            any = true;
        } else if (c == u'\r' || c == u'\n') {
            // CRLF counts as one line end.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            row.append(cell);
            rows.append(row);
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    // Keeps a last row without a line end: "a," gives "a" and an empty cell.
    if (any || !row.isEmpty()) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}
}  // namespace CsvText
