/*
 * Runs the report flow on a newly launched app and checks the files it writes. AddWord and Log,
 * with words picked by GradeWords, fill the app's database; Flow makes a ProgressReport, WriteTo
 * starts its job, and Finish must come before Result or Message is read. The cell and slicing
 * tests skip the flow and call CsvText and AnswerHistoryCsv directly. Storage and app are made
 * anew for each data row, but the output folder lives as long as the test object, so tests keep
 * their file names apart.
 */
#include "support/TestMain.h"
#include "support/Fixtures.h"
#include "home/HomeFixture.h"
#include "home/GrownUpsBox.h"
#include "home/OpeningScreen_Pellorin.h"
#include "home/OptionsDialog.h"
#include "data/AnswerLog.h"
#include "data/report/AnswerHistoryCsv.h"
#include "data/report/CsvText.h"
#include "data/wordsfile/WordsTransfer.h"
#include "furniture/SimpleButtonExtended.h"
#include "platform/Paths.h"
#include "sharing/ProgressReport.h"
#include "ui/AppDataStore.h"
#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QThreadPool>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

// The progress report as a parent saves it: the PDF read back with a PDF
// text tool (each section on a page of its own, the child's words in it),
// the answer history read back as CSV, and a write that cannot succeed.

namespace {
// One tap's row as the header describes it, cell by cell: what the writer's
// byte-level rows must equal.
QStringList ExpectedCells(const ReportQueries::Answer& a, const QString& word, const QString& level)
{
    auto yesNo = [](bool yes) { return yes ? QStringLiteral("yes") : QStringLiteral("no"); };
    // The order is that of the header's eight columns. The time is local and cut to whole seconds,
    // while the day comes from the stored day number and not from the time: day 0 is 1970-01-01
    // and day 365 is 1971-01-01.
    return {QDateTime::fromMSecsSinceEpoch(a.timeMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            QDate(1970, 1, 1).addDays(a.day).toString(Qt::ISODate),
            word,
            level,
            QString::number(a.gameId),
            yesNo(a.right),
            yesNo(a.firstTap),
            QString::number(a.responseMs)};
}
}  // namespace

class TestProgressReport : public QObject
{
    Q_OBJECT
    QTemporaryDir m_out;
    // Made in init and reset in cleanup; App() dereferences it, so the helpers below work only
    // between the two.
    std::unique_ptr<HomeLaunch> m_launch;
    // The paths the flow asked to have opened, in order; init empties it for each row.
    QStringList m_opened;

