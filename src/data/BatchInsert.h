#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>

// Inserts many rows of the same columns with few statements: the rows are
// gathered and written ROWS at a time by one prepared multi-row INSERT (the
// rest by one more), so a bulk write of a few hundred thousand rows runs
// each statement's own work once per batch instead of once per row. The
// statement text is fixed by the caller; every value is bound.
class BatchInsert
{
public:
    static constexpr int ROWS = 64;

    // `head`: "INSERT INTO T (a, b, c)"; `tail`: what follows the values
    // (an ON CONFLICT clause), or "".
    BatchInsert(QSqlDatabase db, QString head, int columns, QString tail = QString());

    // Adds one row of `columns` values; false when a batch failed to write.
    bool Add(std::initializer_list<QVariant> values);
    // Writes what is gathered; false on failure (Error then tells why).
    bool Flush();
    QString Error() const { return m_error; }

private:
    bool Write(int rows);
    QSqlDatabase m_db;
    QString m_head, m_tail;
    int m_columns;
    QList<QVariant> m_values;
    std::unique_ptr<QSqlQuery> m_full;
    QString m_error;
};
