/*
 * Writes small stores to disk, alters or blocks their files, and checks what a KeyValueStore
 * opened on them still holds. Values reach the file at Flush, and another store opened with the
 * same name and folder reads them back. Records pass through WriteExternal on the way out and, if
 * their type is registered, through ReadExternal on the way in. WriteSample makes the four-entry
 * file that the truncation and damage tests start from. Registration holds for the whole process,
 * so a test that needs an unknown type must do its work before registering it.
 */
#include "support/Fixtures.h"
#include "support/TestMain.h"
#include "platform/KeyValueStore.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {
// A record with an integer, a flag and a nullable time, written in that order.
class ProbeRecord : public StoredRecord
{
public:
    static inline const QString TYPE = QStringLiteral("ProbeRecord");
    // This name is what ties a stored record to the factory registered for it, so it has to equal
    // the name given to RegisterRecordType.
    QString RecordTypeName() const override { return TYPE; }
    void WriteExternal(QDataStream& out) const override
    {
        out << qint32(number) << flag;
        WriteTimestamp(out, when);
    }
    // Reads in the order WriteExternal wrote, since the stream carries no field names. A field the
    // stream no longer holds keeps the value it had before.
    void ReadExternal(QDataStream& in) override
    {
        RecordFieldReader reader(in);
        reader.Read(number);
        reader.Read(flag);
        reader.ReadTimestamp(when);
    }
    // The defaults differ from the values the tests store, so a field that was never read can be
    // told from one that was.
    int number = -1;
    bool flag = false;
    std::optional<qint64> when;
};

// The same fields under a type name that this process never registers.
class LaterRecord : public ProbeRecord
{
public:
    // Hides the base class's TYPE, but the inherited RecordTypeName would still return the base's
    // own; the override below is what changes the name written to the file.
    static inline const QString TYPE = QStringLiteral("LaterRecord");
    QString RecordTypeName() const override { return TYPE; }
};

// A file that can't be opened reads as empty, the same as an empty file.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& data)
{
    // Replaces the old content whole. A failed open marks the test as failed but returns only from
    // this helper, so the caller goes on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}
}

// The tests share one temporary folder, removed with this object, and each works under a path of
// its own in it, so files left by one don't reach another.
class TestKeyValueStore : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // A store with one value of each kind, flushed; answers its file path.
    QString WriteSample(const QString& folder)
    {
        // The keys are set in alphabetical order: count is the first entry and zzz the last, which
        // the truncation and damage tests depend on.
        KeyValueStore store(QStringLiteral("Sample"), folder);
        store.SetInt(QStringLiteral("count"), -123456);
        store.SetText(QStringLiteral("name"), QStringLiteral("Grade 1 \u00e9"));
        auto probe = std::make_shared<ProbeRecord>();
        probe->number = 42;
        probe->flag = true;
        probe->when = 1700000000123;
        store.SetRecord(QStringLiteral("probe"), probe);
        store.SetInt(QStringLiteral("zzz"), 7);
        // QVERIFY leaves with a bare return, which a function answering a QString can't have; the
        // lambda gives it a void function to leave. A failed flush is recorded, and the path is
        // still returned.
        [&] { QVERIFY(store.Flush()); }();
        return store.FilePath();
    }

