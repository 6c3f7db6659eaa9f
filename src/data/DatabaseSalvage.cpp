#include "data/DatabaseSalvage.h"
#include "data/ScopedConnection.h"
#include "data/WordStateStore.h"
#include "platform/Tracer.h"
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <limits>

namespace {
QString Quoted(const QString& identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The tables of the schema, by name; none when the schema can't be read.
QStringList Tables(const QSqlDatabase& db)
{
    QStringList tables;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                   "ORDER BY rowid")))
        return tables;
    while (query.next())
        tables.append(query.value(0).toString());
    return tables;
}

// The columns of a table, by name; none when it can't be read. `table` comes
// from the new schema, never from the damaged file.
QStringList Columns(const QSqlDatabase& db, const QString& table)
{
    QStringList columns;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(") + Quoted(table) + QLatin1Char(')')))
        return columns;
    while (query.next())
        columns.append(query.value(1).toString());
    return columns;
}

// Copies one table's shared columns, row by row in row order.
class TableCopy
{
public:
    TableCopy(QSqlDatabase& from, QSqlDatabase& to, const QString& table, const QStringList& columns)
        : m_from(from), m_table(table), m_insert(to)
    {
        QStringList quoted, marks;
        for (const QString& column : columns) {
            quoted.append(Quoted(column));
            marks.append(QStringLiteral("?"));
        }
        m_select = QStringLiteral("SELECT rowid, ") + quoted.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
            + Quoted(table) + QStringLiteral(" WHERE rowid >= ? ORDER BY rowid");
        m_columnCount = int(columns.size());
        m_ready = m_insert.prepare(QStringLiteral("INSERT OR REPLACE INTO ") + Quoted(table) + QStringLiteral(" (")
                                   + quoted.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                                   + marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }

    // Copies the rows; `progress` hears the last row ID read now and then.
    SalvageReport::Table Run(const std::function<void(qint64)>& progress)
    {
        SalvageReport::Table result{m_table, 0, m_ready};
        if (!m_ready)
            return result;
        qint64 from = std::numeric_limits<qint64>::min();
        for (;;) {
            const std::optional<qint64> last = CopyFrom(from, result, progress);
            if (!m_readFailed)
                break;
            result.whole = false;
            // The rows from just after the last one read can't be reached:
            // find the first row ID from which reading works again.
            const qint64 failedAt = last ? *last + 1 : std::max<qint64>(from, 0);
            const std::optional<qint64> next = FirstReadableFrom(failedAt);
            if (!next)
                break;
            from = *next;
        }
        return result;
    }

private:
    // Reads from `from` to the end or to the first failing page; the last row ID read, if any.
    std::optional<qint64> CopyFrom(qint64 from, SalvageReport::Table& result,
                                   const std::function<void(qint64)>& progress)
    {
        m_readFailed = false;
        QSqlQuery select(m_from);
        select.setForwardOnly(true);
        if (!select.prepare(m_select)) {
            m_readFailed = true;
            return std::nullopt;
        }
        select.addBindValue(from);
        if (!select.exec()) {
            m_readFailed = true;
            return std::nullopt;
        }
        std::optional<qint64> last;
        while (select.next()) {
            last = select.value(0).toLongLong();
            for (int i = 0; i < m_columnCount; ++i)
                m_insert.bindValue(i, select.value(i + 1));
            if (m_insert.exec())
                ++result.rowsCopied;
            else
                result.whole = false;  // the new schema refuses the row
            if (progress && result.rowsCopied % 2000 == 0)
                progress(*last);
        }
        m_readFailed = select.lastError().isValid();
        return last;
    }

    // Whether reading can start at `rowId` (a row comes back, or the end).
    bool Readable(qint64 rowId)
    {
        QSqlQuery probe(m_from);
        probe.setForwardOnly(true);
        if (!probe.prepare(m_select))
            return false;
        probe.addBindValue(rowId);
        return probe.exec() && (probe.next() || !probe.lastError().isValid());
    }

    // The first row ID past `failedAt` from which reading works: steps that
    // double until one works, then halves the last step down to the edge of
    // the bad pages. None when nothing past it can be read.
    std::optional<qint64> FirstReadableFrom(qint64 failedAt)
    {
        qint64 bad = failedAt;
        qint64 step = 1;
        for (;;) {
            if (step > std::numeric_limits<qint64>::max() - bad || step > (qint64(1) << 62))
                return std::nullopt;
            const qint64 candidate = bad + step;
            if (Readable(candidate)) {
                qint64 good = candidate;
                while (good - bad > 1) {
                    const qint64 mid = bad + (good - bad) / 2;
                    (Readable(mid) ? good : bad) = mid;
                }
                return good;
            }
            bad = candidate;
            step *= 2;
        }
    }

    QSqlDatabase& m_from;
    QString m_table;
    QString m_select;
    int m_columnCount = 0;
    QSqlQuery m_insert;
    bool m_ready = false;
    bool m_readFailed = false;
};

// The largest row ID a table has handed out, for the progress; 0 when unknown.
qint64 HighestRowId(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
    query.addBindValue(table);
    if (query.exec() && query.next())
        return query.value(0).toLongLong();
    return 0;
}

int Count(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0).toInt() : 0;
}

// A word that lost its sound row can't be played, and a sound row whose word
// was lost names nothing: both go, and their recordings are then unreferenced
// and come back through the recovery of recordings. Packaged words get their
// sound rows again at the next filling.
void DropHalfWords(QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("DELETE FROM MediaFiles WHERE fk_questionTable NOT IN (SELECT pk_ID FROM Questions)"));
    query.exec(QStringLiteral("DELETE FROM Questions WHERE topic LIKE 'custom%' "
                              "AND pk_ID NOT IN (SELECT fk_questionTable FROM MediaFiles)"));
}
}  // namespace