    QuizApp& App() { return *m_launch->app; }
    // The services are the navigator's own except openFile, which only notes the path, so no
    // viewer starts during a run and a test can tell whether opening was asked for.
    ProgressReport* Flow()
    {
        SharingServices services = App().Navigation().MakeSharingServices();
        services.openFile = [this](const QString& path) { m_opened << path; };
        return new ProgressReport(services, &App());
    }
    // Waiting ends the worker's part; the events processed afterwards let what it queued for this
    // thread run. Without that second step a test could look for the result or the message before
    // it is there. Job() is null when nothing is running, and then only the events are processed.
    static void Finish(ProgressReport* flow)
    {
        if (flow->Job())
            flow->Job()->WaitForFinished();
        QCoreApplication::processEvents();
    }
    template <typename T>
    T* Shown()
    {
        // Looks only at the layer's direct children and gives the first one of type T. A child
        // that is no QGraphicsObject turns into null, which qobject_cast passes on as null, so it
        // is passed over. Null at the end means that no such dialog is up.
        for (QGraphicsItem* child : App().Dialogs().DialogsLayer()->childItems())
            if (auto* found = qobject_cast<T*>(child->toGraphicsObject()))
                return found;
        return nullptr;
    }
    int Profile() { return App().DataStore().CurrentProfileId(); }
    // Gives the new word's id, or -1 when either insert fails. The same text serves as question
    // and answer, since both places in the statement use :q.
    int AddWord(const QString& text, const QString& topic)
    {
        QSqlQuery word(App().GetDB());
        word.prepare("INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers) "
                     "VALUES ('2026-01-01T00:00:00.000', :q, :q, 'n/a', :topic, 0, 0)");
        word.bindValue(":q", text);
        word.bindValue(":topic", topic);
        if (!word.exec())
            return -1;
        const int id = word.lastInsertId().toInt();
        // The sound's row needs the word's id, both as its key and in its file name (id 812 gives
        // f812), so the word has to be inserted first. Only the row is made here, no sound file.
        QSqlQuery sound(App().GetDB());
        sound.prepare("INSERT INTO MediaFiles (topic, type, fileName, fk_questionTable) VALUES (:t, 'mp3', :f, :id)");
        sound.bindValue(":t", topic);
        sound.bindValue(":f", QStringLiteral("f%1").arg(id));
        sound.bindValue(":id", id);
        return sound.exec() ? id : -1;
    }
    // The first n words of topic 3 by id, decoys left out, so repeated calls on the same data give
    // the same words. The list is shorter than n when the topic holds fewer.
    QList<std::pair<int, QString>> GradeWords(int n)
    {
        QList<std::pair<int, QString>> words;
        QSqlQuery query(App().GetDB());
        query.exec("SELECT pk_ID, question FROM Questions WHERE topic = '3' AND type <> 'decoy' ORDER BY pk_ID LIMIT "
                   + QString::number(n));
        while (query.next())
            words.append({query.value(0).toInt(), query.value(1).toString()});
        return words;
    }
    // Every tap logged here counts as a first tap. The log entry and the quiz's own record are two
    // separate writes.
    void Log(int wordId, const QDateTime& at, bool right, int ms, qint64 game)
    {
        AnswerLog::Tap tap{wordId, game, at, right, true, ms};
        QVERIFY(App().Data().Answers().Log(Profile(), tap).has_value());
        QVERIFY(App().Data().Quiz().RecordAnswer(Profile(), wordId, right));  // as a game counts it
    }
    // The "-" sends the text to standard output, and -layout keeps the lines placed as on the
    // page, which the check of the titles relies on. A timeout of 30 seconds or a failing exit
    // gives an empty string; split at form feeds that is one piece, so the test counts 0 pages.
    static QString PdfText(const QString& path)
    {
        QProcess tool;
        tool.start("pdftotext", {"-layout", path, "-"});
        if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
            return {};
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

private slots:
    // Runs once before the tests; when it fails, Qt Test runs none of them, so a missing tool
    // shows as one clear message and not as many odd failures.
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
                 "pdftotext is needed to read the report back (scripts/setup installs poppler-utils)");
    }
    void init()
    {
        // The folder goes before the launch, so the new app finds nothing of the previous row in
        // it; cleanup has already ended the app that was using it.
        QDir(Paths::StorageDir()).removeRecursively();
        m_launch = std::make_unique<HomeLaunch>();
        App().Navigation().ShowOpeningScreen();
        m_opened.clear();
    }
    void cleanup() { m_launch.reset(); }

    // The report's button sits in the box for grown-ups and asks the
    // navigator for the report, which starts with the file chooser.
    void grownUpsBoxButtonStartsTheReport()
    {
        // With the check off, Grown-ups leads straight to the box, with no digits to enter first.
        App().DataStore().GetSettings().SetGrownUpCheck(false);
        App().Navigation().GetOpeningScreen()->OpenOptionsDialog();
        OptionsDialog* options = Shown<OptionsDialog>();
        QVERIFY(options && options->GrownUpsButton());
        options->GrownUpsButton()->Activate();
        GrownUpsBox* box = Shown<GrownUpsBox>();
        QVERIFY(box && box->ProgressReportButton());
        QCOMPARE(box->ProgressReportButton()->Name(), QString("progressReport"));
        QVERIFY(!App().Navigation().Report());
        box->ProgressReportButton()->Activate();
        QVERIFY(App().Navigation().Report());
        QVERIFY(!App().Navigation().Report()->Job());  // waiting for the file chooser
        QVERIFY(!Shown<GrownUpsBox>());
    }