private slots:
    void initTestCase()
    {
        // Runs before the other tests, so every store they open can rebuild a ProbeRecord.
        KeyValueStore::RegisterRecordType(ProbeRecord::TYPE, [] { return std::make_shared<ProbeRecord>(); });
    }

    void valuesSurviveReopening()
    {
        const QString folder = m_dir.filePath(QStringLiteral("roundTrip"));
        WriteSample(folder);
        // The store that wrote the sample is gone by now, so these values can come only from the
        // file.
        KeyValueStore store(QStringLiteral("Sample"), folder);
        QCOMPARE(store.GetInt(QStringLiteral("count")), -123456);
        QCOMPARE(store.GetText(QStringLiteral("name")), QStringLiteral("Grade 1 \u00e9"));
        auto probe = store.GetRecordAs<ProbeRecord>(QStringLiteral("probe"));
        QVERIFY(probe);
        QCOMPARE(probe->number, 42);
        QVERIFY(probe->flag);
        // The time is far beyond 32 bits, so it also shows that the full 64 are kept.
        QCOMPARE(probe->when, std::optional<qint64>(1700000000123));
        // The same live object each time.
        QCOMPARE(store.GetRecord(QStringLiteral("probe")).get(), probe.get());
        QVERIFY(!store.Contains(QStringLiteral("absent")));
        QCOMPARE(store.GetInt(QStringLiteral("name"), 9), 9);  // a text is not an integer
    }

    void flushWritesTheLiveRecord()
    {
        const QString folder = m_dir.filePath(QStringLiteral("live"));
        // The test keeps its own pointer to the record, so it can change the object after handing
        // it to the store.
        auto probe = std::make_shared<ProbeRecord>();
        {
            KeyValueStore store(QStringLiteral("Live"), folder);
            store.SetRecord(QStringLiteral("probe"), probe);
            probe->number = 1;
            QVERIFY(store.Flush());
            probe->number = 2;  // changed after it was put: the next flush of any kind writes it
            store.SetInt(QStringLiteral("other"), 5);
            QVERIFY(store.Flush());
        }
        KeyValueStore reopened(QStringLiteral("Live"), folder);
        // 2 rather than 1: the record is written out at each flush, not once when it is set.
        QCOMPARE(reopened.GetRecordAs<ProbeRecord>(QStringLiteral("probe"))->number, 2);
    }

    void unregisteredRecordIsKeptAsStored()
    {
        const QString folder = m_dir.filePath(QStringLiteral("unknown"));
        {
            KeyValueStore store(QStringLiteral("U"), folder);
            auto later = std::make_shared<LaterRecord>();
            later->number = 77;
            store.SetRecord(QStringLiteral("probe"), later);
            QVERIFY(store.Flush());
        }
        // A record whose type isn't registered can't be read, but a flush
        // writes its bytes back untouched.
        {
            KeyValueStore store(QStringLiteral("U"), folder);
            // The key counts as holding a record although no object can be made of it, so a caller
            // can tell an unreadable record from an absent one.
            QVERIFY(store.HoldsRecord(QStringLiteral("probe")));
            QVERIFY(!store.GetRecord(QStringLiteral("probe")));
            store.SetInt(QStringLiteral("x"), 1);
            QVERIFY(store.Flush());
        }
        // Has to come after the block above, as it can't be undone: from here on the type is
        // known. The 77 then proves that the bytes survived a flush by a store that couldn't read
        // them.
        KeyValueStore::RegisterRecordType(LaterRecord::TYPE, [] { return std::make_shared<LaterRecord>(); });
        KeyValueStore store(QStringLiteral("U"), folder);
        QCOMPARE(store.GetRecordAs<LaterRecord>(QStringLiteral("probe"))->number, 77);
    }

    void truncatedFileKeepsTheWholeEntries()
    {
        const QString folder = m_dir.filePath(QStringLiteral("cut"));
        const QString path = WriteSample(folder);
        const QByteArray whole = ReadAll(path);
        int sawAll = 0;
        // Tries every shorter length from 0 to one byte less than the whole, so the cut falls on
        // each byte of the header and of each entry, and zzz is never complete.
        for (qsizetype length = 0; length < whole.size(); ++length) {
            WriteAll(path, whole.left(length));
            KeyValueStore store(QStringLiteral("Sample"), folder);
            // Whatever survives holds its true value.
            if (store.Contains(QStringLiteral("count")))
                QCOMPARE(store.GetInt(QStringLiteral("count")), -123456);
            if (store.Contains(QStringLiteral("name")))
                QCOMPARE(store.GetText(QStringLiteral("name")), QStringLiteral("Grade 1 \u00e9"));
            // Null when the cut took the record, so the number is compared only when the entry
            // survived.
            if (auto probe = store.GetRecordAs<ProbeRecord>(QStringLiteral("probe")))
                QCOMPARE(probe->number, 42);
            // Keeps the highest number of entries seen; without it a store that dropped everything
            // at any cut would pass the checks above.
            sawAll = std::max<int>(sawAll, store.Keys().size());
            QVERIFY(!store.Contains(QStringLiteral("zzz")) || length == whole.size());
        }
        QCOMPARE(sawAll, 3);  // cut inside the last entry: the three before it are kept
    }

    void damagedEntryIsDroppedAlone()
    {
        const QString folder = m_dir.filePath(QStringLiteral("garbled"));
        const QString path = WriteSample(folder);
        QByteArray data = ReadAll(path);
        // Damage the text value's bytes in place: only that entry is lost.
        const qsizetype at = data.indexOf(QByteArray("\0G\0r\0a\0d\0e", 10));  // UTF-16 big-endian
        // Without a match the index is -1, and the line below would change the first byte of the
        // file instead.
        QVERIFY2(at > 0, "text value not found in the file");
        data[at + 1] = 'X';
        WriteAll(path, data);
        KeyValueStore store(QStringLiteral("Sample"), folder);
        QVERIFY(!store.Contains(QStringLiteral("name")));
        QCOMPARE(store.GetInt(QStringLiteral("count")), -123456);
        QCOMPARE(store.GetInt(QStringLiteral("zzz")), 7);
        QVERIFY(store.GetRecordAs<ProbeRecord>(QStringLiteral("probe")));
    }

    // Entries are framed and checked each on their own, so a damaged one
    // (or junk between them) costs only itself: every whole entry after it
    // is found again, and the damaged file is copied beside the store.
    void entriesPastTheDamageAreKept_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<bool>("damaged");
        const QStringList all{"count", "name", "probe", "zzz"};
        QTest::newRow("whole") << 0 << all << false;
        QTest::newRow("damaged length of the first entry") << 1 << QStringList{"name", "probe", "zzz"} << true;
        // Losing the header costs no entry: all four are still found, but the store reports the
        // damage.
        QTest::newRow("junk header") << 2 << all << true;
        QTest::newRow("junk between entries") << 3 << all << true;
        QTest::newRow("junk at the end") << 4 << all << true;
    }
    void entriesPastTheDamageAreKept()
    {
        QFETCH(int, damage);
        QFETCH(QStringList, kept);
        QFETCH(bool, damaged);
        // A folder for each row, so the damaged copy of one row isn't there in the next.
        const QString folder = m_dir.filePath(QStringLiteral("past-%1").arg(damage));
        const QString path = WriteSample(folder);
        QByteArray data = ReadAll(path);
        // Where the second entry starts: past the 8 header bytes, then the first entry, which
        // takes 6 bytes more than the big-endian length at its start. A length of 20 would give 8
        // + 6 + 20 = 34.
        const qsizetype second = 8 + 6 + qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(data.constData()) + 8);
        switch (damage) {
        // The length becomes 0x7f000000, over two thousand million bytes and far past the end of
        // the file. The first entry can't be whole then, and the search has to find the next one
        // without trusting that length.
        case 1: data.replace(8, 4, QByteArray("\x7f\x00\x00\x00", 4)); break;
        case 2: data.replace(0, 8, Fixtures::NoiseBytes(4, 8)); break;
        // Lands exactly between two entries, so both neighbours stay whole. One byte off would
        // damage an entry and cost it as well.
        case 3: data.insert(second, Fixtures::NoiseBytes(5, 13)); break;
        case 4: data.append(Fixtures::NoiseBytes(6, 100)); break;
        }
        WriteAll(path, data);
        KeyValueStore store(QStringLiteral("Sample"), folder);
        QStringList keys = store.Keys();
        // Sorted to match the expected list, so the test doesn't depend on the order Keys returns.
        keys.sort();
        QCOMPARE(keys, kept);
        if (kept.contains("zzz"))
            QCOMPARE(store.GetInt(QStringLiteral("zzz")), 7);
        if (kept.contains("probe"))
            QCOMPARE(store.GetRecordAs<ProbeRecord>(QStringLiteral("probe"))->number, 42);
        QCOMPARE(store.WasDamaged(), damaged);
        if (damaged) {
            QVERIFY(store.DamagedCopyPath().startsWith(path + ".damaged-"));
            // The copy holds the file as it was found, junk included, not just the entries that
            // were saved from it.
            QCOMPARE(ReadAll(store.DamagedCopyPath()), data);
        } else {
            QCOMPARE(store.DamagedCopyPath(), QString());
        }
        // The store's own file is left for the next flush to replace.
        QCOMPARE(ReadAll(path), data);
    }

    void garbageFileOpensEmptyAndIsRewritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("not a store at all\n");
        const QByteArray noise = Fixtures::NoiseBytes(12345, 4096);
        QTest::newRow("noise") << noise;
        // Begins with a proper header, so the reading gets past it and meets the noise where
        // entries should be. The length of 8 is needed because the literal holds zero bytes.
        QTest::newRow("magic then noise") << (QByteArray("PKVS\0\0\0\1", 8) + noise);
    }
    void garbageFileOpensEmptyAndIsRewritten()
    {
        QFETCH(QByteArray, content);
        const QString folder = m_dir.filePath(QStringLiteral("garbage"));
        // WriteAll creates the file but not its folder.
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/G.kvs");
        WriteAll(path, content);
        {
            KeyValueStore store(QStringLiteral("G"), folder);
            QCOMPARE(store.FilePath(), path);
            store.SetInt(QStringLiteral("n"), 3);
            QVERIFY(store.Flush());
        }
        // A second store shows that the flush left a readable file where the garbage was.
        KeyValueStore store(QStringLiteral("G"), folder);
        QCOMPARE(store.GetInt(QStringLiteral("n")), 3);
    }

    void interruptedFlushLeavesThePreviousFileWhole()
    {
#ifdef Q_OS_UNIX
        const QString folder = m_dir.filePath(QStringLiteral("interrupted"));
        const QString path = WriteSample(folder);
        const QByteArray previous = ReadAll(path);
        KeyValueStore store(QStringLiteral("Sample"), folder);
        store.SetInt(QStringLiteral("count"), 1);
        // 20000 characters at two bytes each make 40000 bytes, well past the 4096 allowed below.
        store.SetText(QStringLiteral("long"), QString(20000, QLatin1Char('x')));  // about 40 KB to write
        // The disk fills up part-way through the write: the process may write
        // no file beyond 4 KB, so the write fails in its middle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // Only the soft limit goes down; the hard one stays, so the process may raise it again
        // without special rights.
        small.rlim_cur = 4096;
        // With SIGXFSZ ignored, a write past the limit fails with an error; by default the signal
        // would end the process.
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool flushed = store.Flush();
        // Restored before any check, because a failed check returns at once and would leave the
        // limit on for the tests after it.
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(!flushed);
        QCOMPARE(ReadAll(path), previous);
        // The failed flush leaves no partial temporary file beside the store.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
        QCOMPARE(store.GetInt(QStringLiteral("count")), 1);  // kept in memory for the next flush
        // The same store can flush again once there is room: the failure lost neither value.
        QVERIFY(store.Flush());
        QCOMPARE(KeyValueStore(QStringLiteral("Sample"), folder).GetText(QStringLiteral("long")).size(), 20000);
#else
        QSKIP("needs a file size limit");
#endif
    }

    void unwritableFolderKeepsValuesInMemory()
    {
        // A plain file where the folder should be: nothing can be written there.
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        WriteAll(blocker, "x");
        KeyValueStore store(QStringLiteral("S"), blocker);
        store.SetInt(QStringLiteral("n"), 4);
        QVERIFY(!store.Flush());
        QCOMPARE(store.GetInt(QStringLiteral("n")), 4);
    }

    void staleTemporaryFilesAreRemovedAtOpen()
    {
        const QString folder = m_dir.filePath(QStringLiteral("stale"));
        const QString path = WriteSample(folder);
        // What interrupted atomic writes leave beside the file, and neighbours
        // that merely look alike.
        const QStringList stale = {"Sample.kvs.aB3dE9", "Sample.kvs.zzzzzz"};
        // Each neighbour misses the stale pattern, the store's file name, a dot and six
        // characters, in its own way: seven characters after the dot, five, another store's name,
        // no dot, or nothing in common.
        const QStringList kept = {"Sample.kvs.damaged", "Sample.kvs.aB3dE", "Other.kvs.aB3dE9", "Sample.kvsaB3dE9x",
                                  "notes.txt"};
        for (const QString& name : stale + kept)
            WriteAll(folder + "/" + name, "partial");
        KeyValueStore store(QStringLiteral("Sample"), folder);
        // The store's own file has to be read as usual while the leftovers around it go.
        QCOMPARE(store.GetInt(QStringLiteral("count")), -123456);
        QStringList left = QDir(folder).entryList(QDir::Files);
        left.sort();
        QStringList expected = kept + QStringList{QFileInfo(path).fileName()};
        expected.sort();
        QCOMPARE(left, expected);
    }

    void recordFieldReaderStopsAtTheEnd()
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // Four bytes in all: the stream ends where the flag would start.
            out << qint32(5);  // only the first field
        }
        QDataStream in(bytes);
        ProbeRecord probe;
        // Values other than the defaults, so a field left alone can be told from one reset to
        // false or to no time.
        probe.flag = true;
        probe.when = 9;
        probe.ReadExternal(in);
        // The field that is there is read; the two checks below show that the missing ones are
        // skipped without being cleared, so a record stored with fewer fields can still be read.
        QCOMPARE(probe.number, 5);
        QVERIFY(probe.flag);
        QCOMPARE(probe.when, std::optional<qint64>(9));
    }
};

PELLORIN_TEST_MAIN(TestKeyValueStore)
#include "tst_keyvaluestore.moc"
