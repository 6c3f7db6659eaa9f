/*
 * Checks the list of levels the home screen and the word list editor draw on: its order, keys and
 * labels, and the look-ups by index and by key. The catalogue gets the names of custom lists
 * through a function handed to it, here a query on a real database. Build() must run before the
 * levels are asked for, and a later rename reaches a level only through RefreshLevelDataName().
 */
#include "support/TestMain.h"
#include "data/LevelCatalogue.h"
#include "data/WordDatabase.h"
#include <QTemporaryDir>

class TestLevelCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void catalogueOrderAndNames()
    {
        // Declared before the database, so it is destroyed after it: the file is closed by the
        // time the folder is removed.
        QTemporaryDir dir;
        WordDatabase wdb;
        QVERIFY(wdb.Open(dir.filePath("l.db")));
        QVERIFY(wdb.SetUp());
        // The function holds wdb by reference, so the database must outlive the catalogue.
        LevelCatalogue levels([&](const QString& key) { return wdb.GetCustomWordListNameFromDB(key); });
        levels.Build();

        QCOMPARE(levels.GetNstandardLevels(), 8);
        QCOMPARE(levels.GetNextendedLevels(), 8);
        QStringList standard;
        // Each level becomes one text, so that order, key, label and flags are compared at once:
        // "custom1=Custom 1/custom" is a custom level that is not an extra one.
        for (const LevelData* level : levels.GetStandardLevelsArray())
            standard << QStringLiteral("%1=%2%3%4").arg(level->GetDBKey(), level->GetHomeScreenButtonLabel(),
                                                     level->IsCustomLevel() ? "/custom" : "",
                                                     level->IsExtraLevel() ? "/extra" : "");
        QCOMPARE(standard, QStringList({"1=PK", "2=K", "3=Grade\n1", "4=Grade\n2", "5=Grade\n3",
                                        "@include_all_keys@=All\nLevels", "custom1=Custom 1/custom",
                                        "custom2=Custom 2/custom"}));
        QStringList extended;
        for (int i = 0; i < levels.GetNextendedLevels(); ++i) {
            const LevelData* level = levels.GetExtendedLevelData(i);
            // Unlike custom1 and custom2 among the standard levels, these are extra levels as
            // well.
            QVERIFY(level->IsCustomLevel() && level->IsExtraLevel());
            extended << level->GetDBKey() + "=" + level->GetCustomWordListsEditorButtonLabel();
        }
        QCOMPARE(extended.first(), QStringLiteral("custom3=Custom 3"));
        QCOMPARE(extended.last(), QStringLiteral("custom10=Custom 10"));
        // Eight levels have the indexes 0 to 7, so 8 is the first one past the end. A bad index
        // gives null, which callers have to check for.
        QVERIFY(!levels.GetStandardLevelData(8));
        QVERIFY(!levels.GetExtendedLevelData(-1));

        // Pointers are compared: both ways lead to the same object, so a name refreshed through
        // one shows through the other. custom3 has index 0, hence custom10 has 7.
        QCOMPARE(levels.GetLevelByKey("custom10"), levels.GetExtendedLevelData(7));
        QCOMPARE(levels.GetLevelByKey("3"), levels.GetStandardLevelData(2));
        QVERIFY(!levels.GetLevelByKey(LevelData::NO_LEVEL_KEY));

        // A rename shows after the level's name is refreshed.
        QCOMPARE(wdb.UpdateCustomListName("custom4", "Zoo"), QString());
        LevelData* list4 = levels.GetLevelByKey("custom4");
        // The level keeps the name it was built with, even though the database already has the new
        // one.
        QCOMPARE(list4->GetWordListEditorTitle(), QStringLiteral("Custom 4"));
        levels.RefreshLevelDataName(*list4);
        QCOMPARE(list4->GetWordListEditorTitle(), QStringLiteral("Zoo"));
    }

    void levelNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<QString>("resultsLogName");
        QTest::addColumn<QString>("editorLabel");
        QTest::newRow("grade") << "Grade\n1" << false << "Grade 1" << "n/a";
        QTest::newRow("all levels") << "All\nLevels" << false << "All Levels" << "n/a";
        // The results log name turns the first line break into a space and leaves the second; the
        // editor label keeps both. A level that isn't custom has "n/a" for that label.
        QTest::newRow("only the first break") << "a\nb\nc" << true << "a b\nc" << "a\nb\nc";
        QTest::newRow("custom") << "Custom 1" << true << "Custom 1" << "Custom 1";
    }
    void levelNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, custom);
        const LevelData level(name, "k", custom, false);
        QCOMPARE(level.GetHomeScreenButtonLabel(), name);
        QTEST(level.GetResultsLogTableLevelName(), "resultsLogName");
        QTEST(level.GetCustomWordListsEditorButtonLabel(), "editorLabel");
    }

    void unreadableNamesFallBack()
    {
        // A database without the names table (e.g. one that couldn't be opened).
        WordDatabase wdb("broken");
        LevelCatalogue levels([&](const QString& key) { return wdb.GetCustomWordListNameFromDB(key); });
        levels.Build();
        // The key is part of the fallback, so the lists can still be told apart when no name can
        // be read.
        QCOMPARE(levels.GetLevelByKey("custom1")->GetHomeScreenButtonLabel(), QStringLiteral("n/a: custom1"));
    }
};

PELLORIN_TEST_MAIN(TestLevelCatalogue)
#include "tst_levelcatalogue.moc"
