// The storage message's wording from what the salvage and the checks found:
// what was kept, what was lost (a table the message doesn't know by name is
// "other saved progress"), singular and plural, one paragraph per fault.
#include "support/TestMain.h"
#include "app/StorageNotices.h"

namespace {
// The report lists the same six tables in a fixed order, each with the figure 10 and a flag that
// is false just for the names in losing. A name outside the six changes nothing, so a misspelt one
// would leave its table marked as kept. The three counts pass through as given, whatever the flags
// say.
SalvageReport Report(const QStringList& losing, int lists, int words, int results)
{
    SalvageReport report;
    for (const QString& table : {"Questions", "WordStats", "MediaFiles", "QuizResults", "CustomWordListsNames", "Stickers"})
        report.tables.append({table, 10, !losing.contains(table)});
    report.customLists = lists;
    report.recordedWords = words;
    report.results = results;
    return report;
}
}  // namespace

// A slot ending in _data supplies the rows for the slot it is named after, and each QFETCH must
// repeat a column's name and type.
class TestStorageNotices : public QObject
{
    Q_OBJECT
private slots:
    void salvageText_data()
    {
        QTest::addColumn<QStringList>("losing");
        QTest::addColumn<int>("lists");
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("results");
        QTest::addColumn<QString>("text");
        // Losing WordStats moves "word counts" from the kept part to the lost part.
        QTest::newRow("counts lost") << QStringList{"WordStats"} << 2 << 18 << 40
                                     << "Some progress could not be read. Kept: 2 custom lists, 18 recorded words, "
                                        "40 results. Lost: word counts.";
        // Results stand on both sides here: the 1 that was read is kept, the others are lost as
        // "some results".
        QTest::newRow("one of each, results lost")
            << QStringList{"QuizResults"} << 1 << 1 << 1
            << "Some progress could not be read. Kept: 1 custom list, 1 recorded word, 1 result, word counts. "
               "Lost: some results.";
        // Counts of 0 are left out, not printed. Stickers is given first, but Report lists
        // CustomWordListsNames before it, and so does the message.
        QTest::newRow("a table the message doesn't know")
            << QStringList{"Stickers", "CustomWordListsNames"} << 0 << 0 << 3
            << "Some progress could not be read. Kept: 3 results, word counts. Lost: list names, other saved progress.";
        // With MediaFiles alone lost, the message speaks of a repair and has no lost part.
        QTest::newRow("only sound rows lost")
            << QStringList{"MediaFiles"} << 0 << 0 << 0
            << "Pellorin's saved progress was damaged and has been repaired. Kept: word counts.";
    }
    void salvageText()
    {
        QFETCH(QStringList, losing);
        QFETCH(int, lists);
        QFETCH(int, words);
        QFETCH(int, results);
        QFETCH(QString, text);
        QCOMPARE(StorageNotices::SalvageText(Report(losing, lists, words, results)), text);
    }

    void nothingReadSaysSo()
    {
        // Both tables carry 0 and a false flag, so nothing counts as kept.
        SalvageReport report;
        report.tables = {{"Questions", 0, false}, {"QuizResults", 0, false}};
        QCOMPARE(StorageNotices::SalvageText(report),
                 QStringLiteral("Pellorin could not read its saved progress, so it started anew."));
    }

    // Several faults at once: one paragraph each, the folder's covering the options file's.
    void oneParagraphPerFault_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("read-only file and options") << false << 3;
        // The folder's paragraph also replaces the read-only database's, which leaves 2: the
        // folder and the damaged options.
        QTest::newRow("read-only folder") << true << 2;
    }
    void oneParagraphPerFault()
    {
        QFETCH(bool, folder);
        QFETCH(int, paragraphs);
        StorageNotices::Facts facts;
        facts.storageDir = "/data/Pellorin";
        facts.databasePath = "/data/Pellorin/Pellorin1_0.db";
        facts.settingsPath = "/data/Pellorin/PellorinData1.0.kvs";
        facts.databaseReadOnly = true;
        facts.storageFolderUnwritable = folder;
        facts.settingsUnwritable = true;
        facts.settingsDamaged = true;
        facts.settingsDamagedCopy = "/data/Pellorin/PellorinData1.0.kvs.damaged-20260101-120000";
        const QStringList parts = StorageNotices::Text(facts).split("\n\n");
        // A wrong count ends the test here, before parts[1] is indexed.
        QCOMPARE(parts.size(), paragraphs);
        QVERIFY(parts[0].contains(folder ? "/data/Pellorin cannot be written" : "/data/Pellorin/Pellorin1_0.db is read-only"));
        // The copy is named by its file name alone, though the fact holds the full path.
        QCOMPARE(parts[1], QStringLiteral("Pellorin's options file was damaged, so some options were reset. The damaged "
                                          "file was kept as PellorinData1.0.kvs.damaged-20260101-120000."));
    }

    void allWellSaysNothing() { QCOMPARE(StorageNotices::Text({}), QString()); }
};

PELLORIN_TEST_MAIN(TestStorageNotices)
#include "tst_storagenotices.moc"
