/*
 * Checks how the quiz data file is read, first straight through QuizDataDocument and then through
 * DataFileReader, which answers later by one of two signals, Loaded or Failed. A small fixture
 * with known content is checked in detail, the packaged file for the settings listed here, and
 * broken input for giving no document at all. The defaults of a page record are checked last.
 */
#include "support/TestMain.h"
#include "TestPaths.h"
#include "data/DataFileReader.h"
#include "data/PageVirtualXMLdata.h"
#include <QSignalSpy>
#include <QThread>

namespace {
const QString SMALL = QStringLiteral(PELLORIN_FIXTURES_DIR "/data/quiz-small.xml");
const QString MALFORMED = QStringLiteral(PELLORIN_FIXTURES_DIR "/data/quiz-malformed.xml");
// The app's real data file, not a fixture: an edit to it can make these tests fail.
const QString SHIPPED = QStringLiteral(PELLORIN_SOURCE_DIR "/assets/data/Pellorin-DATA.xml");
}

class TestDataFile : public QObject
{
    Q_OBJECT
private slots:
    void readsSettingsPagesAndDecoys()
    {
        const auto doc = QuizDataDocument::ReadFile(SMALL);
        QVERIFY(doc);
        QCOMPARE(doc->Setting("soundsDirInterface"), QStringLiteral("audio/Interface"));
        QCOMPARE(doc->Setting("defaultnAnswers"), QStringLiteral("4"));
        QCOMPARE(doc->Setting("autoplayQuestionSound"), QStringLiteral("Y"));
        // "topic" is a part of a page (the first one has "1"), so it must not turn up among the
        // settings of the whole document.
        QCOMPARE(doc->Setting("topic"), QString());
        QVERIFY(doc->Setting("absentSetting").isEmpty());
        QCOMPARE(doc->ExtraSounds(), QStringList({"punctuation_period", "punctuation_questionMark"}));
        QCOMPARE(doc->DecoyWords(), QStringList({"thx", "ant"}));

        // The number of pages is settled first, as the checks below reach into the list by index,
        // up to 8.
        QCOMPARE(doc->Pages().size(), 10);
        const auto& first = doc->Pages().at(0);
        QCOMPARE(first.questionText, QStringLiteral("the"));
        QCOMPARE(first.questionType, QStringLiteral("adj"));
        QCOMPARE(first.answerText, QStringLiteral("the"));
        QCOMPARE(first.topic, QStringLiteral("1"));
        // The two escapes are the UTF-8 bytes of "é", so this also checks that text beyond ASCII
        // survives the reading.
        QCOMPARE(doc->Pages().at(8).questionText, QString::fromUtf8("caf\xc3\xa9"));
        // A page without a type, or with an empty one, takes the default type.
        QCOMPARE(doc->PageTypeOf(doc->Pages().at(1)), QStringLiteral("quizX"));
        QCOMPARE(doc->PageTypeOf(doc->Pages().at(5)), QStringLiteral("quizX"));
        // A page that names its own type keeps it. The question goes to the document because the
        // default type is one of its settings.
        QCOMPARE(doc->PageTypeOf(doc->Pages().at(7)), QStringLiteral("info"));
    }

    void shippedFileHasTheSettingsTheAppReads()
    {
        const auto doc = QuizDataDocument::ReadFile(SHIPPED);
        QVERIFY2(doc, "the packaged data file is missing or not well-formed");
        QCOMPARE(doc->Setting("soundsDirInterface"), QStringLiteral("audio/Interface"));
        QCOMPARE(doc->Setting("soundsDirectory"), QStringLiteral("audio/SightWords"));
        QCOMPARE(doc->Setting("defaultPageType"), QStringLiteral("quizX"));
        QCOMPARE(doc->Setting("defaultBkgName"), QStringLiteral("QuizBkg2"));
        QCOMPARE(doc->Setting("defaultQuizType"), QStringLiteral("MC"));
        QCOMPARE(doc->Setting("defaultnAnswers"), QStringLiteral("4"));
        QCOMPARE(doc->Setting("defaultAnswerClassName"), QStringLiteral("Answer1Line"));
        // Only that there are some is checked, so words can be added to the packaged file without
        // a change here.
        QVERIFY(!doc->Pages().isEmpty());
        QVERIFY(!doc->DecoyWords().isEmpty());
    }

    void unreadableInputGivesNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not xml") << QByteArray("just words");
        // The setting is complete when the input breaks off, yet no half-read document may come
        // back.
        QTest::newRow("unclosed") << QByteArray("<quizInfo><defaultPageType>quizX</defaultPageType>");
        QTest::newRow("mismatched") << QByteArray("<quizInfo><pages><page></pages></quizInfo>");
        // The first root is complete and well-formed; the error shows only if the parser reads on
        // to the end.
        QTest::newRow("junk after root") << QByteArray("<quizInfo/><other/>");
    }
    void unreadableInputGivesNothing()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!QuizDataDocument::Parse(text));
    }

    void readerDeliversOnTheUiThread()
    {
        DataFileReader reader;
        QThread* deliveredOn = nullptr;
        std::shared_ptr<const QuizDataDocument> doc;
        // With `this` as the context, a signal sent from another thread is queued to the test's
        // own, so the captured locals are touched by one thread only.
        connect(&reader, &DataFileReader::Loaded, this, [&](std::shared_ptr<const QuizDataDocument> d) {
            deliveredOn = QThread::currentThread();
            doc = std::move(d);
        });
        // Made before Start(), so that no early signal is missed.
        QSignalSpy failed(&reader, &DataFileReader::Failed);
        reader.Start(SMALL);
        // Runs the event loop while it waits; a queued Loaded could not arrive without it.
        QTRY_VERIFY(doc);
        QCOMPARE(deliveredOn, QThread::currentThread());
        QCOMPARE(doc->Pages().size(), 10);
        QCOMPARE(failed.count(), 0);
    }

    void readerReportsNothingForABadFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << QStringLiteral(PELLORIN_FIXTURES_DIR "/data/no-such-file.xml");
        QTest::newRow("malformed") << MALFORMED;
    }
    void readerReportsNothingForABadFile()
    {
        QFETCH(QString, path);
        DataFileReader reader;
        QSignalSpy loaded(&reader, &DataFileReader::Loaded);
        QSignalSpy failed(&reader, &DataFileReader::Failed);
        reader.Start(path);
        // The wait ends with the first Failed, and only then does the count of Loaded mean
        // anything.
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(loaded.count(), 0);
    }

    void pageRecordDefaults()
    {
        const PageVirtualXMLdata page(12, "name here", "quizX", PageVirtualXMLdata::QUIZ_LAYOUT_MC_QTS_AT, "the", "the",
                                      "the", "the", "adj");
        QCOMPARE(page.m_ID, 12);
        QCOMPARE(page.m_quizLayout, 0);
        QCOMPARE(page.m_grammaticalType, QStringLiteral("adj"));
        // What the constructor isn't given must start out empty, 0 or false, so that a page never
        // carries a leftover value.
        QVERIFY(page.GetWrongAnswersArray().isEmpty());
        QVERIFY(page.m_bkgName.isEmpty() && page.m_quizType.isEmpty() && page.m_answersClassName.isEmpty());
        QCOMPARE(page.m_nAnswers, 0);
        QVERIFY(!page.m_bDontRequireRightAnswer);
    }
};

PELLORIN_TEST_MAIN(TestDataFile)
#include "tst_datafile.moc"
