/*
 * Tests the problem words screen in the running app: which words it lists and in what order, how
 * header taps sort them, how clearing the counts works, and how the grid is drawn. The expected
 * scores equal right answers minus twice the wrong ones, and only words below zero are listed,
 * worst first. Tests add words through the fixture, open the screen by navigation, and read the
 * grid back as strings, values, renderer output or pixels. Setup has to come before adding words,
 * and a grid pointer taken before a reset is out of date after it.
 */
#include "support/WordRows.h"
#include "support/TestMain.h"
#include "RecordsFixture.h"
#include "data/QuizQueries.h"
#include "platform/TextNode.h"
#include "records/StatsScreen_Pellorin.h"
#include "platform/ArtClip.h"
#include "ui/Layout.h"
#include <QItemSelectionModel>

namespace {
// Filled by position in the tables: {"see", "3", 1, 2} is one right and two wrong, a score of 1 -
// 4 = -3.
struct StoredWord
{
    QString word;
    QString topic;
    int right;
    int wrong;
};
using Words = QList<StoredWord>;
// Four columns: word, score, right and wrong. Fillers read back as dots here, whereas the results
// log's read back as -1.
const QString FILLER_ROW = QStringLiteral("...|...|...|...");

QStringList WithFillers(QStringList rows)
{
    // Nothing to list: no rows at all, the screen's note instead.
    while (!rows.isEmpty() && rows.size() < 10)
        rows << FILLER_ROW;
    return rows;
}
}  // namespace
// Needed for the word list to travel in a QTest data column, and placed outside the unnamed
// namespace as the macro requires.
Q_DECLARE_METATYPE(Words)

class TestStatsScreen : public QObject
{
    Q_OBJECT
    RecordsFixture f;

    void Store(const Words& words)
    {
        for (const StoredWord& w : words)
            f.AddWord(w.word, w.topic, w.right, w.wrong);
    }
    // The cast gives null if navigation ended on another screen, so tests that use the result
    // check it first.
    StatsScreen_Pellorin* Open()
    {
        f.app->Navigation().OnOpeningScreen_ShowStats();
        QCoreApplication::processEvents();
        return qobject_cast<StatsScreen_Pellorin*>(f.app->CurrentScreen());
    }
    // The values tell number order from text order (9 and 10 right, 7 and 12 wrong), and the
    // capital in Zebra tells a sort that ignores case from one that does not.
    static Words SortingWords()
    {
        // Query order (worst first): moon -22, Zebra -5, kite -4, apple -2.
        return {{"apple", "custom1", 10, 6}, {"Zebra", "1", 9, 7}, {"moon", "2", 2, 12}, {"kite", "3", 0, 2}};
    }

private slots:
    void init() { f.SetUp(); }
    void cleanup() { f.TearDown(); }

    void listsTheWorstWords_data()
    {
        QTest::addColumn<Words>("stored");
        QTest::addColumn<QStringList>("shown");
        // Words are stored here, yet none qualifies: cat scores 2 and dog, never answered, scores
        // 0. That is why the test below judges emptiness by the expected rows, not by the stored
        // words.
        QTest::newRow("no problem word: no rows, a note instead")
            << Words{{"cat", "custom1", 2, 0}, {"dog", "1", 0, 0}} << WithFillers({});
        QTest::newRow("three, worst first, then seven fillers")
            << Words{{"the", "1", 0, 2}, {"and", "2", 1, 1}, {"see", "3", 1, 2}, {"big", "1", 5, 0}}
            << WithFillers({"the|-4|0|2", "see|-3|1|2", "and|-1|1|1"});
        // go scores 2 - 2 = 0 and stays out; up scores 1 - 2 = -1 and is listed.
        QTest::newRow("score 0 is not a problem, -1 is")
            << Words{{"go", "1", 2, 1}, {"up", "1", 1, 1}} << WithFillers({"up|-1|1|1"});
        // Counts are kept per level and not added up: the rows score 1 - 6 = -5 and 0 - 2 = -2,
        // where a merged row would show -7.
        QTest::newRow("the same word under two levels, twice")
            << Words{{"look", "1", 0, 1}, {"look", "custom2", 1, 3}} << WithFillers({"look|-5|1|3", "look|-2|0|1"});
        Words twelve;
        QStringList tenWorst;
        for (int i = 1; i <= 12; ++i)
            twelve << StoredWord{QStringLiteral("w%1").arg(i), i % 2 ? "custom3" : "4", 0, i};
        // Both %1 places take the same number, since the wrong count equals the word's number: 12
        // gives "w12|-24|0|12". w1 and w2, at -2 and -4, are the mildest and fall outside the ten.
        for (int i = 12; i >= 3; --i)
            tenWorst << QStringLiteral("w%1|%2|0|%1").arg(i).arg(-2 * i);
        QTest::newRow("twelve: the ten worst") << twelve << tenWorst;
    }
    void listsTheWorstWords()
    {
        QFETCH(Words, stored);
        QFETCH(QStringList, shown);
        Store(stored);
        StatsScreen_Pellorin* screen = Open();
        QVERIFY(screen);
        QCOMPARE(f.Rows(), shown);
        // What the home screen asks before it offers "View Problem Words".
        QCOMPARE(f.app->Data().Quiz().AnyProblemWords(Fixtures::PLAYER_1), !shown.isEmpty());
        // The note says what will show here, only while nothing does.
        QCOMPARE(screen->EmptyNote() != nullptr, shown.isEmpty());
        if (screen->EmptyNote())
            QCOMPARE(screen->EmptyNote()->GetText(), StatsScreen_Pellorin::EMPTY_TEXT);
    }

