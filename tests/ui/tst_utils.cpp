/*
 * Checks the random draws, the shuffle and the text and list helpers. Exact results come from
 * ScriptedRandom, which makes every draw return one chosen number; spread is checked with a seeded
 * generator and many draws, so a run can be repeated. The text helpers are driven by tables of
 * input and expected output.
 */
#include "support/TestMain.h"
#include "platform/Random.h"
#include "ui/Utils.h"
#include <QMap>

namespace {
// Restores the seeded generator when a test scripted the random source.
struct ScriptedRandom
{
    explicit ScriptedRandom(double r) { Random::SetSource([r] { return r; }); }
    // Runs even when a failed comparison leaves the test early, so the fixed number cannot leak
    // into later tests.
    ~ScriptedRandom() { Random::SetSource({}); }
};

// Gives each drawn value's fraction of n draws. A value that never came up has no key, which lets
// callers check the exact set of values.
template <typename Draw>
QMap<int, double> Shares(Draw draw, int n)
{
    QMap<int, double> shares;
    for (int i = 0; i < n; ++i)
        shares[draw()] += 1.0 / n;
    return shares;
}
}

class TestUtils : public QObject
{
    Q_OBJECT
private slots:
    void rangeFormulas_data()
    {
        QTest::addColumn<bool>("quiz");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("expected");
        QTest::newRow("uniform low") << false << 1 << 3 << 0.0 << 1;
        // The uniform rows fit a + floor(r * (b - a + 1)): 0.34 * 3 = 1.02 gives 1 + 1 = 2. With
        // -5 to -2 there are four values, and 0.5 * 4 = 2 gives -3.
        QTest::newRow("uniform third") << false << 1 << 3 << 0.34 << 2;
        QTest::newRow("uniform high") << false << 1 << 3 << 0.999999 << 3;
        QTest::newRow("uniform negative") << false << -5 << -2 << 0.5 << -3;
        QTest::newRow("quiz below half step") << true << 1 << 3 << 0.2499 << 1;
        // The quiz rows fit a + round(r * (b - a)): 0.25 * 2 = 0.5 rounds up to give 2, while
        // 0.2499 * 2 stays below the half and gives 1.
        QTest::newRow("quiz half step rounds up") << true << 1 << 3 << 0.25 << 2;
        QTest::newRow("quiz middle") << true << 1 << 3 << 0.74 << 2;
        QTest::newRow("quiz top") << true << 1 << 3 << 0.75 << 3;
        QTest::newRow("quiz single") << true << 4 << 4 << 0.9 << 4;
    }
    void rangeFormulas()
    {
        QFETCH(bool, quiz);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(double, r);
        QFETCH(int, expected);
        ScriptedRandom random(r);
        QCOMPARE(quiz ? Utils::QuizRandomFromRange(a, b) : Utils::RandomFromRange(a, b), expected);
    }

    void rangeShares_data()
    {
        QTest::addColumn<bool>("quiz");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QList<double>>("shares");  // of 1, 2 and 3
        QTest::newRow("uniform") << false << 20260101u << QList<double>{1.0 / 3, 1.0 / 3, 1.0 / 3};
        // Rounding gives each end half a step: r below 0.25 draws 1, from 0.75 up draws 3, and the
        // half between draws 2.
        QTest::newRow("quiz halves the ends") << true << 424242u << QList<double>{0.25, 0.5, 0.25};
    }
    void rangeShares()
    {
        QFETCH(bool, quiz);
        QFETCH(quint32, seed);
        QFETCH(QList<double>, shares);
        Random::Seed(seed);
        const auto drawn = Shares([quiz] { return quiz ? Utils::QuizRandomFromRange(1, 3) : Utils::RandomFromRange(1, 3); },
                                  30000);
        // Catches a value outside 1 to 3 as well as one that never turned up.
        QCOMPARE(drawn.keys(), QList<int>({1, 2, 3}));
        for (int value = 1; value <= 3; ++value)
            QVERIFY2(qAbs(drawn[value] - shares[value - 1]) < 0.02,
                     qPrintable(QStringLiteral("%1: %2").arg(value).arg(drawn[value])));
    }