    void eachSectionOnANewPageWithTheChildsWords_data()
    {
        QTest::addColumn<int>("words");
        QTest::newRow("a few words") << 3;
        // Enough custom words that the word wall runs over several pages.
        QTest::newRow("a long custom list") << 400;
    }
    void eachSectionOnANewPageWithTheChildsWords()
    {
        QFETCH(int, words);
        const QDateTime now = QDateTime::currentDateTime();
        const auto grade = GradeWords(3);
        QCOMPARE(grade.size(), 3);
        // Goes from the oldest day to yesterday, so the log grows in time order, with the day
        // number as the game's id. Each of the three words gets three answers; the third word's
        // are all wrong, the others' all right.
        for (int day = 3; day >= 1; --day)
            for (const auto& [id, text] : grade)
                Log(id, now.addDays(-day), id != grade[2].first, 900, day);
        QStringList custom;
        for (int i = 0; i < words; ++i) {
            // The number makes every text unique, yet zebra1 is also how zebra10 begins, which is
            // why the search further down matches whole words only.
            custom << QStringLiteral("zebra%1").arg(i);
            const int id = AddWord(custom.last(), "custom1");
            QVERIFY(id > 0);
            // Every second word is missed once: with 3 words only zebra1, with 400 words 200 of
            // them. None comes near the three misses of the third grade word.
            Log(id, now, i % 2 == 0, 1200, 10);
        }
        // 7 right and 2 wrong make 7 of 9, or 77.8 percent, which the results page must show
        // rounded as 78 %.
        QVERIFY(App().Data().Quiz().SaveQuizResult(Profile(), now, 7, 2, "Grade 1"));
        ProgressReport* flow = Flow();
        const QString path = m_out.filePath(QStringLiteral("report%1.pdf").arg(words));
        flow->WriteTo(path);
        // The progress message has to be up as soon as WriteTo returns, so it is looked at before
        // Finish.
        QVERIFY(flow->Progress());
        QCOMPARE(flow->Progress()->Title(), ProgressReport::PROGRESS_TITLE);
        Finish(flow);
        const ReportWriter::Outcome outcome = flow->Result();
        QVERIFY2(outcome.ok, qPrintable(outcome.detail));

        const QStringList pages = PdfText(path).split(QChar('\f'));
        // pdftotext ends each page with a form feed.
        QCOMPARE(int(pages.size()) - 1, outcome.pages);
        QCOMPARE(outcome.sectionPages.size(), ReportPdf::SECTION_TITLES.size());
        for (int s = 0; s < ReportPdf::SECTION_TITLES.size(); ++s) {
            const int page = outcome.sectionPages[s];
            // Page numbers count from 0 and index the list of pages. Each section must start at
            // least one page after the one before it, so two sections can never share a page; the
            // first may start on page 0.
            QVERIFY(page >= (s ? outcome.sectionPages[s - 1] + 1 : 0));
            // The section's title is the first thing on its page.
            QCOMPARE(pages[page].trimmed().section('\n', 0, 0).trimmed(), ReportPdf::SECTION_TITLES[s]);
        }
        // The wall runs from its own first page up to the page where the next section starts, so a
        // difference above 1 means at least two pages.
        if (words > 100)
            QVERIFY(outcome.sectionPages[2] - outcome.sectionPages[1] > 1);
        // Joins just the wall's pages, so that a word printed in another section cannot pass for
        // one on the wall.
        const QString wall = QStringList(pages.mid(outcome.sectionPages[1], outcome.sectionPages[2] - outcome.sectionPages[1])).join(' ');
        for (const auto& [id, text] : grade)
            QVERIFY2(wall.contains(text), qPrintable(text));
        // A long list shows its first words and says how many more the answers file holds.
        for (int i = 0; i < custom.size(); ++i)
            QVERIFY2(wall.contains(QRegularExpression("\\b" + custom[i] + "\\b")) == (i < ReportPdf::MAX_WALL_WORDS),
                     qPrintable(custom[i]));
        // Checked both ways: a list over the limit must have the line with the right number, and
        // for a shorter list, where the number would be zero or less, the line must be missing.
        QCOMPARE(wall.contains(QStringLiteral("and %1 more words").arg(words - ReportPdf::MAX_WALL_WORDS)),
                 words > ReportPdf::MAX_WALL_WORDS);
        QVERIFY(pages[0].contains(App().Data().Profiles().Find(Profile())->name));
        // The word missed three times is the first problem word.
        const QString problems = pages[outcome.sectionPages[3]];
        QVERIFY2(problems.contains(grade[2].second), qPrintable(problems));
        const QString results = pages[outcome.sectionPages[4]];
        QVERIFY2(results.contains("Grade 1") && results.contains("78 %"), qPrintable(results));
    }

