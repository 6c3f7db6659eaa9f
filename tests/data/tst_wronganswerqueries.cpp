/*
 * Runs the search for wrong answers against a real SQLite database that is rebuilt before each
 * test in a temporary folder. init() stores thirteen words over several levels and types, one of
 * them rejected; a test then binds a WrongAnswerQueries to one level key and calls RandomWords on
 * it. The small tables compare whole result sets, the plan test reads what SQLite says it would
 * do, and the large test checks how evenly the draws are spread. StatementsRun() is compared as
 * well, because the number of statements is part of the behaviour.
 */
#include "support/SqlRows.h"
#include "support/TestMain.h"
#include "support/WordRows.h"
#include "data/WordDatabase.h"
#include "data/WrongAnswerQueries.h"
#include "platform/Random.h"
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
using Texts = QStringList;
using Levels = WrongAnswerQueries::Levels;

// Makes a comparison independent of the drawn order. Duplicates collapse in a set, so callers
// compare the list's size as well.
QSet<QString> SetOf(const Texts& texts) { return QSet<QString>(texts.begin(), texts.end()); }
}  // namespace

// Lets addColumn and QFETCH carry Levels inside a QVariant. The macro specialises a Qt template,
// so it has to stand at global scope, before its first use.
Q_DECLARE_METATYPE(WrongAnswerQueries::Levels)

class TestWrongAnswerQueries : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir and therefore destroyed before it, so the database is gone by the time
    // the folder is removed.
    std::unique_ptr<WordDatabase> m_wdb;

    void AddWord(const QString& text, const QString& topic, const QString& type)
    {
        Fixtures::InsertWord(m_wdb->GetDB(), text, topic, type);
    }