    // The shuffle moves items out of the list it is given, so the caller's list ends empty; pass a
    // copy to keep it. Sorting the result shows that nothing was lost or doubled, whatever the
    // order.
    void shuffleDrawsEverythingOut()
    {
        Random::Seed(7);
        QList<int> input{1, 2, 3};
        QList<int> result = Utils::shuffleArray(input);
        QVERIFY(input.isEmpty());
        std::sort(result.begin(), result.end());
        QCOMPARE(result, QList<int>({1, 2, 3}));

        QList<int> empty;
        QVERIFY(Utils::shuffleArray(empty).isEmpty());
    }

    // The index is r times the current size, cut to a whole number: 0.5 * 4 = 2, 0.5 * 3 = 1.5 cut
    // to 1, 0.5 * 2 = 1, then 0.
    void shuffleTakesEachDrawFromWhatIsLeft()
    {
        // r = 0.5 takes the middle of what is left: [a b c d] -> c, then [a b d] -> b, [a d] -> d, a.
        ScriptedRandom random(0.5);
        QStringList input{"a", "b", "c", "d"};
        QCOMPARE(Utils::shuffleArray(input), QStringList({"c", "b", "d", "a"}));
    }

    void shuffleOrdersAreEquallyLikely()
    {
        Random::Seed(99);
        QMap<QString, int> counts;
        const int n = 12000;
        for (int i = 0; i < n; ++i) {
            // Built anew in each round because the shuffle empties it.
            QStringList input{"1", "2", "3"};
            counts[Utils::shuffleArray(input).join("")]++;
        }
        // Three items have six orders; one that never came up would be absent from the map and
        // escape the loop below.
        QCOMPARE(counts.size(), 6);
        for (int count : counts)
            QVERIFY(qAbs(count - n / 6) < n / 6 / 5);
    }

    void stringReplace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every occurrence") << "a-b-c" << "-" << "+" << "a+b+c";
        // Search text is taken literally, so dot, star and bracket are not pattern signs; the next
        // row shows the same for $1 and \0 in the replacement.
        QTest::newRow("regex characters literal") << "1.5*(x)+1.5*(y)" << ".5*(" << "[" << "1[x)+1[y)";
        QTest::newRow("dollar in replacement") << "price" << "price" << "$1\\0" << "$1\\0";
        QTest::newRow("dot matches only dots") << "abc" << "." << "!" << "abc";
        QTest::newRow("case sensitive") << "Word word" << "word" << "x" << "Word x";
    }
    void stringReplace()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QCOMPARE(Utils::StringReplace(text, search, replacement), expected);
    }

    void trim_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Each line is trimmed on its own, and the line break between them stays.
        QTest::newRow("two lines") << "   the  \n\t said   " << "the\nsaid";
        QTest::newRow("spaces only") << "     " << "";
        QTest::newRow("inner spaces kept") << "  ice cream " << "ice cream";
        // The carriage return goes as white space at the line's end; the final newline is kept.
        QTest::newRow("windows line ends") << " a \r\n b \r\n" << "a\nb\n";
    }
    void trim()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Utils::TrimStringLeftRight(text), expected);
    }

    // Only the first match goes, so the later a stays; a name that is not in the list changes
    // nothing.
    void removeFirstEqualElement()
    {
        QStringList list{"a", "b", "a", "c"};
        Utils::RemoveArrayElementByName(list, QString("a"));
        QCOMPARE(list, QStringList({"b", "a", "c"}));
        Utils::RemoveArrayElementByName(list, QString("missing"));
        QCOMPARE(list, QStringList({"b", "a", "c"}));
    }
};

PELLORIN_TEST_MAIN(TestUtils)
#include "tst_utils.moc"
