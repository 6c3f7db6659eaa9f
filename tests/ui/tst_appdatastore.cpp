/*
 * Checks what the app's saved state looks like as bytes and how it survives restarts. The first
 * half feeds hand-built byte sequences to the usage and options records and compares what they
 * read and write, version by version. The second half drives AppDataStore on a folder of its own
 * per test: a block scope stands for one run of the app, and a second store on the same folder
 * shows what really reached the disk. Where time matters, a ManualClock made before the store sets
 * the time that the records stamp.
 */
#include "support/TestMain.h"
#include "platform/Clock.h"
#include "data/WordDatabase.h"
#include "ui/AppDataStore.h"
#include <QSqlQuery>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <limits>

namespace {
using Stamp = std::optional<qint64>;

// Builds a record's bytes field by field, as an older or newer writer would.
class Bytes
{
public:
    // Every value goes in with its exact width, as the reader takes the fields by position: 4
    // bytes for I, 1 for B. A plain int passed to B would become a bool, so a wrong letter shifts
    // all fields after it.
    Bytes& I(qint32 v) { Out() << v; return *this; }
    Bytes& B(bool v) { Out() << v; return *this; }
    Bytes& T(Stamp v) { StoredRecord::WriteTimestamp(Out(), v); return *this; }
    QByteArray data() const { return m_data; }

private:
    // Makes a new appending stream for every value. A Bytes can be copied, as the head helper
    // below does when it returns one, and the copied m_out still writes to the array of the
    // source; replacing it first sends the next value to this object's own m_data.
    QDataStream& Out()
    {
        m_out = std::make_shared<QDataStream>(&m_data, QIODevice::WriteOnly | QIODevice::Append);
        return *m_out;
    }
    QByteArray m_data;
    // Shared because a QDataStream can't be copied, while a Bytes has to be.
    std::shared_ptr<QDataStream> m_out;
};

// Reads into a default-built record, so a field that the bytes don't supply shows the record's
// default. The short and unknown-version rows below rely on this.
template <class Record>
Record Read(const QByteArray& bytes)
{
    Record record;
    QDataStream in(bytes);
    record.ReadExternal(in);
    return record;
}

// The counterpart of Read. Comparing its result with a Bytes sequence pins order and width of the
// fields, which a round trip through Read alone would not: a change made to both sides would go
// unnoticed.
template <class Record>
QByteArray Write(const Record& record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    record.WriteExternal(out);
    return bytes;
}

// This is local time, so its milliseconds since the epoch depend on the machine's time zone.
// Expected stamps are therefore computed from T0 and not written as numbers.
const QDateTime T0(QDate(2026, 3, 5), QTime(14, 3, 7));

// A record that counts how often a flush writes it, and what the store held
// for the run counter and the usage record at that moment.
class FlushProbe : public StoredRecord
{
public:
    static inline const QString TYPE = QStringLiteral("FlushProbe");
    QString RecordTypeName() const override { return TYPE; }
    // Puts nothing in the stream; it is used only for being called during a flush. The method is
    // const, which is why the two tallies are mutable.
    void WriteExternal(QDataStream&) const override
    {
        ++writes;
        // Run counter first, times played second: "2/2" means both were already raised when the
        // second flush ran. Both pointers are used unchecked, so they must be set before the probe
        // is given to a store.
        seen << QStringLiteral("%1/%2").arg(store->GetInt(QStringLiteral("nRuns"))).arg(usage->GetTimesPlayed());
    }
    void ReadExternal(QDataStream&) override {}
    // Neither pointer is owned; the store and the usage record must outlive the last flush that
    // writes the probe.
    KeyValueStore* store = nullptr;
    const AppUsageData* usage = nullptr;
    mutable int writes = 0;
    mutable QStringList seen;
};
}

// QtTest runs each private slot as a test, and a slot with a partner ending in _data once per row
// of it. All of them share this one object, so a test must take its own folder to stay independent
// of the order.
class TestAppDataStore : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_folders = 0;
    // Gives a new path at each call ("1", "2" and so on) but doesn't create the folder. Tests that
    // put a file there themselves, before a store has written, have to call mkpath first.
    QString NewFolder() { return m_dir.filePath(QString::number(++m_folders)); }