private slots:
    void init()
    {
        // A plain assignment would build the new database before destroying the old one; the reset
        // puts the destruction first.
        m_wdb.reset();
        m_wdb = std::make_unique<WordDatabase>();
        // m_dir lasts for the whole run, so each test opens the same path. Without the removal the
        // words of the test before would still be in it.
        QFile::remove(m_dir.filePath("w.db"));
        QVERIFY(m_wdb->Open(m_dir.filePath("w.db")));
        QVERIFY(m_wdb->SetUp());
        AddWord("cat", "custom1", "v");
        AddWord("Cab", "custom1", "v");
        AddWord("dig", "custom1", "v");
        AddWord("cold", "custom1", "adj");
        AddWord("cub", "custom2", "v");
        AddWord("cow", "3", "n");
        AddWord("cup", "", "decoy");
        // The next four words form two pairs. As a LIKE pattern, "_%" would also find "xab" and
        // "%%" would also find "ade", so a letter used as a pattern returns more than the one word
        // expected.
        AddWord("_ab", "3", "n");
        AddWord("xab", "3", "n");
        AddWord("%de", "3", "n");
        AddWord("ade", "3", "n");
        AddWord("\\q", "3", "n");
        // Rejected by the editor, waiting for its purge.
        AddWord("cuss", "custom1", "bad_word");
    }
    void cleanup() { m_wdb.reset(); }

    void matches_data()
    {
        QTest::addColumn<QString>("levelKey");
        QTest::addColumn<Levels>("levels");
        QTest::addColumn<QString>("type");  // "*": any type
        QTest::addColumn<QString>("letter");
        QTest::addColumn<Texts>("expected");
        QTest::newRow("same level, type") << "custom1" << Levels::Same << "v" << "" << Texts{"cat", "Cab", "dig"};
        QTest::newRow("same level, type, letter in other case")
            << "custom1" << Levels::Same << "v" << "c" << Texts{"cat", "Cab"};
        QTest::newRow("capital letter finds lower case") << "custom1" << Levels::Same << "v" << "C" << Texts{"cat", "Cab"};
        QTest::newRow("other levels, type") << "custom1" << Levels::Others << "v" << "" << Texts{"cub"};
        QTest::newRow("other levels never the level's own") << "custom2" << Levels::Others << "v" << "c"
                                                            << Texts{"cat", "Cab"};
        QTest::newRow("any level, nouns, letter") << "custom1" << Levels::Any << "n" << "c" << Texts{"cow"};
        QTest::newRow("any level, any type, letter")
            << "custom1" << Levels::Any << "*" << "c" << Texts{"cat", "Cab", "cold", "cub", "cow", "cup"};
        QTest::newRow("'_' is no wildcard") << "3" << Levels::Same << "n" << "_" << Texts{"_ab"};
        QTest::newRow("'%' is no wildcard") << "3" << Levels::Same << "n" << "%" << Texts{"%de"};
        QTest::newRow("'\\' is no escape") << "3" << Levels::Same << "n" << "\\" << Texts{"\\q"};
        QTest::newRow("rejected word: same level, asked by its type")
            << "custom1" << Levels::Same << "bad_word" << "c" << Texts{};
        // "cuss" is in custom1, which is another level for custom2, and it starts with c, so its
        // type alone keeps it out. "cub" is missing because it is custom2's own, while "cup" with
        // its empty topic counts as another level.
        QTest::newRow("rejected word: other levels, any type")
            << "custom2" << Levels::Others << "*" << "c" << Texts{"cat", "Cab", "cold", "cow", "cup"};
        QTest::newRow("unknown type") << "custom1" << Levels::Any << "pron" << "" << Texts{};
        // Pasted into the SQL, this key would turn the condition into one that is true for every
        // row; bound as a value, it is a level that no word has.
        QTest::newRow("level key is a value") << "x' OR '1'='1" << Levels::Same << "*" << "" << Texts{};
    }
    void matches()
    {
        QFETCH(QString, levelKey);
        QFETCH(Levels, levels);
        QFETCH(QString, type);
        QFETCH(QString, letter);
        QFETCH(Texts, expected);
        const WrongAnswerQueries queries(m_wdb->GetDB(), levelKey);
        // A null pointer asks for any type; an empty string would be a type like any other.
        const QString* typeOrAny = type == "*" ? nullptr : &type;
        // Twice: the second run reuses the prepared statement.
        for (int run = 1; run <= 2; ++run) {
            // The limit of 100 is far above the thirteen stored words, so the result is the whole
            // candidate set and can be compared exactly.
            const Texts found = queries.RandomWords(levels, typeOrAny, letter, 100);
            QCOMPARE(found.size(), expected.size());
            QCOMPARE(SetOf(found), SetOf(expected));
            // The rejected words' own type is answered without a statement;
            // an untyped search reads the rejected words once.
            QCOMPARE(queries.StatementsRun(), type == "bad_word" ? 0 : type == "*" ? run + 1 : run);
        }
    }

    // At most `limit` words, drawn at random: every candidate turns up over many draws.
    void limitAndRandomOrder()
    {
        const WrongAnswerQueries queries(m_wdb->GetDB(), "custom1");
        const QString type = "v";
        QSet<QString> seen;
        for (int run = 0; run < 60; ++run) {
            const Texts found = queries.RandomWords(Levels::Same, &type, QString(), 1);
            QCOMPARE(found.size(), 1);
            seen.insert(found.first());
        }
        // If the draws are even and independent, one given word is missed in all 60 runs with a
        // chance of (2/3)^60, less than one in ten billion.
        QCOMPARE(seen, QSet<QString>({"cat", "Cab", "dig"}));
        QVERIFY(queries.RandomWords(Levels::Same, &type, QString(), 0).isEmpty());
    }

    // Every lookup the search makes reads a bounded window of an index in the
    // shuffled order: no shape sorts its candidates, however many there are.
    void boundedPlans_data()
    {
        QTest::addColumn<Levels>("levels");
        QTest::addColumn<bool>("byType");
        QTest::addColumn<bool>("byLetter");
        QTest::newRow("same level, type, letter") << Levels::Same << true << true;
        QTest::newRow("same level, type") << Levels::Same << true << false;
        QTest::newRow("other levels, type, letter") << Levels::Others << true << true;
        QTest::newRow("other levels, type") << Levels::Others << true << false;
        QTest::newRow("other levels, letter") << Levels::Others << false << true;
        QTest::newRow("other levels") << Levels::Others << false << false;
        QTest::newRow("any level, type, letter") << Levels::Any << true << true;
        QTest::newRow("any level, type") << Levels::Any << true << false;
        QTest::newRow("any level, letter") << Levels::Any << false << true;
        QTest::newRow("any level") << Levels::Any << false << false;
    }
    void boundedPlans()
    {
        QFETCH(Levels, levels);
        QFETCH(bool, byType);
        QFETCH(bool, byLetter);
        // The plan with every placeholder set to a value.
        QString sql = WrongAnswerQueries::StatementSql(levels, byType, byLetter);
        // Turns a name such as ":x1" into the literal 1. The pattern needs lower-case letters
        // followed by a digit, so a placeholder named in another way would stay in the statement.
        sql.replace(QRegularExpression(":[a-z]+[0-9]"), "1");
        const QStringList plan = SqlRows::Rows(m_wdb->GetDB(), "EXPLAIN QUERY PLAN " + sql);
        const QString text = plan.join('\n');
        QVERIFY2(!text.contains("ERROR"), qPrintable(text));
        // SQLite prints this text when it has to sort or group rows in a temporary structure,
        // which means reading every candidate first.
        QVERIFY2(!text.contains("TEMP B-TREE"), qPrintable(text));
        // The statement reads the index in two places, and both must be answered from the index
        // alone, without visiting the table. An empty plan fails here too, as it counts 0.
        QCOMPARE(text.count("USING COVERING INDEX idx_Questions_pick"), 2);
        QVERIFY2(!text.contains("SCAN Questions"), qPrintable(text));
    }

    // Over a candidate set larger than one window: every candidate can be
    // picked and is, about as often as the others; a draw holds `limit`
    // distinct candidates and nothing else, never a rejected word.
    void largeSetEveryWordPicked_data()
    {
        QTest::addColumn<QString>("levelKey");
        QTest::addColumn<Levels>("levels");
        QTest::addColumn<QString>("type");  // "*": any type
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("candidates");  // what the lookup may offer, as a condition
        QTest::newRow("same level, type, letter")
            << "custom1" << Levels::Same << "v" << "c" << "topic = 'custom1' AND type = 'v' AND question LIKE 'c%'";
        QTest::newRow("same level, type") << "custom1" << Levels::Same << "v" << ""
                                          << "topic = 'custom1' AND type = 'v'";
        QTest::newRow("other levels, type, letter")
            << "custom2" << Levels::Others << "v" << "C" << "topic <> 'custom2' AND type = 'v' AND question LIKE 'c%'";
        QTest::newRow("other levels, type") << "custom2" << Levels::Others << "v" << ""
                                            << "topic <> 'custom2' AND type = 'v'";
        QTest::newRow("any level, type, letter") << "3" << Levels::Any << "v" << "d"
                                                 << "type = 'v' AND question LIKE 'd%'";
        QTest::newRow("any level, letter, rejected words left out")
            << "3" << Levels::Any << "*" << "c" << "type <> 'bad_word' AND question LIKE 'c%'";
        QTest::newRow("any level, any type") << "3" << Levels::Any << "*" << "" << "type <> 'bad_word'";
    }
    void largeSetEveryWordPicked()
    {
        QFETCH(QString, levelKey);
        QFETCH(Levels, levels);
        QFETCH(QString, type);
        QFETCH(QString, letter);
        QFETCH(QString, candidates);
        // Hundreds of words of one letter in one list and of another letter
        // in another, with rejected words among them.
        QSqlDatabase db = m_wdb->GetDB();
        // One transaction for all 630 inserts saves a commit for each of them.
        db.transaction();
        for (int i = 0; i < 300; ++i) {
            AddWord(QString("cx%1").arg(i, 3, 10, QChar('0')), "custom1", "v");
            AddWord(QString("dx%1").arg(i, 3, 10, QChar('0')), "custom3", "v");
            // Thirty rejected words share the list and the first letter of the "cx" words, so only
            // their type tells them apart.
            if (i % 10 == 0)
                AddWord(QString("cbad%1").arg(i), "custom1", "bad_word");
        }
        QVERIFY(db.commit());
        // The expected set comes from a plain condition, independent of the search under test.
        // SQLite's LIKE ignores the case of ASCII letters, so 'c%' finds "Cab" too.
        const QStringList eligible = SqlRows::Rows(db, "SELECT question FROM Questions WHERE " + candidates);
        // Guards the test itself: with fewer candidates a single window could hold most of them
        // and the spread would prove little.
        QVERIFY(eligible.size() > WrongAnswerQueries::MIN_WINDOW * 4);
        const QSet<QString> eligibleSet = SetOf(eligible);

        // Seeds Random before the queries are built, so whatever they draw from it repeats from
        // run to run.
        Random::Seed(7);
        const WrongAnswerQueries queries(db, levelKey);
        const QString* typeOrAny = type == "*" ? nullptr : &type;
        constexpr int LIMIT = 3;
        constexpr int DRAWS = 4000;
        QHash<QString, int> picked;
        for (int draw = 0; draw < DRAWS; ++draw) {
            const Texts found = queries.RandomWords(levels, typeOrAny, letter, LIMIT);
            QCOMPARE(found.size(), LIMIT);
            QCOMPARE(SetOf(found).size(), LIMIT);
            for (const QString& word : found) {
                QVERIFY2(eligibleSet.contains(word), qPrintable(word));
                ++picked[word];
            }
        }
        // Every picked word was found eligible above, so equal sizes mean that no candidate was
        // left out.
        QCOMPARE(picked.size(), eligible.size());
        // For "custom1", "v" and "c" there are 302 candidates: 4000 draws of 3 words give a mean
        // of about 39.7, and a word picked 159 times or more fails.
        const double mean = double(DRAWS * LIMIT) / eligible.size();
        for (auto it = picked.cbegin(); it != picked.cend(); ++it)
            QVERIFY2(it.value() < 4 * mean, qPrintable(QString("%1 picked %2 times, mean %3").arg(it.key()).arg(it.value()).arg(mean)));
    }

    // A closed database gives nothing and runs nothing.
    void closedDatabase()
    {
        // Built while the database is still open, so the search has to notice the closing when it
        // is called, not when it is constructed.
        const WrongAnswerQueries queries(m_wdb->GetDB(), "custom1");
        m_wdb->Close();
        QVERIFY(queries.RandomWords(Levels::Any, nullptr, "c", 10).isEmpty());
        QCOMPARE(queries.StatementsRun(), 0);
    }
};

PELLORIN_TEST_MAIN(TestWrongAnswerQueries)
#include "tst_wronganswerqueries.moc"
