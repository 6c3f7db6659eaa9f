/*
 * Table-driven checks of pure text functions: no file, database or window is involved. The data
 * slots pair an input text with the ID expected for it, and the slot of the same name runs once
 * per row, so a new case is a new row.
 */
#include "support/TestMain.h"
#include "data/AnswerInfo.h"
#include "data/Word.h"

class TestWord : public QObject
{
    Q_OBJECT
private slots:
    void simplifyString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        QTest::newRow("single letter keeps its case") << "I" << "I";
        QTest::newRow("two words") << "thank you" << "thank_you";
        QTest::newRow("apostrophe") << "don't" << "dont";
        QTest::newRow("full stop") << "Stop." << "Stop";
        QTest::newRow("question mark") << "Why?" << "Why";
        QTest::newRow("exclamation mark") << "Yes!" << "Yes";
        // Marks are dropped, the space becomes an underscore, and an accented letter becomes its
        // plain letter and a digit.
        QTest::newRow("inverted marks") << QString::fromUtf8("\xc2\xa1Hola! \xc2\xbfQu\xc3\xa9?") << "Hola_Que2";
        QTest::newRow("ellipsis and comma") << "well, so..." << "well_so";
        QTest::newRow("e acute") << QString::fromUtf8("caf\xc3\xa9") << "cafe2";
        QTest::newRow("capital E acute kept") << QString::fromUtf8("\xc3\x89t\xc3\xa9") << QString::fromUtf8("\xc3\x89te2");
        // The digit keeps accents on one letter apart, from a1 to a4 here. The numbering need not
        // start at 1: o begins at o2 and i at i2.
        QTest::newRow("every accent")
            << QString::fromUtf8("\xc3\xa0\xc3\xa1\xc3\xa2\xc3\xa6\xc3\xb3\xc3\xb4\xc3\xb9\xc3\xba\xc3\xbb"
                                 "\xc3\xa8\xc3\xa9\xc3\xaa\xc3\xad\xc3\xae\xc3\xaf\xc3\x87\xc3\xa7\xc3\xb1")
            << "a1a2a3a4o2o3u1u2u3e1e2e3i2i3i4C1c1n1";
        QTest::newRow("other letters unchanged") << QString::fromUtf8("\xc3\xb6\xc3\x80") << QString::fromUtf8("\xc3\xb6\xc3\x80");
        QTest::newRow("empty") << "" << "";
    }
    void simplifyString()
    {
        QFETCH(QString, text);
        // QTEST compares with the current row's "id" column, so that name must match the data
        // slot.
        QTEST(Word::SimplifyString(text), "id");
    }

    void punctuationSoundFileID_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        QTest::newRow("period") << "." << "punctuation_period";
        QTest::newRow("question") << "?" << "punctuation_questionMark";
        QTest::newRow("exclamation") << "!" << "punctuation_exclamationPoint";
        QTest::newRow("letter") << "a" << "a";
        // Only a text that is exactly one mark is mapped.
        QTest::newRow("longer text") << "?!" << "?!";
    }
    void punctuationSoundFileID()
    {
        QFETCH(QString, text);
        QTEST(Word::GetPunctuationSoundFileID(text), "id");
    }

    void answerInfoText()
    {
        // An empty sound ID still prints its label.
        QCOMPARE(AnswerInfo("cat", "").ToString(), QStringLiteral(" [AnswerInfo: m_text=cat, m_soundID=]"));
        QCOMPARE(AnswerInfo("to", "to").ToString(), QStringLiteral(" [AnswerInfo: m_text=to, m_soundID=to]"));
    }
};

PELLORIN_TEST_MAIN(TestWord)
#include "tst_word.moc"