QStringList SalvageReport::TablesWithLosses() const
{
    QStringList names;
    for (const Table& table : tables)
        if (!table.whole)
            names.append(table.name);
    return names;
}

int SalvageReport::RowsCopied(const QString& table) const
{
    for (const Table& t : tables)
        if (t.name.compare(table, Qt::CaseInsensitive) == 0)
            return t.rowsCopied;
    return 0;
}

bool SalvageReport::NothingRead() const
{
    for (const Table& t : tables)
        if (t.rowsCopied > 0)
            return false;
    return true;
}

bool DatabaseSalvage::IsBookkeepingTable(const QString& table)
{
    // The new file records its own schema version, and derives the word
    // states again from the answers it got back.
    for (const QString& own : WordStateStore::DerivedTables())
        if (table.compare(own, Qt::CaseInsensitive) == 0)
            return true;
    return table.compare(QLatin1String("Versions"), Qt::CaseInsensitive) == 0;
}

SalvageReport DatabaseSalvage::Run(const QString& damagedPath, const QString& newPath,
                                   const std::function<void(int)>& progress)
{
    SalvageReport report;
    ScopedConnection from(damagedPath, ScopedConnection::READ_ONLY);
    ScopedConnection to(newPath);
    if (!to.Db().isOpen())
        return report;
    // A file cut short claims more pages than it has, which SQLite takes for
    // damage before reading a single row; with this (on a connection that
    // only reads) it reads the pages that are there.
    QSqlQuery(from.Db()).exec(QStringLiteral("PRAGMA writable_schema=ON"));
    QStringList tables;
    for (const QString& table : Tables(to.Db()))
        if (!IsBookkeepingTable(table))
            tables.append(table);
    const QStringList oldTables = Tables(from.Db());
    const bool oldSchemaRead = !oldTables.isEmpty();

    to.Db().transaction();
    for (int t = 0; t < tables.size(); ++t) {
        const QString& table = tables[t];
        const bool inOld = oldTables.contains(table, Qt::CaseInsensitive);
        if (oldSchemaRead && !inOld) {
            report.tables.append({table, 0, true});  // the old file never had it
            continue;
        }
        // The shared columns, spelt as the new schema spells them.
        QStringList shared;
        const QStringList oldColumns = oldSchemaRead ? Columns(from.Db(), table) : QStringList();
        for (const QString& column : Columns(to.Db(), table))
            if (oldColumns.contains(column, Qt::CaseInsensitive))
                shared.append(column);
        if (shared.isEmpty()) {
            report.tables.append({table, 0, false});
            continue;
        }
        const qint64 highest = std::max<qint64>(1, HighestRowId(from.Db(), table));
        TableCopy copy(from.Db(), to.Db(), table, shared);
        report.tables.append(copy.Run([&](qint64 rowId) {
            if (progress)
                progress(int(100 * (t + std::clamp(double(rowId) / highest, 0.0, 1.0)) / tables.size()));
        }));
        if (progress)
            progress(100 * (t + 1) / int(tables.size()));
    }
    DropHalfWords(to.Db());
    WordStateStore(to.Db()).RebuildAll();
    to.Db().commit();
    if (progress)
        progress(100);

    report.recordedWords = Count(to.Db(), QStringLiteral("SELECT COUNT(*) FROM Questions WHERE topic LIKE 'custom%'"));
    report.customLists =
        Count(to.Db(), QStringLiteral("SELECT COUNT(DISTINCT topic) FROM Questions WHERE topic LIKE 'custom%'"));
    report.results = Count(to.Db(), QStringLiteral("SELECT COUNT(*) FROM QuizResults"));
    SuperTracer::Log(QStringLiteral("Salvaged %1 recorded words and %2 results; tables with losses: %3")
                         .arg(report.recordedWords)
                         .arg(report.results)
                         .arg(report.TablesWithLosses().join(QStringLiteral(", "))),
                     100);
    return report;
}
