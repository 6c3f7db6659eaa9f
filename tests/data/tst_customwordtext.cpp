/*
 * Pins down the text rules for custom words with tables of examples: what is allowed, what the
 * message says when it isn't, and which spellings count as one word. The two checks answer with
 * the problem as text, so an empty answer means allowed. The calls share no state here, and each
 * row stands alone.
 */
#include "support/TestMain.h"
#include "data/CustomWordText.h"

// What a parent may type as a custom word or list name, and how two words compare.
class TestCustomWordText : public QObject
{
    Q_OBJECT

private slots:
    void words_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("problem");  // a part of the message; empty: allowed
        QTest::newRow("plain") << "cat" << "";
        QTest::newRow("digits only") << "42" << "";
        QTest::newRow("accent composed") << QString::fromUtf8("café") << "";
        // 19 letters and an "é" typed as "e" plus an accent: 21 code points, but 20 characters as
        // a reader counts them, which is still allowed.
        QTest::newRow("accent typed apart counts once") << QString::fromUtf8("abcdefghijklmnopqrsé").normalized(QString::NormalizationForm_D) << "";
        // The vowel signs are combining marks, not letters, so a rule of letters and digits alone
        // would refuse the word.
        QTest::newRow("Devanagari vowel signs") << QString::fromUtf8("किताब") << "";
        QTest::newRow("Chinese") << QString::fromUtf8("猫") << "";
        QTest::newRow("curly apostrophe") << QString::fromUtf8("Emma\u2019s") << "";
        QTest::newRow("apostrophes only") << "''" << "at least one letter or digit";
        // The accent has no letter before it to sit on. The message gives its number, as the mark
        // can't be read by itself.
        QTest::newRow("a lone accent") << QString::fromUtf8("\u0301a") << "U+0301 is not allowed";
        // A QString holds this as two UTF-16 units; "is", not "are", shows that they are reported
        // as one character.
        QTest::newRow("emoji") << QString::fromUtf8("\U0001F431") << "is not allowed";
        QTest::newRow("heart with a picture selector") << QString::fromUtf8("a\uFE0F") << "U+FE0F is not allowed";
        QTest::newRow("joiner") << QString::fromUtf8("a\u200Db") << "U+200D is not allowed";
        QTest::newRow("keycap") << QString::fromUtf8("1\u20E3") << "is not allowed";
        QTest::newRow("two refused") << "a/b.c" << "\"/\", \".\" are not allowed";
        QTest::newRow("underscore") << "a_b" << "\"_\" is not allowed";
        QTest::newRow("twenty-one") << "abcdefghijklmnopqrstu" << "this one has 21";
    }
    void words()
    {
        QFETCH(QString, word);
        QFETCH(QString, problem);
        const QString found = CustomWordText::WordProblem(word);
        // Every string contains the empty one, so without this branch a refused word would pass
        // where none should be.
        if (problem.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QVERIFY2(found.contains(problem), qPrintable(found));
    }

    void listNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("default") << "Custom 10" << true;
        QTest::newRow("apostrophe and space") << "Emma's words" << true;
        QTest::newRow("tab") << "a\tb" << false;
        // 11 letters and 9 spaces: exactly 20 characters.
        QTest::newRow("twenty with spaces") << "a b c d e f g h i jk" << true;
        QTest::newRow("period") << "Mr. Bean" << false;
    }
    void listNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        QCOMPARE(CustomWordText::ListNameProblem(name).isEmpty(), allowed);
    }

    void compareKeys_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("A-Z") << "Moon" << "moon" << true;
        QTest::newRow("beyond A-Z") << QString::fromUtf8("Zoë") << QString::fromUtf8("ZOË") << true;
        // The capital letter has to fold to the small "ß" for the two to match.
        QTest::newRow("capital sharp s") << QString::fromUtf8("Straße") << QString::fromUtf8("STRAẞE") << true;
        QTest::newRow("composed or not") << QString::fromUtf8("é") << QString::fromUtf8("e\u0301") << true;
        QTest::newRow("accent matters") << QString::fromUtf8("résumé") << "resume" << false;
    }
    void compareKeys()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        // The keys are compared only with each other, so their form may change as long as the same
        // words still match.
        QCOMPARE(CustomWordText::CompareKey(a) == CustomWordText::CompareKey(b), same);
    }

    void tidy()
    {
        // Tidy both trims the ends and joins "e" and its accent into one "é"; the count below
        // gives 4 for the same five code points.
        QCOMPARE(CustomWordText::Tidy(QString::fromUtf8("  cafe\u0301 ")), QString::fromUtf8("café"));
        QCOMPARE(CustomWordText::CharacterCount(QString::fromUtf8("cafe\u0301")), 4);
    }
};

PELLORIN_TEST_MAIN(TestCustomWordText)
#include "tst_customwordtext.moc"
