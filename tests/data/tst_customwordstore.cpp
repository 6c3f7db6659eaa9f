/*
 * Checks the word store against a real database file by reading the tables back with plain SQL, so
 * that the store's writes aren't judged by its own reads. init() lays a new schema for each test
 * row, ThreeWords() fills it where a test needs words, and m_pk carries their keys to the
 * assertions. Stores are made on demand over the connection of m_wdb, which must be open before
 * Store(), Rows() or Exec() is called.
 */
#include "support/SqlRows.h"
#include "support/TestMain.h"
#include "data/CustomWordStore.h"
#include "data/WordDatabase.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {
using Texts = QStringList;
// One fixed time for every row saved here, so that rowsOfAWord can spell out the created_ts it
// expects.
const QDateTime SAVED(QDate(2026, 4, 5), QTime(6, 7, 8));
}

class TestCustomWordStore : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<WordDatabase> m_wdb;
    // Filled by ThreeWords() and not cleared by init(): a test must call ThreeWords() first, or it
    // finds the keys of an earlier test here.
    QList<int> m_pk;  // cat, dog (custom1), cow (custom2)

    CustomWordStore Store() const { return CustomWordStore(m_wdb->GetDB()); }
    // Every row of a query, each as its values joined by "|".
    Texts Rows(const QString& sql) const { return SqlRows::Rows(m_wdb->GetDB(), sql); }
    void Exec(const QString& sql) const
    {
        QSqlQuery query(m_wdb->GetDB());
        // qFatal ends the run. A QVERIFY here would only return from the helper, and the test
        // would go on with a half-made database.
        if (!query.exec(sql))
            qFatal("%s", qPrintable(query.lastError().text()));
    }
    // Two words of custom1 and one of custom2, each with a sound row; "cat"
    // has a second, rejected one naming no file.
    void ThreeWords()
    {
        const CustomWordStore store = Store();
        m_pk = {store.InsertWord("custom1", "cat", false, SAVED), store.InsertWord("custom1", "dog", false, SAVED),
                store.InsertWord("custom2", "cow", false, SAVED)};
        // The chain stops at the first refused insert, so no later sound row is tried before
        // LastError() is read.
        const bool ok = store.InsertSoundRow(m_pk[0], "custom1", false, "cat_1", SAVED)
            && store.InsertSoundRow(m_pk[0], "custom1", true, QString(), SAVED)
            && store.InsertSoundRow(m_pk[1], "custom1", false, "dog_1", SAVED)
            && store.InsertSoundRow(m_pk[2], "custom2", false, "cow_1", SAVED);
        if (!ok || m_pk.contains(-1))
            qFatal("%s", qPrintable(store.LastError()));
    }
    // "word:fileName" for every sound row, by pk_ID.
    Texts SoundRows() const
    {
        // The inner join lists only sound rows whose word still exists. Rows() gives "dog|dog_1",
        // which becomes "dog:dog_1".
        return Rows("SELECT q.question, m.fileName FROM MediaFiles m JOIN Questions q ON q.pk_ID = m.fk_questionTable "
                    "ORDER BY m.pk_ID")
            .replaceInStrings("|", ":");
    }

