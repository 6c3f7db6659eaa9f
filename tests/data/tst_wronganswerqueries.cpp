#include "support/TestMain.h"
#include "support/WordRows.h"
#include "data/WordDatabase.h"
#include "data/WrongAnswerQueries.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
using Texts = QStringList;
using Levels = WrongAnswerQueries::Levels;

QSet<QString> SetOf(const Texts& texts) { return QSet<QString>(texts.begin(), texts.end()); }
}  // namespace

Q_DECLARE_METATYPE(WrongAnswerQueries::Levels)

class TestWrongAnswerQueries : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<WordDatabase> m_wdb;

    void AddWord(const QString& text, const QString& topic, const QString& type)
    {
        Fixtures::InsertWord(m_wdb->GetDB(), text, topic, type);
    }

private slots:
    void init()
    {
        m_wdb.reset();
        m_wdb = std::make_unique<WordDatabase>();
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
        QTest::newRow("rejected word: other levels, any type")
            << "custom2" << Levels::Others << "*" << "c" << Texts{"cat", "Cab", "cold", "cow", "cup"};
        QTest::newRow("unknown type") << "custom1" << Levels::Any << "pron" << "" << Texts{};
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
        const QString* typeOrAny = type == "*" ? nullptr : &type;
        // Twice: the second run reuses the prepared statement.
        for (int run = 1; run <= 2; ++run) {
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
        QCOMPARE(seen, QSet<QString>({"cat", "Cab", "dig"}));
        QVERIFY(queries.RandomWords(Levels::Same, &type, QString(), 0).isEmpty());
    }

    // A closed database gives nothing and runs nothing.
    void closedDatabase()
    {
        const WrongAnswerQueries queries(m_wdb->GetDB(), "custom1");
        m_wdb->Close();
        QVERIFY(queries.RandomWords(Levels::Any, nullptr, "c", 10).isEmpty());
        QCOMPARE(queries.StatementsRun(), 0);
    }
};

PELLORIN_TEST_MAIN(TestWrongAnswerQueries)
#include "tst_wronganswerqueries.moc"
