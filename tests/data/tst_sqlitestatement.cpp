// Statements through SQLite's C interface on a Qt SQL connection's own
// handle: rows written and read back typed, the run reset for the next one,
// and every failure (no handle, bad SQL, a refused row) answered as one.
#include "support/TestMain.h"
#include "data/SqliteStatement.h"
#include <QSqlQuery>
#include <QTemporaryDir>

class TestSqliteStatement : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QSqlDatabase m_db;

private slots:
    void init()
    {
        m_db = QSqlDatabase::addDatabase("QSQLITE", "statement");
        m_db.setDatabaseName(m_dir.filePath("statement.db"));
        QVERIFY(m_db.open());
        QVERIFY(QSqlQuery(m_db).exec("CREATE TABLE T (id INTEGER PRIMARY KEY, a INTEGER NOT NULL, b INTEGER)"));
    }
    void cleanup()
    {
        QSqlQuery(m_db).exec("DROP TABLE T");
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase("statement");
    }

    void rowsGoInAndComeBackTyped()
    {
        SqliteStatement insert(m_db, "INSERT INTO T (a, b) VALUES (?, ?)", "Writing");
        QVERIFY2(insert.IsReady(), qPrintable(insert.Error()));
        const qint64 big = qint64(1) << 40;
        // Bound values stay until rebound; each run is reset for the next.
        for (int i = 0; i < 3; ++i) {
            insert.Bind(1, big + i);
            insert.Bind(2, -i);
            QVERIFY(insert.Run());
        }
        SqliteStatement read(m_db, "SELECT a, b FROM T WHERE a >= ? ORDER BY id", "Reading");
        read.Bind(1, big + 1);
        for (int run = 0; run < 2; ++run) {
            QList<std::pair<qint64, int>> rows;
            SqliteStatement::Stepped stepped;
            while ((stepped = read.Step()) == SqliteStatement::Stepped::Row)
                rows.append({read.Int64(0), read.Int(1)});
            QCOMPARE(stepped, SqliteStatement::Stepped::Done);
            QCOMPARE(rows, (QList<std::pair<qint64, int>>{{big + 1, -1}, {big + 2, -2}}));
            read.Reset();
        }
        // Qt SQL on the same connection sees the same rows.
        QSqlQuery count(m_db);
        QVERIFY(count.exec("SELECT COUNT(*) FROM T") && count.next());
        QCOMPARE(count.value(0).toInt(), 3);
    }

    void failuresAreAnsweredAsSuch_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<bool>("prepares");
        QTest::newRow("bad SQL") << QByteArray("INSERT INTO Nowhere (a) VALUES (?)") << false;
        QTest::newRow("a refused row") << QByteArray("INSERT INTO T (a) VALUES (NULL)") << true;
    }
    void failuresAreAnsweredAsSuch()
    {
        QFETCH(QByteArray, sql);
        QFETCH(bool, prepares);
        SqliteStatement statement(m_db, sql, "Failing on purpose");
        QCOMPARE(statement.IsReady(), prepares);
        QCOMPARE(statement.Error().isEmpty(), prepares);
        QVERIFY(!statement.Run());
        QVERIFY(!statement.Error().isEmpty());
        // Nothing went in, and the connection goes on.
        QSqlQuery count(m_db);
        QVERIFY(count.exec("SELECT COUNT(*) FROM T") && count.next());
        QCOMPARE(count.value(0).toInt(), 0);
    }

    void aClosedConnectionHasNoHandle()
    {
        m_db.close();
        QVERIFY(SqliteStatement::HandleOf(m_db) == nullptr);
        SqliteStatement statement(m_db, "SELECT 1", "Reading");
        QVERIFY(!statement.IsReady());
        QCOMPARE(statement.Step(), SqliteStatement::Stepped::Failed);
        QVERIFY(m_db.open());
    }
};

PELLORIN_TEST_MAIN(TestSqliteStatement)
#include "tst_sqlitestatement.moc"
