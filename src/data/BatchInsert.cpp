/*
 * Gathers row values in one flat list and turns every 64 rows into a single INSERT. With 150 rows,
 * Add writes two batches of 64 and Flush the last 22. The caller must end with Flush, since
 * nothing else writes a partial batch.
 */
#include "data/BatchInsert.h"
#include <QSqlError>
#include <QStringList>

BatchInsert::BatchInsert(QSqlDatabase db, QString head, int columns, QString tail)
    : m_db(std::move(db)), m_head(std::move(head)), m_tail(std::move(tail)), m_columns(columns)
{
    m_values.reserve(ROWS * columns);
}

// The list must hold exactly `columns` values: rows are told apart by position alone, so one value
// too few would shift all that follow.
bool BatchInsert::Add(std::initializer_list<QVariant> values)
{
    for (const QVariant& value : values)
        m_values.append(value);
    return m_values.size() < ROWS * m_columns || Write(ROWS);
}

bool BatchInsert::Flush() { return m_values.isEmpty() || Write(int(m_values.size() / m_columns)); }

bool BatchInsert::Write(int rows)
{
    const auto statement = [&](int n) {
        QStringList marks(m_columns, QStringLiteral("?"));
        const QStringList all(n, QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
        return m_head + QStringLiteral(" VALUES ") + all.join(QStringLiteral(", "))
            + (m_tail.isEmpty() ? QString() : QLatin1Char(' ') + m_tail);
    };
    // Only the full-size statement is kept for reuse; one of another size lives until this call
    // returns.
    std::unique_ptr<QSqlQuery> partial;
    QSqlQuery* query = m_full.get();
    if (rows != ROWS || !query) {
        auto made = std::make_unique<QSqlQuery>(m_db);
        if (!made->prepare(statement(rows))) {
            m_error = made->lastError().text();
            return false;
        }
        query = made.get();
        (rows == ROWS ? m_full : partial) = std::move(made);
    }
    for (int i = 0; i < rows * m_columns; ++i)
        query->bindValue(i, m_values[i]);
    // Emptied before the write, so a batch that fails is dropped and not tried again.
    m_values.clear();
    if (!query->exec()) {
        m_error = query->lastError().text();
        return false;
    }
    return true;
}
