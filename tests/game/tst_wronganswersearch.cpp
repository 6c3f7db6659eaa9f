#include "support/TestMain.h"
#include "support/WordRows.h"
#include "FakePageHost.h"
#include "data/LevelData.h"
#include "data/QuizDataDocument.h"
#include "data/WordDatabase.h"
#include "game/GameArt.h"
#include "game/Page.h"
#include "game/WrongAnswerSearch.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "ui/BuildConfig.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
using Texts = QStringList;

Texts TextsOf(const QList<AnswerInfo>& answers)
{
    Texts texts;
    for (const AnswerInfo& a : answers)
        texts << a.m_text;
    return texts;
}

QSet<QString> SetOf(const Texts& texts) { return QSet<QString>(texts.begin(), texts.end()); }

QList<AnswerInfo> Answers(const Texts& texts)
{
    QList<AnswerInfo> answers;
    for (const QString& t : texts)
        answers.append(AnswerInfo(t, QString()));
    return answers;
}
}  // namespace

class TestWrongAnswerSearch : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<WordDatabase> m_wdb;
    int m_dbCount = 0;

    void AddWord(const QString& text, const QString& topic, const QString& type)
    {
        Fixtures::InsertWord(m_wdb->GetDB(), text, topic, type);
    }
    // A fresh database; with `shipped`, filled from the app's data file as at first start.
    void OpenDatabase(bool shipped)
    {
        m_wdb.reset();
        m_wdb = std::make_unique<WordDatabase>(QStringLiteral("search%1").arg(++m_dbCount));
        const QString path = m_dir.filePath(QStringLiteral("w%1.db").arg(m_dbCount));
        QVERIFY(m_wdb->Open(path));
        QVERIFY(m_wdb->SetUp());
        if (shipped) {
            const auto doc = QuizDataDocument::ReadFile(Paths::PackagedFile("data/" + BuildConfig::DATA_FILE_NAME));
            QVERIFY(doc);
            m_wdb->FillFromDataFile(*doc);
            QVERIFY(m_wdb->GetNumberOfRows(WordDatabase::StoredRows::Words) > 300);
        }
    }
    WrongAnswerSearch Search(const QString& key) const { return WrongAnswerSearch(m_wdb->GetDB(), key); }

    // What a page's two searches offer for a right word, in the order found.
    Texts PageSearches(const WrongAnswerSearch& search, const QString& right, const QString& type, int wanted = 3)
    {
        QList<AnswerInfo> chosen = Answers({right});
        chosen += search.GetExtraWrongAnswers(0, chosen, wanted, type, right.left(1));
        if (chosen.size() < wanted + 1)
            chosen += search.GetExtraWrongAnswers(0, chosen, wanted + 1 - int(chosen.size()), type);
        return TextsOf(chosen.mid(1));
    }

    // The four-match fixture: right word "cat" (type "v") in custom1.
    void FourMatchFixture()
    {
        OpenDatabase(false);
        AddWord("cat", "custom1", "v");
        AddWord("cab", "custom1", "v");    // match 1: same level, same type, letter
        AddWord("dig", "custom1", "v");    // same level and type, no letter: second search only
        AddWord("cub", "custom2", "v");    // match 2: other level, same type
        AddWord("cow", "3", "n");          // match 3: a noun of any level
        AddWord("cup", "", "decoy");       // match 4: any word with the letter
        AddWord("cold", "custom1", "adj"); // same letter, other type, not a noun: match 4 only
        AddWord("cuss", "custom1", "bad_word"); // rejected by the editor: never offered
    }