    void cellsAreQuotedAndFormulasDefused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cell");
        // Each row gives a raw value and the exact cell text. A quote inside is doubled and the
        // cell put in quotes; a leading =, +, - or @ gets an apostrophe in front and quotes
        // around, so that a spreadsheet takes it as text. An empty value stays empty, without
        // quotes.
        QTest::newRow("plain") << "cat" << "cat";
        QTest::newRow("comma") << "a,b" << "\"a,b\"";
        QTest::newRow("quote") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
        QTest::newRow("line break") << "a\nb" << "\"a\nb\"";
        QTest::newRow("formula") << "=SUM(A1)" << "\"'=SUM(A1)\"";
        QTest::newRow("plus") << "+1" << "\"'+1\"";
        QTest::newRow("minus") << "-2" << "\"'-2\"";
        QTest::newRow("at") << "@cmd" << "\"'@cmd\"";
        QTest::newRow("empty") << "" << "";
    }
    void cellsAreQuotedAndFormulasDefused()
    {
        QFETCH(QString, value);
        QFETCH(QString, cell);
        QCOMPARE(CsvText::Cell(value), cell);
        // The second cell shows where the first one ends: a,b must come back as one cell followed
        // by x, not as two cells of its own.
        const QList<QStringList> back = CsvText::Parse(CsvText::Row({value, "x"}));
        QCOMPARE(back.size(), 1);
        // Parsing takes off the quotes but not the apostrophe, so -2 comes back as '-2. The test
        // for empty has to come first, because value[0] needs a character to read.
        const bool guarded = !value.isEmpty() && QString("=+-@").contains(value[0]);
        QCOMPARE(back[0], QStringList({guarded ? "'" + value : value, "x"}));
    }

    void csvRoundTripsTheLog()
    {
        // Each text after cat needs something from the writer: quotes for a comma, a quote or a
        // line break, an apostrophe for a leading = or -.
        const QStringList texts = {"cat", "a,b", "say \"hi\"", "=HYPERLINK(1)", "-x", "line\nbreak"};
        const QDateTime start = QDateTime::currentDateTime().addDays(-2);
        int n = 0;
        for (const QString& text : texts) {
            const int id = AddWord(text, "custom2");
            // The counter n runs on across the words: 6 words with 3 answers each make 18, spaced
            // 61 seconds apart. The first answer for each word is wrong (n = 0, 3, 6 and so on),
            // and n / 4 puts four answers in a game, so games 100 to 104 reach across words.
            QVERIFY(id > 0);
            for (int i = 0; i < 3; ++i, ++n)
                Log(id, start.addSecs(n * 61), n % 3 != 0, 500 + n, 100 + n / 4);
        }
        ProgressReport* flow = Flow();
        const QString path = m_out.filePath("history.pdf");
        flow->WriteTo(path);
        Finish(flow);
        QVERIFY(flow->Result().ok);
        QFile file(ReportWriter::CsvPathFor(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = CsvText::Parse(QString::fromUtf8(file.readAll()));
        QCOMPARE(rows.size(), n + 1);
        QCOMPARE(rows[0], AnswerHistoryCsv::Header());

        // The expected values come from a query of the test's own, ordered by id as the file's
        // rows must be.
        QSqlQuery log(App().GetDB());
        log.prepare("SELECT a.answeredAt, a.localDay, q.question, a.gameId, a.isRight, a.firstTap, a.responseMs "
                    "FROM AnswerLog a JOIN Questions q ON q.pk_ID = a.wordId WHERE a.profileId = :p ORDER BY a.pk_ID");
        log.bindValue(":p", Profile());
        QVERIFY(log.exec());
        int row = 1;
        for (; log.next(); ++row) {
            QVERIFY(row < rows.size());
            const QStringList& r = rows[row];
            QCOMPARE(r.size(), 8);
            // The file holds whole seconds, so the logged time is cut the same way before
            // comparing: 1234567 ms becomes 1234000.
            QCOMPARE(QDateTime::fromString(r[0], "yyyy-MM-dd HH:mm:ss"),
                     QDateTime::fromMSecsSinceEpoch(log.value(0).toLongLong() / 1000 * 1000));
            QCOMPARE(QDate::fromString(r[1], Qt::ISODate), QDate(1970, 1, 1).addDays(log.value(1).toInt()));
            const QString word = log.value(2).toString();
            QCOMPARE(r[2], QString("=+-@").contains(word[0]) ? "'" + word : word);
            // The column holds the level's name from the catalogue, not the key custom2.
            QCOMPARE(r[3], App().Data().levels->GetLevelByKey("custom2")->GetResultsLogTableLevelName());
            QCOMPARE(r[4], log.value(3).toString());
            QCOMPARE(r[5], log.value(4).toBool() ? QString("yes") : QString("no"));
            QCOMPARE(r[6], log.value(5).toBool() ? QString("yes") : QString("no"));
            QCOMPARE(r[7], log.value(6).toString());
        }
        // Row 0 is the header and counting began at 1, so equality here means the log and the file
        // ended together: 19 rows for 18 answers.
        QCOMPARE(row, rows.size());
    }

    // However the history is cut into slices, its bytes are the rows that
    // ExpectedCells makes one by one, in the log's order.
    void historyIsTheSameHoweverItIsSliced_data()
    {
        QTest::addColumn<int>("slices");
        QTest::newRow("one, written as it is read") << 1;
        QTest::newRow("three") << 3;
        QTest::newRow("more slices than rows") << 500;
    }
    void historyIsTheSameHoweverItIsSliced()
    {
        QFETCH(int, slices);
        // This text needs quoting for its quotes and comma, but its = is not at the front, so it
        // gets no apostrophe.
        const int quoted = AddWord(QStringLiteral("say \"hi\", =x"), "custom3");
        QVERIFY(quoted > 0);
        const QList<std::pair<int, QString>> grade = GradeWords(3);
        // Seven hours apart over most of a year: every hour of the day, and
        // any clock change there is.
        const QDateTime start = QDateTime::currentDateTime().addDays(-300);
        // 900 steps of 7 hours are about 262 days, so the last answer still lies in the past. As 7
        // and 24 share no factor, the steps come round to each hour of the day. Every fourth
        // answer is for the quoted word, and five answers make a game.
        for (int i = 0; i < 900; ++i)
            Log(i % 4 == 0 ? quoted : grade[i % 3].first, start.addSecs(qint64(i) * 7 * 3600 + 17), i % 3 != 0,
                300 + i, i / 5);
        // Level keys and the names to print for them; the expected rows fall back to the key
        // itself where a name is missing.
        const QHash<QString, QString> names{{"custom3", "List 3"}, {"3", "Grade 1"}};

        const ReportQueries queries(App().GetDB());
        const QHash<int, ReportQueries::WordName> words = queries.WordNames();
        QString expected = CsvText::Row(AnswerHistoryCsv::Header());
        int rows = 0;
        QVERIFY(queries.ForEachAnswer(Profile(), [&](const ReportQueries::Answer& a) {
            const ReportQueries::WordName word = words.value(a.wordId);
            expected += CsvText::Row(ExpectedCells(a, word.text, names.value(word.levelKey, word.levelKey)));
            ++rows;
            return true;
        }));
        // Makes sure the expected text covers the whole log; otherwise a walk that stopped early
        // would shorten what the file is compared with.
        QCOMPARE(rows, App().Data().Answers().Count(Profile()));

        QThreadPool pool;
        QBuffer out;
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Takes the database's name and not the open connection, since a Qt SQL connection may be
        // used only on the thread that made it.
        QVERIFY(AnswerHistoryCsv::WriteFrom(App().GetDB().databaseName(), Profile(), names, out, &pool, slices));
        QCOMPARE(QString::fromUtf8(out.data()), expected);
    }

    void aFailedWriteLeavesNoFileAndSaysSo_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("inTheWay");  // a folder where a file should go
        QTest::newRow("no such folder") << "missing/folder" << "";
        QTest::newRow("a folder by the report's name") << "taken1" << "report.pdf";
        QTest::newRow("a folder by the answers' name") << "taken2" << "report answers.csv";
    }
    void aFailedWriteLeavesNoFileAndSaysSo()
    {
        QFETCH(QString, folder);
        QFETCH(QString, inTheWay);
        const QDir dir(m_out.filePath(folder));
        // mkpath makes a folder carrying the very name the file needs, so that file cannot be put
        // there. The first row makes nothing, and its target folder does not exist.
        if (!inTheWay.isEmpty())
            QVERIFY(QDir().mkpath(dir.filePath(inTheWay)));
        Log(GradeWords(1).front().first, QDateTime::currentDateTime(), true, 800, 1);
        ProgressReport* flow = Flow();
        const QString path = dir.filePath("report.pdf");
        flow->WriteTo(path);
        Finish(flow);
        QVERIFY(!flow->Result().ok);
        QVERIFY(flow->Message());
        QCOMPARE(flow->Message()->MainText(), ReportWriter::WRITE_FAILED_TEXT);
        // Asks for a file and not for mere existence, because in the second row a folder of that
        // name is still there.
        QVERIFY(!QFileInfo(path).isFile());
        // The two files stand or fall together: in the last row the PDF's own name is free, and
        // still no PDF may be left once the answers cannot be written.
        QVERIFY(!QFileInfo(ReportWriter::CsvPathFor(path)).isFile());
        // No temporary file is left behind either.
        if (dir.exists())
            QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden).size(), 0);
        flow->Message()->Button("ok")->Activate();
        QVERIFY(m_opened.isEmpty());
    }

    void opensTheReportOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("yes") << "YES" << true;
        QTest::newRow("no") << "NO" << false;
    }
    void opensTheReportOnlyWhenAsked()
    {
        QFETCH(QString, answer);
        QFETCH(bool, opened);
        ProgressReport* flow = Flow();
        // The answer is part of the name, so the second row cannot find the first row's file and
        // take it for its own.
        const QString path = m_out.filePath("open-" + answer + ".pdf");
        flow->WriteTo(path);
        Finish(flow);
        QVERIFY(flow->Message());
        QVERIFY(flow->Message()->MainText().endsWith(ProgressReport::OPEN_QUESTION));
        // Finishing the report must not open it; only the answer given next may do so.
        QVERIFY(m_opened.isEmpty());
        flow->Message()->Button(answer)->Activate();
        QCOMPARE(m_opened, opened ? QStringList{path} : QStringList{});
        // Saying no leaves the saved report where it is.
        QVERIFY(QFile::exists(path));
    }
};

PELLORIN_TEST_MAIN(TestProgressReport)
#include "tst_progressreport.moc"
