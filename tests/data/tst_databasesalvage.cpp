// The salvage of a damaged database into a new one, on real files damaged
// for real: every table of the new schema (one the app's core doesn't know
// included), the columns old and new share, row by row so that a bad page
// costs exactly its rows; and the recovery of recordings no word names.
#include "support/Fixtures.h"
#include "support/TestMain.h"
#include "data/DataConfig.h"
#include "data/DatabaseSalvage.h"
#include "data/RecordingRecovery.h"
#include "data/WordDatabase.h"
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
constexpr int PAGE = 4096;
constexpr int HISTORY_ROWS = 5000;

bool Exec(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        qWarning("%s", qPrintable(sql));
    return q.isActive();
}

int Count(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

// The old file: the app's schema, a renamed list, an answer-history table
// with a column the new schema dropped, and a table the new schema lacks
// whose name is an attempt at SQL.
void MakeOld(const QString& path)
{
    WordDatabase db(QStringLiteral("old"));
    QVERIFY(db.Open(path));
    QVERIFY(db.SetUp());
    const QSqlDatabase c = db.GetDB();
    QVERIFY(Exec(c, "UPDATE CustomWordListsNames SET name = 'Pets' WHERE listKey = 'custom3'"));
    QVERIFY(Exec(c, "CREATE TABLE AnswerHistory (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, wordId INT, "
                    "correct INT, oldNote TEXT)"));
    QVERIFY(Exec(c, "CREATE TABLE \"x\"\"; DROP TABLE Questions; --\" (a INT)"));
    c.database().transaction();
    QSqlQuery q(c);
    q.prepare("INSERT INTO AnswerHistory (wordId, correct, oldNote) VALUES (?, ?, ?)");
    for (int i = 0; i < HISTORY_ROWS; ++i) {
        q.addBindValue(i % 220);
        q.addBindValue(i % 2);
        q.addBindValue(QStringLiteral("note %1").arg(i));
        QVERIFY(q.exec());
    }
    QSqlDatabase(c).commit();
    QVERIFY(Exec(c, "INSERT INTO QuizResults (created_ts, topic, nRightAnswers, nWrongAnswers) "
                    "VALUES ('2026-01-01T00:00:00.000', 'PK', 5, 2)"));
    QVERIFY(Exec(c, "INSERT INTO Versions (created_ts, schemaVersion) VALUES ('2026-01-01T00:00:00.000', 1)"));
}

// The new file: the app's schema with the history table as a newer schema
// has it (a new column with a default) and a profiles table the old lacks.
void MakeNew(const QString& path)
{
    WordDatabase db(QStringLiteral("new"));
    QVERIFY(db.Open(path));
    QVERIFY(db.SetUp());
    QVERIFY(Exec(db.GetDB(), "CREATE TABLE AnswerHistory (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, wordId INT, "
                             "correct INT, profileId INT DEFAULT 1)"));
    QVERIFY(Exec(db.GetDB(), "CREATE TABLE Stickers (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)"));
    QVERIFY(Exec(db.GetDB(), "INSERT INTO Stickers (name) VALUES ('Child 1')"));
}

struct Leaf
{
    int page;
    int cells;
};
QList<Leaf> Leaves(const QString& path, const QString& table)
{
    QList<Leaf> leaves;
    WordDatabase db(QStringLiteral("stat"));
    db.Open(path);
    QSqlQuery q(db.GetDB());
    q.prepare("SELECT pageno, ncell FROM dbstat WHERE name = :name AND pagetype = 'leaf' ORDER BY pageno");
    q.bindValue(":name", table);
    if (q.exec())
        while (q.next())
            leaves.append({q.value(0).toInt(), q.value(1).toInt()});
    return leaves;
}

void Overwrite(const QString& path, qint64 at, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(at));
    f.write(bytes);
}
}  // namespace

