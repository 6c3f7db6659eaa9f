/*
 * Checks that a file is first written under a hidden name and then placed under its final one, and
 * that calls posted to another object's thread are delivered or dropped cleanly. The file tests
 * list the folder, hidden entries included, so leftovers show up. The link tests count calls and
 * leftovers, running the event loop in between because that is where posted calls are delivered.
 */
#include "support/TestMain.h"
#include "platform/DurableFile.h"
#include "platform/WorkerLink.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <atomic>

class TestDurableFile : public QObject
{
    Q_OBJECT
    QStringList Entries(const QString& folder) const
    {
        // Hidden files are listed too, as a staged file has a name starting with a dot. Sorting by
        // name lets the tests compare whole lists.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QByteArray Read(const QString& path) const
    {
        QFile f(path);
        // A file that can't be opened reads as empty, the same as an empty one, so presence has to
        // be checked through Entries.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // The file appears whole under its name, and nothing else is left.
    void aPlacedFileIsWholeAndAlone_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("a few bytes") << 7;
        QTest::newRow("a recording's size") << 24000;
    }
    void aPlacedFileIsWholeAndAlone()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        // The bytes are left unset here and filled below with a pattern that takes all 256 values
        // before repeating, so lost or shifted bytes show.
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7);
        DurableFile file(dir.path(), bytes);
        QVERIFY2(file.IsStaged(), qPrintable(file.Error()));
        QCOMPARE(Entries(dir.path()).size(), 1);
        QVERIFY(Entries(dir.path()).first().startsWith('.')); // staged under a hidden name
        QCOMPARE(file.PlaceAt(dir.filePath("cat.mp3")), DurableFile::Placed::Done);
        QCOMPARE(Entries(dir.path()), QStringList{"cat.mp3"});
        QCOMPARE(Read(dir.filePath("cat.mp3")), bytes);
    }

    // A name in use is never written over: the file stays staged for another.
    void aTakenNameIsKept()
    {
        QTemporaryDir dir;
        QFile old(dir.filePath("cat.mp3"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        {
            // The block limits the object's life, so the listing after it shows what remains once
            // the object is gone.
            DurableFile file(dir.path(), "new");
            QCOMPARE(file.PlaceAt(dir.filePath("cat.mp3")), DurableFile::Placed::NameTaken);
            // A taken name is not a final failure: the same object can be placed under another
            // name without writing the bytes again.
            QVERIFY(file.IsStaged());
            QCOMPARE(Read(dir.filePath("cat.mp3")), QByteArray("old"));
            QCOMPARE(file.PlaceAt(dir.filePath("cat2.mp3")), DurableFile::Placed::Done);
        }
        QCOMPARE(Entries(dir.path()), (QStringList{"cat.mp3", "cat2.mp3"}));
        QCOMPARE(Read(dir.filePath("cat2.mp3")), QByteArray("new"));

        // Staged and never placed: gone with the object.
        { DurableFile unused(dir.path(), "unused"); QVERIFY(unused.IsStaged()); }
        QCOMPARE(Entries(dir.path()).size(), 2);
    }

    void aFolderThatCannotBeMadeFails()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // "blocked" is a plain file, so no folder can be made beneath it and staging fails in the
        // constructor.
        DurableFile file(dir.filePath("blocked/store"), "bytes");
        QVERIFY(!file.IsStaged());
        QVERIFY(!file.Error().isEmpty());
        // The target folder is fine, but with nothing staged there is nothing to place.
        QCOMPARE(file.PlaceAt(dir.filePath("cat.mp3")), DurableFile::Placed::Failed);
        QVERIFY(!QFile::exists(dir.filePath("cat.mp3")));
    }

    // A call posted before the cut never runs; its leftover runs instead.
    void aCutLinkRunsLeftoversNotCalls()
    {
        QObject owner;
        auto link = WorkerLink::Make(&owner);
        std::atomic<int> calls = 0, leftovers = 0;
        QVERIFY(link->Post([&] { ++calls; }, [&] { ++leftovers; }));
        QVERIFY(link->Post([&] { ++calls; }));
        QTRY_COMPARE(calls.load(), 2); // delivered on the owner's thread
        // A delivered call does not run its leftover; just one of the two runs.
        QCOMPARE(leftovers.load(), 0);

        QVERIFY(link->Post([&] { ++calls; }, [&] { ++leftovers; }));
        // No event loop turn comes between the post and the cut, so the call is still waiting when
        // the link is cut.
        link->Cut();
        QVERIFY(link->IsCut());
        QTRY_COMPARE(leftovers.load(), 1);
        // Gives the dropped call time to show itself before the count is checked.
        QTest::qWait(20);
        QCOMPARE(calls.load(), 2);
        // Posting after the cut is refused; the leftover is the caller's.
        QVERIFY(!link->Post([&] { ++calls; }, [&] { ++leftovers; }));
        QTest::qWait(20);
        QCOMPARE(calls.load(), 2);
        QCOMPARE(leftovers.load(), 1);
    }

    // A worker's calls arrive in order on the owner's thread.
    void callsFromAWorkerArriveInOrderOnTheOwnersThread()
    {
        QObject owner;
        auto link = WorkerLink::Make(&owner);
        QList<int> seen;
        bool onOwnerThread = true;
        // The link is captured by value, so the worker holds its own share. The other captures are
        // references, and the wait for all 50 calls keeps them alive until the last one has run.
        QThreadPool::globalInstance()->start([link, &seen, &onOwnerThread, &owner] {
            for (int i = 0; i < 50; ++i)
                link->Post([i, &seen, &onOwnerThread, &owner] {
                    // Once false, the flag stays false, so a single call on the wrong thread is
                    // enough to fail.
                    onOwnerThread = onOwnerThread && QThread::currentThread() == owner.thread();
                    seen.append(i);
                });
        });
        QTRY_COMPARE(seen.size(), 50);
        QVERIFY(onOwnerThread);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(seen[i], i);
        link->Cut();
    }
};

PELLORIN_TEST_MAIN(TestDurableFile)
#include "tst_durablefile.moc"
