/*
 * Tests the results log screen in the running app: what it lists, how it draws times and scores,
 * how it sorts, and how it follows deletions. A typical test stores results through the database
 * queries, opens the screen by navigation, then compares the grid's rows with expected strings or
 * asks a column's renderer what it would draw. The fixture is shared state, set up and torn down
 * around each data row, so results must be stored after setup and before the screen opens. The
 * grid is asked for afresh after a change, because a change in the store replaces it.
 */
#include "support/WordRows.h"
#include "support/TestMain.h"
#include "RecordsFixture.h"
#include "data/QuizQueries.h"
#include "platform/ArtClip.h"
#include "platform/TextNode.h"
#include "records/ResultsLogScreen.h"

namespace {
// The field order matters because the test tables fill it by position: {T0, "K", 9, 4} is nine
// right and four wrong. SaveQuizResult takes the topic last, so Store reorders the fields.
struct StoredResult
{
    QDateTime time;
    QString topic;
    int right;
    int wrong;
};
using Results = QList<StoredResult>;
const QDateTime T0(QDate(2026, 3, 14), QTime(9, 5, 3));
const QString FILLER_ROW = QStringLiteral("-1|-1|-1");

// A log with anything in it fills ten rows: three results get seven fillers after them, while a
// list of ten comes back unchanged.
QStringList WithFillers(QStringList rows)
{
    // Nothing to list: no rows at all, the screen's note instead.
    while (!rows.isEmpty() && rows.size() < 10)
        rows << FILLER_ROW;
    return rows;
}
// Builds a row in the form the fixture reads back: epoch milliseconds, level, then the bare
// accuracy. The percent sign belongs only to the drawn text, so it is not expected here.
QString Row(const QDateTime& time, const QString& level, int accuracy)
{
    return QStringLiteral("%1|%2|%3").arg(time.toMSecsSinceEpoch()).arg(level).arg(accuracy);
}
}  // namespace
// QTest can carry the list as a data column through this declaration. The macro has to stand at
// global scope, hence after the namespace closes.
Q_DECLARE_METATYPE(Results)

class TestResultsLog : public QObject
{
    Q_OBJECT
    RecordsFixture f;

    // A failed QVERIFY in a helper marks the test as failed but returns only from the helper, so
    // the calling test goes on to its next statement.
    void Store(const Results& results)
    {
        const QuizQueries queries(f.app->GetDB());
        for (const StoredResult& r : results)
            QVERIFY(queries.SaveQuizResult(Fixtures::PLAYER_1, r.time, r.right, r.wrong, r.topic));
    }
    // Gives null when the current screen is of another type, so callers verify the result before
    // they use the screen or its grid. Pending events are run first, so that work queued by the
    // navigation is done.
    ResultsLogScreen* Open()
    {
        f.app->Navigation().OnOpeningScreen_ShowResultsLog();
        QCoreApplication::processEvents();
        return qobject_cast<ResultsLogScreen*>(f.app->CurrentScreen());
    }
    // Looks the grid up on each call, so a renderer obtained after a rebuild belongs to the new
    // grid.
    GridCellDelegate* Renderer(int column) const
    {
        return qobject_cast<GridCellDelegate*>(f.Grid()->View()->itemDelegateForColumn(column));
    }
    // Accuracies: K 9, custom 100, Grade 2 10, PK 100 (ties keep the shown order).
    void StoreSortingResults()
    {
        Store({{T0, "K", 9, 91}, {T0.addDays(1), "custom words", 1, 0}, {T0.addDays(2), "Grade 2", 1, 9},
               {T0.addDays(3), "PK", 3, 0}});
    }
    // What the cell shows, as the renderer draws it.
    QString Shown(int row, int column) const { return Renderer(column)->Look(f.Grid()->ShownIndex(row, column)).text; }

private slots:
    // QTest calls init and cleanup around each data row, not just each test function. The exact
    // lists and the count of stored rows below depend on starting without earlier results.
    void init() { f.SetUp(); }
    void cleanup() { f.TearDown(); }

