// The write-ahead log's checkpoints off the UI thread: the taps' commits are
// copied into the database file by the checkpointer's own connection, and
// closing the database ends it.
#include "support/TestMain.h"
#include "support/SqlRows.h"
#include "support/WordRows.h"
#include "data/AnswerLog.h"
#include "data/WalCheckpointer.h"
#include "data/WordDatabase.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class TestWalCheckpointer : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void tapsAreCopiedIntoTheFile()
    {
        const QString path = m_dir.filePath("taps.db");
        WordDatabase wdb;
        QVERIFY(wdb.Open(path));
        QVERIFY(wdb.SetUp());
        // SQLite's own checkpoint in a commit waits for a long log.
        QCOMPARE(SqlRows::Rows(wdb.GetDB(), "PRAGMA wal_autocheckpoint"),
                 QStringList({QString::number(WalCheckpointer::SAFETY_NET_PAGES)}));
        const int word = Fixtures::InsertWord(wdb.GetDB(), "the", "1", "n/a");
        QVERIFY(SqlRows::Rows(wdb.GetDB(), "PRAGMA wal_checkpoint(PASSIVE)").size() == 1);
        const qint64 before = QFileInfo(path).size();
        const AnswerLog log(wdb.GetDB(), &wdb.Events(), &wdb.Statements());
        for (int i = 0; i < 400; ++i)
            QVERIFY(log.Log(1, {word, i / 15, QDateTime::currentDateTime(), i % 3 != 0, true, 900}));
        // The file grows while the taps sit in the log only when something
        // copies them there: the checkpointer's connection.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > before, 10000);
        QCOMPARE(log.Count(1), 400);
        // Closed, nothing holds the file: it can be moved away.
        wdb.Close();
        QVERIFY(QFile::rename(path, path + ".moved"));
    }

    void aFileOpenedForReadingOnlyGetsNone()
    {
        const QString path = m_dir.filePath("read.db");
        {
            WordDatabase made("made");
            QVERIFY(made.Open(path));
            QVERIFY(made.SetUp());
        }
        WordDatabase wdb("reading");
        QVERIFY(wdb.OpenForReadingOnly(path));
        QVERIFY(wdb.SetUp());
        QCOMPARE(SqlRows::Rows(wdb.GetDB(), "PRAGMA wal_autocheckpoint"), QStringList({"1000"}));
    }
};

PELLORIN_TEST_MAIN(TestWalCheckpointer)
#include "tst_walcheckpointer.moc"