private slots:
    void init()
    {
        m_wdb.reset();
        m_wdb = std::make_unique<WordDatabase>();
        // The file name is the same for every test, so the last test's file has to go. Keys then
        // count from 1 again, which rowsOfAWord relies on. Before the first test there is nothing
        // to remove, and the result is ignored.
        QFile::remove(m_dir.filePath("s.db"));
        QVERIFY(m_wdb->Open(m_dir.filePath("s.db")));
        QVERIFY(m_wdb->SetUp());
    }
    void cleanup() { m_wdb.reset(); }

    void rowsOfAWord_data()
    {
        QTest::addColumn<bool>("rejected");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("sound");
        const QString t = WordDatabase::TimestampText(SAVED);
        // The last field is the key of the word the sound row belongs to. The apostrophe would
        // break a statement that had the word pasted into it unescaped.
        QTest::newRow("kept") << false << t + "|Tom's|Tom's|n/a|custom4|0|0" << t + "|custom4|mp3|Tom's_1|1";
        QTest::newRow("rejected: no file")
            << true << t + "|Tom's|Tom's|bad_word|custom4|0|0" << t + "|custom4|bad_word|NULL|1";
    }
    void rowsOfAWord()
    {
        QFETCH(bool, rejected);
        const CustomWordStore store = Store();
        const int pk = store.InsertWord("custom4", "Tom's", rejected, SAVED);
        QCOMPARE(pk, 1);
        // The file id is passed in both cases; for a rejected word the row must still hold NULL,
        // as there is no recording to name.
        QVERIFY(store.InsertSoundRow(pk, "custom4", rejected, "Tom's_1", SAVED));
        QTEST(Rows("SELECT created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers FROM Questions")
                  .join('/'),
              "word");
        QTEST(Rows("SELECT created_ts, topic, type, fileName, fk_questionTable FROM MediaFiles").join('/'), "sound");
    }

    void wordExistsInList_data()
    {
        QTest::addColumn<int>("word");  // index into cat, dog, cow; -1 for an unknown pk
        QTest::addColumn<QString>("listKey");
        QTest::addColumn<bool>("exists");
        QTest::newRow("in its list") << 0 << "custom1" << true;
        QTest::newRow("another word of the list") << 1 << "custom1" << true;
        QTest::newRow("in another list") << 2 << "custom1" << false;
        QTest::newRow("its own list") << 2 << "custom2" << true;
        QTest::newRow("unknown word") << -1 << "custom1" << false;
        // Pasted into the statement, this key would make its condition true for other rows too;
        // bound as a value it is just the name of no list.
        QTest::newRow("list key is a value") << 0 << "x' OR '1'='1" << false;
    }
    void wordExistsInList()
    {
        QFETCH(int, word);
        QFETCH(QString, listKey);
        ThreeWords();
        // The three words have the keys 1 to 3 in a new database, so 99 is no word's.
        QTEST(Store().WordExistsInList(word < 0 ? 99 : m_pk[word], listKey), "exists");
    }

    void soundFileIds_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<Texts>("ids");
        QTest::newRow("rejected row names no file") << 0 << Texts{"cat_1"};
        QTest::newRow("only the word's own") << 1 << Texts{"dog_1"};
        QTest::newRow("unknown word: none") << -1 << Texts{};
    }
    void soundFileIds()
    {
        QFETCH(int, word);
        ThreeWords();
        const std::optional<Texts> ids = Store().SoundFileIds(word < 0 ? 99 : m_pk[word]);
        // No value means that the read failed, an empty list that the word has no files. This must
        // be checked before the list is taken out.
        QVERIFY(ids);
        QTEST(*ids, "ids");
    }

    // Deleting touches the one word's rows only.
    void deletions_data()
    {
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<Texts>("words");
        QTest::addColumn<Texts>("sounds");
        // "cat" stays but loses both its sound rows, while "dog" of the same list keeps its own:
        // the delete goes by word, not by list.
        QTest::newRow("sound rows") << false << Texts{"cat", "dog", "cow"} << Texts{"dog:dog_1", "cow:cow_1"};
        QTest::newRow("the word") << true << Texts{"dog", "cow"} << Texts{"dog:dog_1", "cow:cow_1"};
    }
    void deletions()
    {
        QFETCH(bool, wholeWord);
        ThreeWords();
        const CustomWordStore store = Store();
        QVERIFY(wholeWord ? store.DeleteWord(m_pk[0]) : store.DeleteSoundRows(m_pk[0]));
        QTEST(Rows("SELECT question FROM Questions ORDER BY pk_ID"), "words");
        QTEST(SoundRows(), "sounds");
    }

    // A refused statement is told, with the database's reason.
    void failuresCarryTheReason_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("word") << "BEFORE INSERT ON Questions";
        QTest::newRow("sound row") << "BEFORE INSERT ON MediaFiles";
        QTest::newRow("deleting sound rows") << "BEFORE DELETE ON MediaFiles";
        QTest::newRow("deleting the word") << "BEFORE DELETE ON Questions";
    }
    void failuresCarryTheReason()
    {
        QFETCH(QString, trigger);
        ThreeWords();
        // Made after ThreeWords(), whose own inserts it would otherwise refuse. SQLite fires a
        // trigger per row, so the deletes are refused only because "dog" has a word row and a
        // sound row to delete.
        Exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, 'refused here'); END");
        const CustomWordStore store = Store();
        QCOMPARE(store.LastError(), QString());
        bool ok = true;
        // The trigger's text also picks the call to make. The order matters: once the insert on
        // Questions is ruled out, "INSERT" can only mean a sound row, and then "MediaFiles" only
        // the deletion of sound rows.
        if (trigger.contains("INSERT ON Questions"))
            ok = store.InsertWord("custom1", "hen", false, SAVED) >= 0;
        else if (trigger.contains("INSERT"))
            ok = store.InsertSoundRow(m_pk[1], "custom1", false, "dog_2", SAVED);
        else if (trigger.contains("MediaFiles"))
            ok = store.DeleteSoundRows(m_pk[1]);
        else
            ok = store.DeleteWord(m_pk[1]);
        QVERIFY(!ok);
        QVERIFY2(store.LastError().contains("refused here"), qPrintable(store.LastError()));
    }

    // A read that fails is no empty answer.
    void failedReads()
    {
        ThreeWords();
        Exec("DROP TABLE MediaFiles");
        const CustomWordStore store = Store();
        QVERIFY(!store.SoundFileIds(m_pk[0]));
        QVERIFY(!store.LastError().isEmpty());
        Exec("DROP TABLE Questions");
        // A failed look-up answers false, just as for a word that isn't in the list; the result
        // alone doesn't tell the two apart.
        QVERIFY(!store.WordExistsInList(m_pk[0], "custom1"));
    }
};

PELLORIN_TEST_MAIN(TestCustomWordStore)
#include "tst_customwordstore.moc"