class TestDatabaseSalvage : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // `badLeaves` consecutive leaves of the history table, from its middle,
    // are overwritten with noise: exactly their rows are lost.
    void copiesWhatCanBeRead_data()
    {
        QTest::addColumn<int>("badLeaves");
        QTest::newRow("whole") << 0;
        QTest::newRow("one bad page") << 1;
        QTest::newRow("three bad pages") << 3;
    }
    void copiesWhatCanBeRead()
    {
        QFETCH(int, badLeaves);
        const QString oldPath = m_dir.filePath(QStringLiteral("old-%1.db").arg(badLeaves));
        const QString newPath = m_dir.filePath(QStringLiteral("new-%1.db").arg(badLeaves));
        MakeOld(oldPath);
        MakeNew(newPath);
        int lostCells = 0;
        const QList<Leaf> leaves = Leaves(oldPath, "AnswerHistory");
        QVERIFY(leaves.size() > 20);
        for (int i = 0; i < badLeaves; ++i) {
            const Leaf& leaf = leaves[leaves.size() / 2 + i];
            Overwrite(oldPath, qint64(leaf.page - 1) * PAGE, Fixtures::NoiseBytes(leaf.page, PAGE));
            lostCells += leaf.cells;
        }

        QList<int> progress;
        const SalvageReport report = DatabaseSalvage::Run(oldPath, newPath, [&](int p) { progress.append(p); });

        WordDatabase result(QStringLiteral("result"));
        QVERIFY(result.Open(newPath));
        const QSqlDatabase db = result.GetDB();
        // Exactly the rows of the bad pages are lost; every kept row is whole.
        QCOMPARE(Count(db, "SELECT COUNT(*) FROM AnswerHistory"), HISTORY_ROWS - lostCells);
        QCOMPARE(report.RowsCopied("AnswerHistory"), HISTORY_ROWS - lostCells);
        QCOMPARE(Count(db, "SELECT COUNT(*) FROM AnswerHistory WHERE wordId <> (pk_ID - 1) % 220 "
                           "OR correct <> (pk_ID - 1) % 2"),
                 0);
        // A column only the new schema has takes its default.
        QCOMPARE(Count(db, "SELECT COUNT(*) FROM AnswerHistory WHERE profileId = 1"), HISTORY_ROWS - lostCells);
        QCOMPARE(report.TablesWithLosses(), badLeaves ? QStringList{"AnswerHistory"} : QStringList());
        // The rest of the schema: names, results; a table the old file lacks keeps
        // its rows; the new file's version is its own; the old file's other
        // tables (whatever their names) are never touched.
        QCOMPARE(result.GetCustomWordListNameFromDB("custom3"), QStringLiteral("Pets"));
        QCOMPARE(result.GetCustomWordListNameFromDB("custom4"), QStringLiteral("Custom 4"));
        QCOMPARE(report.results, 1);
        QCOMPARE(Count(db, "SELECT COUNT(*) FROM Stickers"), 1);
        QCOMPARE(Count(db, "SELECT COUNT(*) FROM Versions"), 1);
        QCOMPARE(result.GetVersion(), DataConfig::DB_VERSION);
        QVERIFY(result.TableExists("Questions"));
        QVERIFY(!QSqlDatabase(db).tables().join(' ').contains("DROP"));
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), 100);
    }

    // A file cut short still gives the rows on the pages it has.
    void fileCutShortGivesItsFirstPages()
    {
        const QString oldPath = m_dir.filePath(QStringLiteral("cut.db"));
        const QString newPath = m_dir.filePath(QStringLiteral("cut-new.db"));
        MakeOld(oldPath);
        MakeNew(newPath);
        QVERIFY(QFile::resize(oldPath, QFileInfo(oldPath).size() * 3 / 4 / PAGE * PAGE));
        const SalvageReport report = DatabaseSalvage::Run(oldPath, newPath);
        QVERIFY(report.RowsCopied("AnswerHistory") > 0);
        QVERIFY(report.RowsCopied("AnswerHistory") < HISTORY_ROWS);
        QVERIFY(report.TablesWithLosses().contains("AnswerHistory"));
    }

    void wordOfFileId_data()
    {
        QTest::addColumn<QString>("fileId");
        QTest::addColumn<QString>("word");
        QTest::newRow("word") << "cat_20260101120000" << "cat";
        QTest::newRow("apostrophe") << "don't_20260101240512" << "don't";
        QTest::newRow("twelve letters") << "abcdefghijkl_20260101120000" << "abcdefghijkl";
        // Words may now be up to 20 characters long, named percent-encoded.
        QTest::newRow("thirteen letters") << "abcdefghijklm_20260101120000" << "abcdefghijklm";
        QTest::newRow("twenty-one letters") << "abcdefghijklmnopqrstu_20260101120000" << "";
        QTest::newRow("encoded accent") << "caf%C3%A9_20260101120000" << QString::fromUtf8("café");
        QTest::newRow("encoded apostrophe") << "Emma%27s_20260101120000" << "Emma's";
        QTest::newRow("encoded emoji") << "cat%F0%9F%90%B1_20260101120000" << "";
        QTest::newRow("encoded slash") << "a%2Fb_20260101120000" << "";
        QTest::newRow("not our encoding") << "caf%c3%a9_20260101120000" << "";
        QTest::newRow("no time") << "cat" << "";
        QTest::newRow("short time") << "cat_2026" << "";
        QTest::newRow("space") << "big cat_20260101120000" << "";
    }
    void wordOfFileId()
    {
        QFETCH(QString, fileId);
        QFETCH(QString, word);
        QCOMPARE(RecordingRecovery::WordOfFileId(fileId), word);
    }

    // Recordings no word names go to the first empty list, renamed; a
    // recording already named, or of a second take of the same word, stays.
    void recordingsComeBackInTheFirstEmptyList_data()
    {
        QTest::addColumn<int>("fullLists");
        QTest::newRow("lists 1 and 2 in use") << 2;
        QTest::newRow("every list in use") << 10;
    }
    void recordingsComeBackInTheFirstEmptyList()
    {
        QFETCH(int, fullLists);
        QTemporaryDir folder;
        WordDatabase db(QStringLiteral("recovery"));
        QVERIFY(db.Open(folder.filePath("r.db")));
        QVERIFY(db.SetUp());
        QSqlQuery q(db.GetDB());
        for (int i = 1; i <= fullLists; ++i)
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Questions (question, answer, type, topic) "
                                          "VALUES ('w', 'w', 'n/a', 'custom%1')").arg(i)));
        QVERIFY(q.exec("INSERT INTO MediaFiles (topic, type, fileName, fk_questionTable) "
                       "VALUES ('custom1', 'mp3', 'kept_20260101120000', 1)"));
        for (const char* name : {"kept_20260101120000", "dog_20260101120000", "sun_20260102120000",
                                 "sun_20260103120000", "notours"})
            QFile(folder.filePath(QString(name) + ".mp3")).open(QIODevice::WriteOnly);
        const RecordingRecovery::Result result = RecordingRecovery::Run(db.GetDB(), folder.path());
        if (fullLists == 10) {
            QCOMPARE(result.recovered, 0);
            QCOMPARE(result.unplaced, 3);
            QCOMPARE(result.listKey, QString());
            return;
        }
        QCOMPARE(result.recovered, 2);
        QCOMPARE(result.unplaced, 1);  // the second "sun"
        QCOMPARE(result.listKey, QStringLiteral("custom3"));
        QCOMPARE(db.GetCustomWordListNameFromDB("custom3"), RecordingRecovery::LIST_NAME);
        QCOMPARE(Count(db.GetDB(), "SELECT COUNT(*) FROM Questions q JOIN MediaFiles m ON m.fk_questionTable = q.pk_ID "
                                   "WHERE q.topic = 'custom3' AND m.fileName LIKE q.question || '_%'"),
                 2);
    }
};

PELLORIN_TEST_MAIN(TestDatabaseSalvage)
#include "tst_databasesalvage.moc"