private slots:
    // --- the usage record's field sequence

    void usageRecordIsWrittenAsVersion4()
    {
        ManualClock clock(0, T0);
        AppUsageData usage;
        usage.InitOnFirstRun();
        // Moves the time on so that the first-run stamp differs from the two later ones; with
        // equal stamps, swapped fields would pass unnoticed.
        clock.Advance(1000);
        usage.OnGameSelected();
        usage.OnAppRatingDialogShown();
        usage.SetRatingLeft();
        const qint64 first = T0.toMSecsSinceEpoch();
        // Version, three counts, three stamps, then fields 8 to 10. The rating goes into field 10
        // as true while field 8 stays false, which is the place versions 2 and 3 used for it.
        QCOMPARE(Write(usage), Bytes().I(4).I(1).I(1).I(0).T(first).T(first + 1000).T(first + 1000)
                                   .B(false).I(0).B(true).data());
        const auto back = Read<AppUsageData>(Write(usage));
        QCOMPARE(back.GetTimesPlayed(), 1);
        QCOMPARE(back.GetTimesRateAppDialogShown(), 1);
        QCOMPARE(back.FirstRunTimestamp(), Stamp(first));
        QCOMPARE(back.RecentGameSelectedTimestamp(), Stamp(first + 1000));
        QVERIFY(back.GetRatingLeft());
    }

    void usageRecordReadsEveryVersion_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("timesPlayed");
        QTest::addColumn<Stamp>("firstRun");
        QTest::addColumn<Stamp>("lastGame");
        QTest::addColumn<bool>("ratingLeft");
        // Fields 1 to 7, which the versions have in common: version, 5 games, two more counts and
        // three stamps, the last one unset. Each row appends what its version adds.
        const auto head = [](int version) { return Bytes().I(version).I(5).I(2).I(0).T(100).T(200).T(std::nullopt); };
        QTest::newRow("v1") << head(1).data() << 5 << Stamp(100) << Stamp(200) << false;
        QTest::newRow("v2 field 8 set") << head(2).B(true).data() << 5 << Stamp(100) << Stamp(200) << true;
        QTest::newRow("v3 field 8 set") << head(3).B(true).I(0).data() << 5 << Stamp(100) << Stamp(200) << true;
        QTest::newRow("v4 flag in field 10") << head(4).B(false).I(0).B(true).data() << 5 << Stamp(100) << Stamp(200) << true;
        // The mirror of the row above: field 8 says true and field 10 false, so a reader that
        // still took the flag from field 8 would give true here.
        QTest::newRow("v4 field 8 ignored") << head(4).B(true).I(0).B(false).data() << 5 << Stamp(100) << Stamp(200) << false;
        // A version the reader doesn't know gives an untouched record, even though the bytes after
        // it would fit version 4.
        QTest::newRow("unknown version") << head(5).B(true).I(0).B(true).data() << 0 << Stamp() << Stamp() << false;
        // Cut short in the middle: the fields before the cut are kept.
        QByteArray cut = head(4).B(false).I(0).B(true).data();
        // 8 bytes are the version and the games count, 4 each, so 5 is kept and both stamps stay
        // unset.
        QTest::newRow("v4 cut after field 2") << cut.left(8) << 5 << Stamp() << Stamp() << false;
        // Four counts take 16 bytes and the first stamp 9, so 4 more bytes end inside the second
        // stamp. That half-read stamp must come out unset, not as a partial number.
        QTest::newRow("v4 cut inside field 6") << head(4).data().left(16 + 9 + 4) << 5 << Stamp(100) << Stamp() << false;
        // Only the last byte, the rating flag, is gone: it was written as true but has to read as
        // false.
        QTest::newRow("v4 cut before field 10") << cut.chopped(1) << 5 << Stamp(100) << Stamp(200) << false;
        QTest::newRow("empty") << QByteArray() << 0 << Stamp() << Stamp() << false;
    }
    void usageRecordReadsEveryVersion()
    {
        QFETCH(QByteArray, bytes);
        const auto usage = Read<AppUsageData>(bytes);
        QTEST(usage.GetTimesPlayed(), "timesPlayed");
        QTEST(usage.FirstRunTimestamp(), "firstRun");
        QTEST(usage.RecentGameSelectedTimestamp(), "lastGame");
        QTEST(usage.GetRatingLeft(), "ratingLeft");
    }

    // --- the options record's field sequence

    void optionsRecordIsWrittenAsVersion3()
    {
        SettingsPersistence options;
        // The defaults in stored order: version 3, 7 questions, two switches of which the second
        // is the external links, skin 0, text case 2 (original) and practice 0 (Classic).
        QCOMPARE(Write(options), Bytes().I(3).I(7).B(true).B(true).I(0).I(2).I(0).data());
        // Each value set here differs from its default, so a field lost on the way would show in
        // the comparison.
        options.m_nQuestionsPerGame = 12;
        options.m_bShowExternalLinks = false;
        options.m_answerTextCase = SettingsPersistence::CASE_UPPER;
        options.m_practice = SettingsPersistence::PRACTICE_SMART;
        const auto back = Read<SettingsPersistence>(Write(options));
        QCOMPARE(back.m_nQuestionsPerGame, 12);
        QCOMPARE(back.m_bShowExternalLinks, false);
        QCOMPARE(back.m_answerTextCase, SettingsPersistence::CASE_UPPER);
        QCOMPARE(back.m_practice, SettingsPersistence::PRACTICE_SMART);
    }

    void optionsRecordReadsEveryVersion_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("links");
        QTest::addColumn<int>("skin");
        QTest::addColumn<int>("textCase");
        QTest::addColumn<int>("practice");
        const int classic = Settings::PRACTICE_CLASSIC, smart = Settings::PRACTICE_SMART;
        // Version 1 ends after the skin, so text case and practice come from the defaults. Version
        // 2 adds the text case and version 3 the practice.
        QTest::newRow("v1") << Bytes().I(1).I(9).B(false).B(false).I(1).data() << 9 << false << 1 << int(Settings::CASE_ORIGINAL) << classic;
        QTest::newRow("v2") << Bytes().I(2).I(4).B(true).B(false).I(1).I(1).data() << 4 << false << 1 << int(Settings::CASE_LOWER) << classic;
        // The extra 1 would mean Smart in a version 3 record. Practice must stay Classic, as the
        // version decides which fields count and not the bytes left over.
        QTest::newRow("v2 with a trailing field") << Bytes().I(2).I(4).B(true).B(false).I(1).I(1).I(1).data() << 4 << false << 1 << int(Settings::CASE_LOWER) << classic;
        QTest::newRow("v3") << Bytes().I(3).I(4).B(true).B(false).I(1).I(1).I(1).data() << 4 << false << 1 << int(Settings::CASE_LOWER) << smart;
        QTest::newRow("v4 unknown") << Bytes().I(4).I(4).B(true).B(false).I(1).I(1).I(1).data() << 7 << true << 0 << int(Settings::CASE_ORIGINAL) << classic;
        // Ends before the links switch: the 4 questions are kept, and links, skin and text case
        // keep their defaults.
        QTest::newRow("v2 cut short") << Bytes().I(2).I(4).B(true).data() << 4 << true << 0 << int(Settings::CASE_ORIGINAL) << classic;
        // A count the options screen can't give is brought into its 3 to 15 range.
        for (auto [stored, read] : std::initializer_list<std::pair<int, int>>{
                 {0, 3}, {-5, 3}, {2, 3}, {3, 3}, {15, 15}, {16, 15}, {1000, 15}, {std::numeric_limits<qint32>::min(), 3}}) {
            // The stored number is part of the row's name, so a failure tells which value broke. 2
            // and 16 lie just outside the range and are moved to 3 and 15, while 3 and 15
            // themselves pass unchanged.
            QTest::addRow("v2 with %d questions", stored)
                << Bytes().I(2).I(stored).B(true).B(true).I(0).I(2).data() << read << true << 0 << int(Settings::CASE_ORIGINAL) << classic;
            QTest::addRow("v1 with %d questions", stored)
                << Bytes().I(1).I(stored).B(true).B(true).I(0).data() << read << true << 0 << int(Settings::CASE_ORIGINAL) << classic;
        }
    }
    void optionsRecordReadsEveryVersion()
    {
        QFETCH(QByteArray, bytes);
        const auto options = Read<SettingsPersistence>(bytes);
        QTEST(options.m_nQuestionsPerGame, "questions");
        QTEST(options.m_bShowExternalLinks, "links");
        QTEST(options.m_skinIndex, "skin");
        QTEST(options.m_answerTextCase, "textCase");
        QTEST(options.m_practice, "practice");
    }

    // --- the store as the app uses it

    // A fresh install's additions wait until the app's first frame is up and
    // are then written in one go; closed before that, nothing was written.
    void freshInstall_data()
    {
        QTest::addColumn<bool>("firstFrame");  // the app's first frame came up
        QTest::newRow("after the first frame") << true;
        QTest::newRow("closed before the first frame") << false;
    }
    void freshInstall()
    {
        QFETCH(bool, firstFrame);
        ManualClock clock(0, T0);
        const QString folder = NewFolder();
        QString file;
        {
            AppDataStore data(folder);
            data.Open();
            QVERIFY(!data.LoadQuizState());
            // Taken while the store is alive, as the path is needed after the block has closed it.
            // Opening alone must not have created the file.
            file = data.GetStore()->FilePath();
            QVERIFY(!QFile::exists(file));
            if (firstFrame) {
                QVERIFY(data.WriteStartUpAdditions());
                QVERIFY(QFile::exists(file));
                // With the file deleted, a second call that wrote anything would bring it back, so
                // its absence proves that the call had nothing to do.
                QVERIFY(QFile::remove(file));
                QVERIFY(data.WriteStartUpAdditions());  // nothing waits any more
                QVERIFY(!QFile::exists(file));
                // Puts the deleted file back for the checks after the block.
                QVERIFY(data.TryWrite());
            }
        }
        QCOMPARE(QFile::exists(file), firstFrame);
        if (!firstFrame)
            return;
        // Reads through a plain KeyValueStore, because opening an AppDataStore here could add
        // missing entries itself and hide that they were never written.
        KeyValueStore store(BuildConfig::SHARED_OBJECT_NAME, folder);
        QCOMPARE(store.GetText(QStringLiteral("test")), AppDataStore::TEST_MARKER);
        QVERIFY(store.HoldsInt(QStringLiteral("nRuns")));
        // The fallback of -1 tells a stored 0 from a missing entry.
        QCOMPARE(store.GetInt(QStringLiteral("nRuns"), -1), 0);
        // The options are left out until they are first saved; everyFlushWritesTheLiveOptions
        // covers what happens from then on.
        QVERIFY(!store.Contains(QStringLiteral("SettingsObject")));
        const auto usage = store.GetRecordAs<AppUsageData>(QStringLiteral("AppUsageData"));
        QVERIFY(usage);
        QCOMPARE(Write(*usage), Bytes().I(4).I(0).I(0).I(0).T(T0.toMSecsSinceEpoch()).T(std::nullopt)
                                    .T(std::nullopt).B(false).I(0).B(false).data());
    }

    void relaunchRestoresTheState()
    {
        ManualClock clock(0, T0);
        const QString folder = NewFolder();
        {
            AppDataStore data(folder);
            data.Open();
            data.GetSettings().SetNquestionsPerGame(11);
            QVERIFY(data.SaveAppSettings());
            data.SetLevelKey(QStringLiteral("custom3"));
            // A minute between first run and game start keeps the two stamps apart in the checks
            // below.
            clock.Advance(60000);
            data.CountGameStart();  // its flush also carries the level key
            // The argument is the skin index, read back as m_skinIndex after the restart.
            QVERIFY(data.SaveAppData(1));
        }
        AppDataStore data(folder);
        data.Open();
        QCOMPARE(data.LoadQuizState(), std::optional<QString>(QStringLiteral("custom3")));
        QCOMPARE(data.GetSettings().GetNquestionsPerGame(), 11);
        QCOMPARE(data.GetSettings().m_skinIndex, 1);
        QCOMPARE(data.GetUsageData().GetTimesPlayed(), 1);
        QCOMPARE(data.GetUsageData().FirstRunTimestamp(), Stamp(T0.toMSecsSinceEpoch()));
        QCOMPARE(data.GetUsageData().RecentGameSelectedTimestamp(), Stamp(T0.toMSecsSinceEpoch() + 60000));
        // The counter follows game starts and not launches: the store was opened twice, but one
        // game start gives 1.
        QCOMPARE(data.GetStore()->GetInt(QStringLiteral("nRuns")), 1);
    }

    // The practice is each child's own, kept in the child's row: two children
    // keep theirs across a restart, and a database whose children had none
    // yet gives them the one the store held until then.
    void practiceIsEachChildsOwn_data()
    {
        QTest::addColumn<int>("stored");
        QTest::newRow("Classic stored") << int(Settings::PRACTICE_CLASSIC);
        QTest::newRow("Smart stored") << int(Settings::PRACTICE_SMART);
    }
    void practiceIsEachChildsOwn()
    {
        QFETCH(int, stored);
        const int other = stored == Settings::PRACTICE_SMART ? Settings::PRACTICE_CLASSIC : Settings::PRACTICE_SMART;
        const QString folder = NewFolder();
        // The name differs per row, so the two runs don't share a database name within one
        // process.
        WordDatabase wdb(QStringLiteral("practice%1").arg(stored));
        // SQLite creates a missing database file but not its folder, and no store has written here
        // yet.
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(wdb.Open(folder + QStringLiteral("/p.db")));
        QVERIFY(wdb.SetUp());
        const ProfileStore profiles(wdb.GetDB());
        const int mia = ProfileStore(wdb.GetDB()).Add(QStringLiteral("Mia"), QStringLiteral("ProfileFace_2")).id;
        {
            // The options as the store kept them before the children had their own.
            AppDataStore data(folder);
            data.Open();
            data.LoadQuizState();
            // No profiles are in use at this point, so the practice goes into the store's options.
            // This is the value the children inherit below.
            data.GetSettings().SetPractice(stored);
            QVERIFY(data.SaveAppSettings());
        }
        {
            AppDataStore data(folder);
            data.Open();
            data.LoadQuizState();
            data.UseProfiles(profiles);
            QCOMPARE(data.CurrentProfileId(), 1);
            QCOMPARE(data.GetSettings().GetPractice(), stored);
            QVERIFY(data.SelectProfile(mia));
            // Mia has no practice of her own yet either, so she too starts from the stored one,
            // which makes the change on the next line hers alone.
            QCOMPARE(data.GetSettings().GetPractice(), stored);
            data.GetSettings().SetPractice(other);
            QVERIFY(data.SaveAppSettings());
            // This switch is not followed by a save. That is why the next run below still begins
            // with Mia, although child 1 was current when this one closed.
            QVERIFY(data.SelectProfile(1));
            QCOMPARE(data.GetSettings().GetPractice(), stored);
        }
        AppDataStore data(folder);
        data.Open();
        data.LoadQuizState();
        data.UseProfiles(profiles);
        QCOMPARE(data.CurrentProfileId(), mia);  // the last one saved
        QCOMPARE(data.GetSettings().GetPractice(), other);
        QVERIFY(data.SelectProfile(1));
        QCOMPARE(data.GetSettings().GetPractice(), stored);
    }

    void gameStartWritesRunCounterAndUsageInOneFlush()
    {
        const QString folder = NewFolder();
        AppDataStore data(folder);
        data.Open();
        // The test keeps its own share of the probe to read the tallies after handing it to the
        // store.
        auto probe = std::make_shared<FlushProbe>();
        probe->store = data.GetStore();
        probe->usage = &data.GetUsageData();
        // A flush writes the records the store holds, so adding the probe as one of them turns
        // each flush into a countable call.
        data.GetStore()->SetRecord(QStringLiteral("probe"), probe);
        for (int i = 0; i < 3; ++i)
            QVERIFY(data.CountGameStart());
        // One write per game start, each carrying both counts already raised:
        // a kill between two flushes can't leave them apart.
        QCOMPARE(probe->writes, 3);
        QCOMPARE(probe->seen, QStringList({"1/1", "2/2", "3/3"}));
    }

    void everyFlushWritesTheLiveOptions()
    {
        const QString folder = NewFolder();
        {
            AppDataStore data(folder);
            data.Open();
            data.GetSettings().SetNquestionsPerGame(5);
            data.SaveAppUsageData();  // before the first options save nothing is stored
            // A second store on the same folder sees what is on disk, not what the first one holds
            // in memory. The usage save above has written the file, but without the options.
            QVERIFY(!KeyValueStore(BuildConfig::SHARED_OBJECT_NAME, folder).Contains(QStringLiteral("SettingsObject")));
            data.SaveAppSettings();
            // Deliberately not followed by SaveAppSettings, so that the upper case can reach the
            // disk only through the save on the next line.
            data.GetSettings().SetAnswerTextCase(Settings::CASE_UPPER);
            data.SaveAppData(0);  // another kind of save writes the changed options too
        }
        AppDataStore data(folder);
        data.Open();
        data.LoadQuizState();
        QCOMPARE(data.GetSettings().GetNquestionsPerGame(), 5);
        QCOMPARE(data.GetSettings().GetAnswerTextCase(), int(Settings::CASE_UPPER));
    }

    void ratePromptShownWithoutFlushIsLost()
    {
        const QString folder = NewFolder();
        {
            AppDataStore data(folder);
            data.Open();
            // Raises the count in memory only. Closing the store doesn't flush, so the next run
            // reads 0 again.
            data.OnAppRatingDialogShown();
            QCOMPARE(data.GetUsageData().GetTimesRateAppDialogShown(), 1);
        }
        AppDataStore data(folder);
        data.Open();
        QCOMPARE(data.GetUsageData().GetTimesRateAppDialogShown(), 0);
    }

    void rateButtonEligibility_data()
    {
        QTest::addColumn<int>("store");
        QTest::addColumn<int>("gameStarts");
        QTest::addColumn<bool>("linksShown");
        QTest::addColumn<qint64>("clockShiftMs");
        QTest::addColumn<bool>("usedEnough");
        QTest::addColumn<bool>("canShow");
        const int google = int(AppStore::GOOGLE);
        QTest::newRow("two games") << google << 2 << true << qint64(0) << false << false;
        // Three game starts are the least that count as enough use; the row with two just misses
        // it. No time has to pass, as the clock shift is 0.
        QTest::newRow("three games") << google << 3 << true << qint64(0) << true << true;
        // Separates the two results: the use is enough, but the button counts as an external link
        // and goes with them.
        QTest::newRow("links hidden") << google << 3 << false << qint64(0) << true << false;
        // One hour back puts the present before the first-run stamp, as when the device's clock
        // was changed. Use is then not counted as enough, despite three games.
        QTest::newRow("clock before first run") << google << 3 << true << qint64(-3600000) << false << false;
        QTest::newRow("launchpad") << int(AppStore::LAUNCHPAD) << 5 << true << qint64(0) << false << false;
    }
    void rateButtonEligibility()
    {
        QFETCH(int, store);
        QFETCH(int, gameStarts);
        QFETCH(bool, linksShown);
        QFETCH(qint64, clockShiftMs);
        // Must exist before Open, which stamps the first run. Otherwise the shifted clock further
        // down would be compared with a stamp from real time.
        ManualClock clock(0, T0);
        AppDataStore data(NewFolder(), AppStore(store));
        data.Open();
        data.GetSettings().SetShowExternalLinks(linksShown);
        for (int i = 0; i < gameStarts; ++i)
            data.CountGameStart();
        // Shifted after the game starts, so their stamps are normal and only the present moves; a
        // negative value turns the clock back.
        clock.Advance(clockShiftMs);
        QTEST(data.AppUsedEnoughToRate(), "usedEnough");
        QTEST(data.CanShowPleaseRateButton(), "canShow");
    }

    void confirmedRatingHidesTheRateButtonForGood()
    {
        const QString folder = NewFolder();
        {
            AppDataStore data(folder);
            data.Open();
            for (int i = 0; i < 3; ++i)
                data.CountGameStart();
            QVERIFY(data.CanShowPleaseRateButton());
            QVERIFY(data.NoteRatingConfirmed());  // written at once: the app may be closed straight after
            QVERIFY(!data.CanShowPleaseRateButton());
        }
        AppDataStore data(folder);
        data.Open();
        // Shows that the usage record came back whole. Without this, the button could be missing
        // just because the game count was lost.
        QCOMPARE(data.GetUsageData().GetTimesPlayed(), 3);
        QVERIFY(!data.CanShowPleaseRateButton());
    }

    void launchpadHidesExternalLinks()
    {
        Settings settings(AppStore::LAUNCHPAD);
        // The setter accepts true, yet the getter still answers false: on this store the choice is
        // overruled when it is read, whatever was set.
        settings.SetShowExternalLinks(true);
        QVERIFY(!settings.GetShowExternalLinks());
        QVERIFY(Settings().GetShowExternalLinks());
    }

    void damagedStoreFileStartsFresh_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray(300, '\xA5');
    }
    void damagedStoreFileStartsFresh()
    {
        QFETCH(QByteArray, content);
        ManualClock clock(0, T0);
        const QString folder = NewFolder();
        // Opening a QFile for writing doesn't create folders, and the probing store below writes
        // nothing by itself.
        QDir().mkpath(folder);
        {
            // Used only to learn where the store keeps its file, so the test needs no knowledge of
            // the file's name.
            AppDataStore probe(folder);
            probe.Open();
            QFile file(probe.GetStore()->FilePath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
        }
        {
            AppDataStore data(folder);
            data.Open();
            // Damage must look like a first launch: no level key, no games played and the default
            // of 7 questions, with no leftovers from a partial read.
            QVERIFY(!data.LoadQuizState());
            QCOMPARE(data.GetUsageData().GetTimesPlayed(), 0);
            QCOMPARE(data.GetSettings().GetNquestionsPerGame(), 7);
            data.CountGameStart();
        }
        // The next flush wrote a whole valid file again.
        AppDataStore data(folder);
        data.Open();
        QCOMPARE(data.GetUsageData().GetTimesPlayed(), 1);
        QCOMPARE(data.GetStore()->GetInt(QStringLiteral("nRuns")), 1);
    }

    void unwritableStoreKeepsValuesForTheRun()
    {
        // A plain file stands where the folder should be, so nothing can be created below it.
        // Unlike removed write permission, this also stops a test run by an administrator.
        const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        AppDataStore data(blocker);
        data.Open();
        // A false result means the write failed, not that the start went uncounted: after two
        // failed calls both counts are 2.
        QVERIFY(!data.CountGameStart());
        QVERIFY(!data.CountGameStart());
        QVERIFY(!data.SaveAppUsageData());
        QCOMPARE(data.GetUsageData().GetTimesPlayed(), 2);
        QCOMPARE(data.GetStore()->GetInt(QStringLiteral("nRuns")), 2);
    }
};

// Supplies main, which sets up the private home before the test object is built. The .moc include
// after it is needed because the Q_OBJECT class is declared in a .cpp file, so its generated code
// must be compiled here, below the class.
PELLORIN_TEST_MAIN(TestAppDataStore)
#include "tst_appdatastore.moc"