    void listsTheNewestGames_data()
    {
        QTest::addColumn<Results>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("bands");
        QTest::newRow("empty: no rows, a note instead") << Results{} << QStringList{} << QStringList{};
        // Stored oldest first but expected newest first, so the bands also read from the last game
        // back. 2 of 3 is 66.7 % and becomes 67; a game with no answers (0 and 0) gives 0 rather
        // than a division by zero.
        QTest::newRow("accuracy rounded up as the game showed it, and its band")
            << Results{{T0, "Grade 1", 7, 3}, {T0.addSecs(1), "PK", 9, 1}, {T0.addSecs(2), "K", 1, 3},
                       {T0.addSecs(3), "Grade 2", 0, 0}, {T0.addSecs(4), "All Levels", 2, 1},
                       {T0.addSecs(5), "Grade 3", 1, 1}, {T0.addSecs(6), "My words", 10, 0}}
            << WithFillers({Row(T0.addSecs(6), "My words", 100), Row(T0.addSecs(5), "Grade 3", 50),
                            Row(T0.addSecs(4), "All Levels", 67), Row(T0.addSecs(3), "Grade 2", 0),
                            Row(T0.addSecs(2), "K", 25), Row(T0.addSecs(1), "PK", 90), Row(T0, "Grade 1", 70)})
            << QStringList{"color5", "color3", "color3", "color1", "color1", "color5", "color4"};
        // 9 of 13 is 69.2 %: shown as 70, so the band of 70 (rounded down it would be 69 and color3).
        QTest::newRow("the band follows the figure shown")
            << Results{{T0, "K", 9, 4}, {T0.addSecs(1), "PK", 7, 2}, {T0.addSecs(2), "Grade 1", 5, 2}}
            << WithFillers({Row(T0.addSecs(2), "Grade 1", 72), Row(T0.addSecs(1), "PK", 78), Row(T0, "K", 70)})
            << QStringList{"color4", "color4", "color4"};
        Results twelve;
        QStringList tenNewest;
        // Stored out of time order: the log orders by time, not by arrival.
        for (int i : {3, 11, 0, 7, 1, 9, 5, 10, 2, 8, 4, 6})
            twelve << StoredResult{T0.addDays(i), QStringLiteral("Grade %1").arg(i % 3 + 1), i, 11 - i};
        // Game i has i right out of 11, and adding 10 before the integer division rounds up: i = 2
        // gives 210 / 11 = 19 for 18.2 %, and i = 11 gives exactly 100. Games 0 and 1 are the
        // oldest and drop out.
        for (int i = 11; i >= 2; --i)
            tenNewest << Row(T0.addDays(i), QStringLiteral("Grade %1").arg(i % 3 + 1), (100 * i + 10) / 11);
        QTest::newRow("twelve: the ten newest, newest first") << twelve << tenNewest << QStringList{};
    }
    void listsTheNewestGames()
    {
        QFETCH(Results, stored);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, bands);
        Store(stored);
        ResultsLogScreen* screen = Open();
        QVERIFY(screen);
        QCOMPARE(f.Rows(), shown);
        // The note says what will show here, only while nothing does.
        QCOMPARE(screen->EmptyNote() != nullptr, stored.isEmpty());
        if (screen->EmptyNote()) {
            QCOMPARE(screen->EmptyNote()->GetText(), QStringLiteral("No results yet.\nPlay a game!"));
            QVERIFY(screen->EmptyNote()->isVisible());
        }
        for (int r = 0; r < f.Grid()->RowCount(); ++r) {
            // Where the data row names no band, as for the twelve games, the grid's own row data
            // stands in. The skin is then still checked against the row data, though not against a
            // fixed band.
            const QString band = r < bands.size() ? bands[r] : f.Grid()->RowData(r).toString();
            if (r < bands.size())
                QCOMPARE(f.Grid()->RowData(r).toString(), band);
            // Background and row data are compared separately: the row data holds the band's name,
            // and the renderer has to turn that name into the matching skin.
            const QString art = Renderer(0)->Look(f.Grid()->ShownIndex(r, 0)).backgroundArt;
            QCOMPARE(art, f.Grid()->IsFiller(r) ? QStringLiteral("CellRenderer_skin_color0")
                                                : QStringLiteral("CellRenderer_skin_") + band);
            // Fillers hold -1 as their values but are drawn as dots in all three columns, so the
            // stored value and the drawn text are checked by different routes.
            if (f.Grid()->IsFiller(r))
                for (int c = 0; c < 3; ++c)
                    QCOMPARE(Shown(r, c), QStringLiteral("..."));
            else
                QCOMPARE(Shown(r, ResultsLogScreen::SCORE), f.Grid()->Value(r, 2).toString() + "%");
        }
        QCOMPARE(f.app->Data().Quiz().OneRowFound(Fixtures::PLAYER_1), !stored.isEmpty());
    }

    void timeOnTwoLines_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("morning") << QDateTime(QDate(2026, 3, 4), QTime(9, 5, 3)) << "March 04, 2026 \n (9:05:03 AM)";
        QTest::newRow("afternoon") << QDateTime(QDate(2026, 12, 24), QTime(15, 30, 59))
                                   << "December 24, 2026 \n (3:30:59 PM)";
        // The hour has no leading zero and runs from 12 through 1 to 11, so hour 0 is drawn as 12
        // AM and hour 12 as 12 PM, while day, minutes and seconds keep two digits.
        QTest::newRow("midnight is 12 AM") << QDateTime(QDate(2027, 1, 1), QTime(0, 0, 7))
                                           << "January 01, 2027 \n (12:00:07 AM)";
        QTest::newRow("noon is 12 PM") << QDateTime(QDate(2026, 7, 9), QTime(12, 41, 0)) << "July 09, 2026 \n (12:41:00 PM)";
    }
    void timeOnTwoLines()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, text);
        Store({{time, "K", 3, 1}});
        QVERIFY(Open());
        QCOMPARE(Shown(0, ResultsLogScreen::TIME), text);
        // Drawn as two lines, each whole, at 11 px or more on the smallest screen.
        const GridCellDelegate::CellLook look = Renderer(0)->Look(f.Grid()->ShownIndex(0, 0));
        const QRectF cell = f.Grid()->CellRect(0, 0);
        // The padding is taken off both sides of the width, but the full cell height is available
        // to the text.
        const QSizeF room(cell.width() - 2 * look.padding, cell.height());
        const GridCellDelegate::CellText set = GridCellDelegate::LayOutText(look, room);
        // The text has a space on either side of its line break. The layout is expected to drop
        // them, giving "March 04, 2026" and "(9:05:03 AM)" for the first case.
        QCOMPARE(set.lines, text.split('\n').replaceInStrings(QRegularExpression("^ +| +$"), ""));
        QVERIFY(set.font.pixelSize() >= 11);
        const QFontMetricsF metrics(set.font);
        for (const QString& line : set.lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= room.width(), qPrintable(line));
        QVERIFY(metrics.height() * 2 <= cell.height());
    }

    void followsResultsStoredOrDeletedElsewhere()
    {
        Store({{T0, "PK", 7, 3}});
        QVERIFY(Open());
        // Kept only to compare addresses. It must not be dereferenced after the deletion, which
        // replaces the grid.
        const DataGrid* shown = f.Grid();
        // The deletion goes through the data layer and the test runs no events afterwards, so the
        // screen has to be rebuilt before this call returns.
        QVERIFY(f.app->Data().Quiz().DeleteQuizResults(Fixtures::PLAYER_1));
        QVERIFY(f.Grid() != shown);  // rebuilt by the store's change, not by the caller
        QCOMPARE(f.Rows(), WithFillers({}));
    }
    void deletingAfterTheQuestion_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("YES deletes the log") << "YES";
        QTest::newRow("NO keeps it") << "NO";
    }
    void deletingAfterTheQuestion()
    {
        QFETCH(QString, answer);
        Store({{T0, "PK", 7, 3}, {T0.addSecs(60), "K", 2, 2}, {T0.addSecs(120), "Grade 1", 5, 0}});
        ResultsLogScreen* screen = Open();
        QVERIFY(screen);
        const QStringList before = f.Rows();

        AlertBox* box = f.AskWith("resetResultsStats");
        QVERIFY(box);
        QCOMPARE(box->Type(), AlertBox::YESNO);
        QCOMPARE(box->MainText(), QStringLiteral("Are you sure you want to delete quiz results?"));
        f.Answer(box, answer);

        QVERIFY(!f.OpenBox());
        QVERIFY(!f.app->Dialogs().DialogShade()->isVisible());
        QCOMPARE(f.app->CurrentScreen(), screen);
        // Asks the database itself, without a player filter, so a screen that merely emptied its
        // grid would not pass for YES.
        const int stored = f.CountRows("SELECT COUNT(*) FROM QuizResults");
        if (answer == "YES") {
            QCOMPARE(stored, 0);
            QCOMPARE(f.Rows(), WithFillers({}));
            QVERIFY(!f.app->Data().Quiz().OneRowFound(Fixtures::PLAYER_1));
        } else {
            QCOMPARE(stored, 3);
            QCOMPARE(f.Rows(), before);
        }
    }

    void headerTapsSort_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("taps");
        QTest::addColumn<QStringList>("levels");
        QTest::newRow("no tap: newest first") << 0 << 0 << QStringList{"PK", "Grade 2", "custom words", "K"};
        QTest::newRow("Time: oldest first") << int(ResultsLogScreen::TIME) << 1
                                            << QStringList{"K", "custom words", "Grade 2", "PK"};
        QTest::newRow("Time: second tap newest first") << int(ResultsLogScreen::TIME) << 2
                                                       << QStringList{"PK", "Grade 2", "custom words", "K"};
        // A plain character comparison would put capitals first and "custom words" last.
        QTest::newRow("Level: A to Z, any case") << int(ResultsLogScreen::LEVEL) << 1
                                                 << QStringList{"custom words", "Grade 2", "K", "PK"};
        // Compared as text, 10 and 100 would come before 9. PK and custom words tie at 100 and
        // keep the order they were shown in, newest first.
        QTest::newRow("Score: as numbers, 9 before 10 before 100")
            << int(ResultsLogScreen::SCORE) << 1 << QStringList{"K", "Grade 2", "PK", "custom words"};
        // The tie is not reversed with the direction: PK still stands before custom words, so this
        // is more than the previous list read backwards.
        QTest::newRow("Score: second tap best first") << int(ResultsLogScreen::SCORE) << 2
                                                      << QStringList{"PK", "custom words", "Grade 2", "K"};
    }
    void headerTapsSort()
    {
        QFETCH(int, column);
        QFETCH(int, taps);
        QFETCH(QStringList, levels);
        StoreSortingResults();
        QVERIFY(Open());
        for (int i = 0; i < taps; ++i)
            f.TapHeader(column);
        QStringList shown;
        // Walks the rows as shown after sorting. Four results are stored, so a filler at index 3
        // or above it in the grid would mean that fillers were sorted in among them.
        for (int r = 0; r < f.Grid()->RowCount(); ++r) {
            if (f.Grid()->IsFiller(r))
                QVERIFY(r >= 4);  // fillers stay below the results
            else
                shown << f.Grid()->Value(r, ResultsLogScreen::LEVEL).toString();
        }
        QCOMPARE(shown, levels);
    }

    // The thin header row takes a finger's press from a band above it.
    void headerBandTaps_data() { RecordsFixture::HeaderBandRows(ResultsLogScreen::TIME, ResultsLogScreen::LEVEL); }
    void headerBandTaps()
    {
        StoreSortingResults();
        QVERIFY(Open());
        f.HeaderBandTap(Qt::AscendingOrder);
    }
    void headerBandAtEverySize_data() { RecordsFixture::SizeRows(); }
    void headerBandAtEverySize()
    {
        QFETCH(QSize, size);
        // init has already built the app at the default size, so it is taken down before being
        // built again at this one. Results are stored after that because they go through the new
        // app's database; cleanup then handles the second setup.
        f.TearDown();
        f.SetUp(size);
        StoreSortingResults();
        QVERIFY(Open());
        f.HeaderBandAtSize(ResultsLogScreen::SCORE);
    }

    void legibleOnTheSmallestScreen()
    {
        // Chosen for width: the longest month name with two-digit days and hours, a long topic,
        // and a score of 100 %.
        Store({{QDateTime(QDate(2026, 9, 30), QTime(23, 59, 58)), "Grade 3", 3, 1},
               {QDateTime(QDate(2026, 9, 29), QTime(11, 11, 11)), "Animals and their homes", 1, 1},
               {QDateTime(QDate(2026, 9, 28), QTime(1, 1, 1)), "All Levels", 10, 0}});
        QVERIFY(Open());
        DataGrid* grid = f.Grid();
        // Fillers are measured too, since their dots pass through the same layout as real text.
        for (int c = 0; c < grid->ColumnCount(); ++c)
            for (int r = 0; r < grid->RowCount(); ++r) {
                const GridCellDelegate::CellLook look = Renderer(c)->Look(grid->ShownIndex(r, c));
                const QRectF cell = grid->CellRect(r, c);
                const QSizeF room(cell.width() - 2 * look.padding, cell.height());
                const GridCellDelegate::CellText set = GridCellDelegate::LayOutText(look, room);
                QVERIFY2(set.font.pixelSize() >= 11, qPrintable(look.text));
                const QFontMetricsF metrics(set.font);
                for (const QString& line : set.lines)
                    QVERIFY2(metrics.horizontalAdvance(line) <= room.width(), qPrintable(line));
                // Allows half a pixel of excess in the summed line heights, which are fractional.
                QVERIFY2(metrics.height() * set.lines.size() <= cell.height() + 0.5, qPrintable(look.text));
            }
    }
};

// The test class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
PELLORIN_TEST_MAIN(TestResultsLog)
#include "tst_resultslog.moc"