private slots:
    void initTestCase() { GameArt::Register(); }
    void init() { Random::Seed(20261224); }
    void cleanupTestCase() { m_wdb.reset(); }

    void homophoneTable_data()
    {
        QTest::addColumn<Texts>("group");
        QTest::newRow("by buy") << Texts{"by", "buy"};
        QTest::newRow("for four") << Texts{"for", "four"};
        QTest::newRow("to too two") << Texts{"to", "too", "two"};
        QTest::newRow("there their") << Texts{"there", "their"};
        QTest::newRow("right write") << Texts{"right", "write"};
        QTest::newRow("no know") << Texts{"no", "know"};
        QTest::newRow("ate eight") << Texts{"ate", "eight"};
    }
    // Every member of a group, as the right word, never gets another member as a
    // choice, in any letter case, even when the level holds nothing else.
    void homophoneTable()
    {
        QFETCH(Texts, group);
        OpenDatabase(false);
        for (const QString& word : group)
            AddWord(word, "custom1", "n/a");
        AddWord(group.first().toUpper(), "custom2", "n/a");
        AddWord("zebra", "custom1", "n/a");
        AddWord("apple", "custom2", "n/a");
        const WrongAnswerSearch search = Search("custom1");
        for (const QString& right : group) {
            for (int run = 0; run < 10; ++run) {
                const Texts offered = PageSearches(search, right, "n/a");
                QCOMPARE(SetOf(offered), QSet<QString>({"zebra", "apple"}));
            }
            for (const QString& other : group)
                QVERIFY(WrongAnswerSearch::IsSameOrSoundsAlike(right, other.toUpper()));
        }
    }

    // Over the shipped words, every level: a page never offers its own word or a
    // homophone of it, and never the same choice twice.
    void shippedWordsNeverOfferAHomophone()
    {
        OpenDatabase(true);
        QSqlQuery query(m_wdb->GetDB());
        QVERIFY(query.exec("SELECT question, type, topic FROM Questions WHERE type <> 'decoy'"));
        int pages = 0;
        while (query.next()) {
            const QString right = query.value(0).toString();
            const Texts offered = PageSearches(Search(query.value(2).toString()), right, query.value(1).toString());
            QCOMPARE(offered.size(), 3);
            for (int i = 0; i < offered.size(); ++i) {
                QVERIFY2(!WrongAnswerSearch::IsSameOrSoundsAlike(right, offered[i]),
                         qPrintable(right + " offered " + offered[i]));
                for (int j = 0; j < i; ++j)
                    QVERIFY(!WrongAnswerSearch::IsSameOrSoundsAlike(offered[i], offered[j]));
            }
            ++pages;
        }
        QVERIFY(pages >= 220);
    }

    // Custom lists keep capitals: "The", "THE" and "tHe" are the word "the".
    void sameWordInOtherCapitalsNeverOffered()
    {
        OpenDatabase(false);
        for (const QString& word : QStringList{"the", "The", "THE", "tHe", "then", "them"})
            AddWord(word, "custom1", "n/a");
        for (int run = 0; run < 20; ++run) {
            const Texts offered = PageSearches(Search("custom1"), "the", "n/a");
            QCOMPARE(SetOf(offered), QSet<QString>({"then", "them"}));
        }
        // An exclusion list in other capitals excludes too.
        const Texts offered = TextsOf(Search("custom1").GetExtraWrongAnswers(0, Answers({"THEN"}), 5, "n/a", "t"));
        QVERIFY(!offered.contains("then"));
        QVERIFY(offered.contains("them"));
    }

    void fourMatchesInOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<Texts>("expected");
        QTest::addColumn<int>("queries");
        QTest::newRow("1: same level") << 1 << Texts{"cab"} << 1;
        QTest::newRow("2: other levels") << 2 << Texts{"cab", "cub"} << 2;
        QTest::newRow("3: nouns") << 3 << Texts{"cab", "cub", "cow"} << 3;
        // The first search of any type also reads the rejected words, once.
        QTest::newRow("4: any word with the letter") << 5 << Texts{"cab", "cub", "cow", "cup", "cold"} << 5;
        QTest::newRow("more than there are") << 8 << Texts{"cab", "cub", "cow", "cup", "cold"} << 5;
    }
    void fourMatchesInOrder()
    {
        QFETCH(int, count);
        FourMatchFixture();
        const WrongAnswerSearch search = Search("custom1");
        const Texts found = TextsOf(search.GetExtraWrongAnswers(0, Answers({"cat"}), count, "v", "c"));
        // Each match has one candidate here except the last, whose two come in random order.
        QFETCH(Texts, expected);
        QCOMPARE(found.mid(0, 3), expected.mid(0, 3));
        QCOMPARE(SetOf(found), SetOf(expected));
        QTEST(search.QueriesRun(), "queries");
    }

    // A list holding a rejected word never offers it, however often asked.
    void aRejectedWordIsNeverOffered()
    {
        FourMatchFixture();
        for (int i = 0; i < 50; ++i) {
            const WrongAnswerSearch search = Search("custom1");
            QVERIFY(!TextsOf(search.GetExtraWrongAnswers(0, Answers({"cat"}), 8, "v", "c")).contains("cuss"));
            QVERIFY(!TextsOf(search.GetExtraWrongAnswers(0, Answers({"cat"}), 8, "bad_word", "c")).contains("cuss"));
        }
    }

    // Without a letter there is no fourth match: decoys and other types stay out.
    void withoutALetter()
    {
        FourMatchFixture();
        const WrongAnswerSearch search = Search("custom1");
        for (int run = 0; run < 10; ++run) {
            const Texts found = TextsOf(search.GetExtraWrongAnswers(0, Answers({"cat"}), 6, "v"));
            QCOMPARE(SetOf(found.mid(0, 2)), QSet<QString>({"cab", "dig"}));
            QCOMPARE(found.mid(2), Texts({"cub", "cow"}));
            QCOMPARE(search.QueriesRun(), 3);
        }
    }

    // A level with exactly three other words of the type and letter gives those three.
    void matchOneWithThreeWords()
    {
        OpenDatabase(true);
        // custom4 verbs with "s": sing, sit, sleep and the right word "swim".
        for (const QString& word : QStringList{"sing", "sit", "sleep", "swim"})
            AddWord(word, "custom4", "v");
        AddWord("sun", "custom4", "n");
        AddWord("sad", "custom4", "adj");
        AddWord("sew", "custom5", "v");
        const WrongAnswerSearch search = Search("custom4");
        for (int run = 0; run < 10; ++run) {
            const Texts found = TextsOf(search.GetExtraWrongAnswers(0, Answers({"swim"}), 3, "v", "s"));
            QCOMPARE(SetOf(found), QSet<QString>({"sing", "sit", "sleep"}));
            QCOMPARE(search.QueriesRun(), 1);
        }
    }

    // No row has the all-levels key as its topic: same-type words of every
    // level and custom list come from the second match.
    void allLevelsKey()
    {
        FourMatchFixture();
        const WrongAnswerSearch search = Search(LevelData::ALL_LEVELS_KEY);
        const Texts found = TextsOf(search.GetExtraWrongAnswers(0, Answers({"cat"}), 2, "v", "c"));
        QCOMPARE(SetOf(found), QSet<QString>({"cab", "cub"}));
        QCOMPARE(search.QueriesRun(), 2);
    }

    void letterMatchIgnoresCase_data()
    {
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("letter");
        QTest::newRow("I finds i-words") << "I" << "I";
        QTest::newRow("in finds I-words") << "in" << "i";
    }
    void letterMatchIgnoresCase()
    {
        QFETCH(QString, right);
        QFETCH(QString, letter);
        OpenDatabase(false);
        for (const QString& word : QStringList{"I", "in", "it", "Ice", "is", "up"})
            AddWord(word, "1", "n/a");
        const Texts found = TextsOf(Search("1").GetExtraWrongAnswers(0, Answers({right}), 3, "n/a", letter));
        QCOMPARE(found.size(), 3);
        for (const QString& word : found) {
            QVERIFY(word.startsWith('i', Qt::CaseInsensitive));
            QVERIFY(word.compare(right, Qt::CaseInsensitive) != 0);
        }
    }

    // LIKE's wildcards in a first letter are taken literally.
    void letterIsNotAPattern()
    {
        OpenDatabase(false);
        for (const QString& word : QStringList{"_bc", "abc", "%de", "xde"})
            AddWord(word, "custom1", "n/a");
        QCOMPARE(TextsOf(Search("custom1").GetExtraWrongAnswers(0, Answers({"_x"}), 3, "n/a", "_")), Texts({"_bc"}));
        QCOMPARE(TextsOf(Search("custom1").GetExtraWrongAnswers(0, Answers({"%x"}), 3, "n/a", "%")), Texts({"%de"}));
    }

    // No word of any kind starts with the letter: the page's second search fills
    // the choices from the level's type, other levels, then nouns.
    void noWordWithTheLetter()
    {
        OpenDatabase(false);
        AddWord("zoo", "custom1", "v");
        AddWord("run", "custom1", "v");
        AddWord("hop", "custom2", "v");
        AddWord("bed", "5", "n");
        AddWord("egg", "", "decoy");
        const WrongAnswerSearch search = Search("custom1");
        QVERIFY(search.GetExtraWrongAnswers(0, Answers({"zoo"}), 3, "v", "z").isEmpty());
        QCOMPARE(PageSearches(search, "zoo", "v"), Texts({"run", "hop", "bed"}));

        FakePageHost host;
        host.search = std::make_unique<WrongAnswerSearch>(m_wdb->GetDB(), "custom1");
        Page page(host, WordRecord("zoo", 1, "v"), 0, 0);
        const Texts choices = TextsOf(page.Answers());
        QCOMPARE(SetOf(choices), QSet<QString>({"zoo", "run", "hop", "bed"}));
        QCOMPARE(host.searches, 2);
    }

    // A tiny custom list and nothing else to take: fewer choices, the right one among them.
    void fewerWordsThanAnswers()
    {
        OpenDatabase(false);
        AddWord("mom", "custom3", "n/a");
        AddWord("dad", "custom3", "n/a");
        FakePageHost host;
        host.search = std::make_unique<WrongAnswerSearch>(m_wdb->GetDB(), "custom3");
        Page page(host, WordRecord("mom"), 0, 0);
        const Texts choices = TextsOf(page.Answers());
        QCOMPARE(SetOf(choices), QSet<QString>({"mom", "dad"}));
    }

    // Answers with sounds of their own (layouts 1 and 2) take nothing from the database.
    void onlyTextLayoutTakesDatabaseWords()
    {
        FourMatchFixture();
        QVERIFY(Search("custom1").GetExtraWrongAnswers(1, Answers({"cat"}), 3, "v", "c").isEmpty());
        QVERIFY(Search("custom1").GetExtraWrongAnswers(2, Answers({"cat"}), 3, "v").isEmpty());
    }

    // A level key is a value, never SQL.
    void levelKeyIsBound()
    {
        FourMatchFixture();
        const Texts found = TextsOf(Search("x' OR '1'='1").GetExtraWrongAnswers(0, Answers({"cat"}), 1, "v", "c"));
        QCOMPARE(found.size(), 1);  // from the second match: every topic differs from that key
        QVERIFY(found.first() == "cab" || found.first() == "cub");
    }
};

PELLORIN_TEST_MAIN(TestWrongAnswerSearch)
#include "tst_wronganswersearch.moc"