    void followsACountResetMadeElsewhere()
    {
        Store({{"the", "1", 0, 2}});
        QVERIFY(Open());
        // Makes sure that a word was listed before the reset; otherwise the empty list expected
        // afterwards would prove nothing.
        QVERIFY(f.Rows() != WithFillers({}));
        QVERIFY(f.app->Data().Quiz().DeleteWordStats(Fixtures::PLAYER_1));
        QCOMPARE(f.Rows(), WithFillers({}));  // rebuilt by the store's change, not by the caller
        // Fetched after the reset, so the note is read from whatever screen is current now.
        auto* screen = qobject_cast<StatsScreen_Pellorin*>(f.app->CurrentScreen());
        QVERIFY(screen && screen->EmptyNote());
        QCOMPARE(screen->EmptyNote()->GetText(), StatsScreen_Pellorin::EMPTY_TEXT);
    }
    void clearingAfterTheQuestion_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("YES clears every level") << "YES";
        QTest::newRow("NO changes nothing") << "NO";
    }
    void clearingAfterTheQuestion()
    {
        QFETCH(QString, answer);
        // Four words under four levels, of which the grid lists three: fine scores 4 and is no
        // problem word. Clearing must reach it all the same.
        Store({{"the", "1", 0, 2}, {"tree", "custom1", 3, 4}, {"the", "custom4", 1, 1}, {"fine", "5", 4, 0}});
        StatsScreen_Pellorin* screen = Open();
        QVERIFY(screen);
        const QStringList before = f.Rows();
        // Held for an address comparison only, as YES replaces the grid.
        const DataGrid* oldGrid = f.Grid();

        AlertBox* box = f.AskWith("resetWordsStats");
        QVERIFY(box);
        QCOMPARE(box->Type(), AlertBox::YESNO);
        QCOMPARE(box->MainText(), QStringLiteral("Are you sure you want to delete word statistics?"));
        // The shade is checked both while the question is open and after the answer, so one that
        // never appeared would be noticed too.
        QVERIFY(f.app->Dialogs().DialogShade()->isVisible());
        f.Answer(box, answer);

        QVERIFY(!f.OpenBox());
        QVERIFY(!f.app->Dialogs().DialogShade()->isVisible());
        QCOMPARE(f.app->CurrentScreen(), screen);
        // Counts records with any answer on them, so a reset passes whether it sets counts to zero
        // or removes the records. NO must leave all four, including the word that the grid does
        // not list.
        const int counted = f.CountRows("SELECT COUNT(*) FROM WordStats WHERE nRightAnswers <> 0 OR nWrongAnswers <> 0");
        if (answer == "YES") {
            QCOMPARE(counted, 0);
            QVERIFY(f.Grid() != oldGrid);  // rebuilt
            QCOMPARE(f.Rows(), WithFillers({}));
            QVERIFY(!f.app->Data().Quiz().AnyProblemWords(Fixtures::PLAYER_1));
        } else {
            QCOMPARE(counted, 4);
            QCOMPARE(f.Rows(), before);
        }
    }

    void headerTapsSort_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("taps");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("no tap: worst first") << 0 << 0 << QStringList{"moon", "Zebra", "kite", "apple"};
        // The first tap does not go the same way in all columns: Word and Score start descending,
        // Right and Wrong ascending. A sort that minded case would put Zebra last here.
        QTest::newRow("Word: first tap Z to A, any case") << int(StatsScreen_Pellorin::WORD) << 1
                                                          << QStringList{"Zebra", "moon", "kite", "apple"};
        QTest::newRow("Word: second tap A to Z") << int(StatsScreen_Pellorin::WORD) << 2
                                                 << QStringList{"apple", "kite", "moon", "Zebra"};
        // The scores are -2, -4, -5 and -22. As text, -22 would land between -2 and -4 instead of
        // at the end.
        QTest::newRow("Score: first tap highest first, as numbers")
            << int(StatsScreen_Pellorin::SCORE) << 1 << QStringList{"apple", "kite", "Zebra", "moon"};
        QTest::newRow("Score: second tap lowest first")
            << int(StatsScreen_Pellorin::SCORE) << 2 << QStringList{"moon", "Zebra", "kite", "apple"};
        // Right counts are 0, 2, 9 and 10; as text, 10 would come straight after 0.
        QTest::newRow("Right: as numbers, 9 before 10") << int(StatsScreen_Pellorin::RIGHT) << 1
                                                        << QStringList{"kite", "moon", "Zebra", "apple"};
        QTest::newRow("Right: second tap") << int(StatsScreen_Pellorin::RIGHT) << 2
                                           << QStringList{"apple", "Zebra", "moon", "kite"};
        QTest::newRow("Wrong: as numbers, 7 before 12") << int(StatsScreen_Pellorin::WRONG) << 1
                                                        << QStringList{"kite", "apple", "Zebra", "moon"};
    }
    void headerTapsSort()
    {
        QFETCH(int, column);
        QFETCH(int, taps);
        QFETCH(QStringList, order);
        Store(SortingWords());
        QVERIFY(Open());
        for (int i = 0; i < taps; ++i)
            f.TapHeader(column);
        // Taken after the taps, so the rows are read from the grid that is current once sorting is
        // done.
        DataGrid* grid = f.Grid();
        QStringList words;
        for (int r = 0; r < grid->RowCount(); ++r)
            if (!grid->IsFiller(r))
                words << grid->Value(r, StatsScreen_Pellorin::WORD).toString();
            else
                QCOMPARE(r >= 4, true);  // fillers stay below the words
        QCOMPARE(words, order);
        // Four words and six fillers: sorting must neither drop nor add rows.
        QCOMPARE(grid->RowCount(), 10);
    }

    // The thin header row takes a finger's press from a band above it.
    void headerBandTaps_data() { RecordsFixture::HeaderBandRows(StatsScreen_Pellorin::SCORE, StatsScreen_Pellorin::RIGHT); }
    void headerBandTaps()
    {
        Store(SortingWords());
        QVERIFY(Open());
        // Descending agrees with the first Score tap in headerTapsSort_data, which puts the
        // highest score on top.
        f.HeaderBandTap(Qt::DescendingOrder);
    }
    void headerBandAtEverySize_data() { RecordsFixture::SizeRows(); }
    void headerBandAtEverySize()
    {
        QFETCH(QSize, size);
        // Replaces the app that init built at the default size. The words are added afterwards
        // because they go into the new app.
        f.TearDown();
        f.SetUp(size);
        Store(SortingWords());
        QVERIFY(Open());
        f.HeaderBandAtSize(StatsScreen_Pellorin::WORD);
    }

    void rowsAlternateAndNeverHighlight()
    {
        Store(SortingWords());
        QVERIFY(Open());
        DataGrid* grid = f.Grid();
        // Taps a word's cell first, so that the checks below run on a grid that has been touched.
        f.Tap(grid, grid->CellRect(1, 0).center());
        QCoreApplication::processEvents();
        // A view without a selection model cannot have a selection, so null passes and is never
        // dereferenced.
        QVERIFY(!grid->View()->selectionModel() || !grid->View()->selectionModel()->hasSelection());
        auto* renderer = qobject_cast<GridCellDelegate*>(grid->View()->itemDelegateForColumn(0));
        QVERIFY(renderer);
        // Covers all ten rows, so the six fillers have to continue the alternation begun by the
        // four words.
        for (int r = 0; r < 10; ++r)
            QCOMPARE(renderer->Look(grid->ShownIndex(r, 0)).backgroundArt,
                     r % 2 == 0 ? StatsScreen_CellRenderer::UP_SKIN_2 : StatsScreen_CellRenderer::UP_SKIN);
        QCOMPARE(f.Rows().first(), QStringLiteral("moon|-22|2|12"));  // the tap changed nothing
    }

    // In a letterboxed window the scene is drawn scaled down; a row's cells
    // still meet without a lighter line between them.
    void cellsMeetWithoutSeamsInALetterboxedWindow()
    {
        f.TearDown();
        f.SetUp(QSize(1000, 600));
        QVERIFY(Open());
        // Confirms that the window really scales the scene; with an identity transform the seams
        // in question could not arise.
        QVERIFY(!f.window->transform().isIdentity());
        DataGrid* grid = f.Grid();
        const QImage shot = f.window->grab().toImage();
        // Allows a difference of 6 per colour channel, so slight blending from scaling passes but
        // a visibly lighter line does not.
        auto near = [](QColor a, QColor b) {
            return qAbs(a.red() - b.red()) <= 6 && qAbs(a.green() - b.green()) <= 6 && qAbs(a.blue() - b.blue()) <= 6;
        };
        for (int r : {1, 2}) {  // filler rows of both backgrounds
            // Starts at column 1 because the point examined is the boundary with the column to the
            // left, which column 0 lacks.
            for (int c = 1; c < grid->ColumnCount(); ++c) {
                const QRectF cell = grid->CellRect(r, c);
                const QPointF top(cell.left(), cell.top() + 0.2 * cell.height());  // above the text
                // Goes from grid to scene to window coordinates, since the screenshot is indexed
                // in window pixels.
                const QPoint edge = f.window->mapFromScene(grid->mapToScene(top));
                // The reference colour comes from four pixels inside the left cell, clear of the
                // boundary; the pixels on either side of the boundary must match it.
                const QColor inside = shot.pixelColor(edge + QPoint(-4, 0));
                for (int dx : {-1, 0})
                    QVERIFY2(near(shot.pixelColor(edge + QPoint(dx, 0)), inside),
                             qPrintable(QStringLiteral("row %1 column %2: %3 next to %4").arg(r).arg(c)
                                            .arg(shot.pixelColor(edge + QPoint(dx, 0)).name(), inside.name())));
            }
        }
    }

    // On the smallest screen every cell's text is drawn at 11 px or more,
    // whole (no cut), inside its row; the grid stays above the panel.
    void legibleOnTheSmallestScreen()
    {
        // Long words test the width, and counts up to 12 give two-digit scores such as 11 - 24 =
        // -13.
        Store({{"Thanksgiving", "custom1", 0, 12}, {"grandmothers", "custom2", 11, 12}, {"I", "1", 0, 1},
               {"don't", "2", 0, 3}});
        QVERIFY(Open());
        DataGrid* grid = f.Grid();
        QVERIFY(RecordsScreen::HeaderTextSize(f.app->GetLayout(), grid->HeaderHeight()) >= 11);
        for (int c = 0; c < grid->ColumnCount(); ++c) {
            auto* renderer = qobject_cast<GridCellDelegate*>(grid->View()->itemDelegateForColumn(c));
            QVERIFY(renderer);
            for (int r = 0; r < grid->RowCount(); ++r) {
                const GridCellDelegate::CellLook look = renderer->Look(grid->ShownIndex(r, c));
                const QRectF cell = grid->CellRect(r, c);
                // Width loses the padding on both sides, height loses nothing; the same room is
                // then used to lay out the text and to judge whether it fits.
                const QSizeF room(cell.width() - 2 * look.padding, cell.height());
                const GridCellDelegate::CellText set = GridCellDelegate::LayOutText(look, room);
                QVERIFY2(set.font.pixelSize() >= 11, qPrintable(look.text));
                const QFontMetricsF metrics(set.font);
                for (const QString& line : set.lines)
                    QVERIFY2(metrics.horizontalAdvance(line) <= room.width(), qPrintable(line));
                QVERIFY(metrics.height() * set.lines.size() <= cell.height());
            }
        }
        // The grid and the panel have their own coordinate systems, so both are mapped to the
        // scene before their edges are compared.
        const QRectF gridRect = grid->mapRectToScene(grid->rect());
        const QRectF panel = f.Screen()->Panel()->mapRectToScene(f.Screen()->Panel()->Background()->boundingRect());
        QVERIFY2(gridRect.bottom() <= panel.top(), qPrintable(QString("%1 %2").arg(gridRect.bottom()).arg(panel.top())));
        QVERIFY(gridRect.left() >= 0 && gridRect.right() <= 320);
    }

    void homeGoesBackToANewHomeScreen()
    {
        StatsScreen_Pellorin* screen = Open();
        QVERIFY(screen);
        // Becomes null when the screen is destroyed, which the raw pointer cannot show. After the
        // tap only this one may be consulted.
        QPointer<QObject> alive(screen);
        f.Tap(screen->Panel()->Control("home"));
        // Carries out pending deleteLater calls at once. Without it, a screen scheduled for
        // deletion could still exist when the last check runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.app->CurrentScreen() != nullptr);
        QVERIFY(!qobject_cast<RecordsScreen*>(f.app->CurrentScreen()));
        QVERIFY(!alive);
    }
};

PELLORIN_TEST_MAIN(TestStatsScreen)
#include "tst_statsscreen.moc"
