#include "support/TestMain.h"
#include "TestPaths.h"
#include "data/QuizDataDocument.h"
#include "editor/BadWordDetector.h"
#include <QFile>

namespace {
// One word a line; blank lines skipped.
QStringList ReadWords(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList words;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty())
            words << word;
    }
    return words;
}

const QString WORDS_DIR = QStringLiteral(PELLORIN_FIXTURES_DIR "/words/");
}  // namespace

// The detector against two committed tables: words that must be caught and
// words that must be kept (an English word list's words that hold an entry,
// sorted by hand), and against every word the app ships.
class TestBadWordDetector : public QObject
{
    Q_OBJECT

private slots:
    void tables_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("rude");
        QTest::addColumn<int>("atLeast");  // guards against a missing or cut file
        QTest::newRow("must be caught") << "must_catch.txt" << true << 70;
        QTest::newRow("must be kept") << "must_keep.txt" << false << 750;
    }
    void tables()
    {
        QFETCH(QString, file);
        QFETCH(bool, rude);
        QFETCH(int, atLeast);
        const QStringList words = ReadWords(WORDS_DIR + file);
        QVERIFY2(words.size() >= atLeast, qPrintable(file));
        QStringList wrong;
        for (const QString& word : words)
            if (BadWordDetector::CheckText(word).isEmpty() == rude)
                wrong << word;
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    }

    // Every shipped word and decoy is kept.
    void shippedWordsAreKept()
    {
        const std::optional<QuizDataDocument> doc =
            QuizDataDocument::ReadFile(QStringLiteral(PELLORIN_SOURCE_DIR "/assets/data/Pellorin-DATA.xml"));
        QVERIFY(doc);
        QStringList words = doc->DecoyWords();
        for (const QuizDataDocument::Page& page : doc->Pages())
            words << page.questionText << page.answerText;
        QVERIFY(words.size() > 300);
        QStringList wrong;
        for (const QString& word : words)
            if (!BadWordDetector::CheckText(word).isEmpty())
                wrong << word;
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    }

    // An exception matches a whole word (with a regular ending) only.
    void exceptionsMatchWholeWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        QTest::newRow("bass") << "bass" << "";
        QTest::newRow("dumbass") << "dumbass" << "ass";
        QTest::newRow("basses") << "basses" << "";
        QTest::newRow("passenger") << "passenger" << "";
        QTest::newRow("class with a count") << "class2" << "";
        QTest::newRow("rude with a count") << "ass2" << "ass";
        QTest::newRow("innocent beside rude") << "class ass" << "ass";
        QTest::newRow("hyphen parts") << "bass-ass" << "ass";
        QTest::newRow("capitals") << "ScUnThOrPe" << "";
    }
    void exceptionsMatchWholeWords()
    {
        QFETCH(QString, text);
        QTEST(BadWordDetector::CheckText(text), "found");
    }
};

PELLORIN_TEST_MAIN(TestBadWordDetector)
#include "tst_badworddetector.moc"
