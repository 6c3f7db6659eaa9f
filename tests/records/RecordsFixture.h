#pragma once
#include "support/WordRows.h"
#include "furniture/AlertBox.h"
#include "furniture/ControlsPanel.h"
#include "support/ScreenFixture.h"
#include "support/GrownUp.h"
#include "furniture/SimpleButtonExtended.h"
#include "platform/DataGrid.h"
#include "records/RecordsScreen.h"
#include "app/QuizApp.h"
#include <QSqlQuery>
#include <QTableView>

// The real application on a 320 x 480 window over its real database file,
// emptied of words and results before each test, with helpers to store
// words and results and to press what a parent presses.
struct RecordsFixture : ScreenFixture
{
    void SetUp(QSize size = QSize(320, 480))
    {
        ScreenFixture::SetUp(size);
        Exec("DELETE FROM Questions");
        Exec("DELETE FROM QuizResults");
    }

    bool Exec(const QString& sql) const
    {
        QSqlQuery query(app->GetDB());
        return query.exec(sql);
    }

    void AddWord(const QString& word, const QString& topic, int right, int wrong) const
    {
        Fixtures::InsertWord(app->GetDB(), word, topic, "custom", right, wrong);
    }

    // A custom word of the level with its recording's row, as the editor stores it.
    int AddRecordedWord(const QString& text, const QString& level) const
    {
        const int id = Fixtures::InsertWord(app->GetDB(), text, level, QStringLiteral("custom"));
        QSqlQuery query(app->GetDB());
        query.prepare("INSERT INTO MediaFiles (topic, type, fileName, fk_questionTable) VALUES (:t, 'mp3', :f, :id)");
        query.bindValue(":t", level);
        query.bindValue(":f", text + QStringLiteral(".mp3"));
        query.bindValue(":id", id);
        return query.exec() ? id : -1;
    }

    int CountRows(const QString& sql) const
    {
        QSqlQuery query(app->GetDB());
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    }

    RecordsScreen* Screen() const { return qobject_cast<RecordsScreen*>(app->CurrentScreen()); }
    DataGrid* Grid() const { return Screen() ? Screen()->Grid() : nullptr; }

    // The grid as shown, one string per row: the cells' values joined by '|'.
    QStringList Rows() const
    {
        QStringList rows;
        DataGrid* grid = Grid();
        for (int r = 0; grid && r < grid->RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->ColumnCount(); ++c)
                cells << grid->Value(r, c).toString();
            rows << cells.join('|');
        }
        return rows;
    }

    // A finger on a column header of the grid, through the real view.
    void TapHeader(int column)
    {
        DataGrid* grid = Grid();
        QVERIFY(grid);
        Tap(grid, grid->HeaderRect(column).center());
        QCoreApplication::processEvents();
    }

    // A point over the column's header, `above` px above the header row's
    // bottom edge (below it when negative), in the grid's units.
    QPointF AboveHeaderBottom(int column, qreal above) const
    {
        const QRectF header = Grid()->HeaderRect(column);
        return QPointF(header.center().x(), header.bottom() - above);
    }

    // A finger down at one point of the grid and up at another, through the real view.
    void PressAndRelease(QPointF press, QPointF release)
    {
        DataGrid* grid = Grid();
        QVERIFY(grid);
        QTest::mousePress(window->viewport(), Qt::LeftButton, {}, ViewPoint(grid, press));
        QTest::mouseMove(window->viewport(), ViewPoint(grid, release));
        QTest::mouseRelease(window->viewport(), Qt::LeftButton, {}, ViewPoint(grid, release));
        QCoreApplication::processEvents();
    }

    // Presses around a column's header on the 320 x 480 screen, where the
    // header row is 24 px tall and a fingertip 44 px: where the finger goes
    // down and comes up, as px above the header row's bottom edge.
    static void HeaderBandRows(int column, int neighbour)
    {
        QTest::addColumn<int>("pressColumn");
        QTest::addColumn<qreal>("pressAbove");
        QTest::addColumn<int>("releaseColumn");
        QTest::addColumn<qreal>("releaseAbove");
        QTest::addColumn<bool>("sorts");
        QTest::newRow("on the header row") << column << 12.0 << column << 12.0 << true;
        QTest::newRow("just above the header row") << column << 26.0 << column << 26.0 << true;
        QTest::newRow("a fingertip above the header row's bottom") << column << 42.5 << column << 42.5 << true;
        QTest::newRow("down above, up on the header row") << column << 40.0 << column << 10.0 << true;
        QTest::newRow("down on the header row, up above") << column << 10.0 << column << 40.0 << true;
        QTest::newRow("just above the band") << column << 46.0 << column << 46.0 << false;
        QTest::newRow("down above, up far below on the rows") << column << 40.0 << column << -150.0 << false;
        QTest::newRow("down above, up far above") << column << 40.0 << column << 75.0 << false;
        QTest::newRow("down above, up above the next column") << column << 40.0 << neighbour << 40.0 << false;
        QTest::newRow("on a row") << column << -40.0 << column << -40.0 << false;
    }
    // Runs a row of HeaderBandRows on the open screen: the press sorts by the
    // column, in its first order, or changes nothing.
    void HeaderBandTap(Qt::SortOrder firstOrder)
    {
        QFETCH(int, pressColumn);
        QFETCH(qreal, pressAbove);
        QFETCH(int, releaseColumn);
        QFETCH(qreal, releaseAbove);
        QFETCH(bool, sorts);
        DataGrid* grid = Grid();
        QVERIFY(grid);
        const QStringList before = Rows();
        PressAndRelease(AboveHeaderBottom(pressColumn, pressAbove), AboveHeaderBottom(releaseColumn, releaseAbove));
        if (sorts) {
            QCOMPARE(grid->SortColumn(), pressColumn);
            QCOMPARE(grid->SortOrder(), firstOrder);
            QVERIFY(Rows() != before);
        } else {
            QCOMPARE(grid->SortColumn(), -1);
            QCOMPARE(Rows(), before);
        }
    }

    static void SizeRows()
    {
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(320, 480), QSize(768, 1024), QSize(1080, 1920)})
            QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))) << size;
    }
    // On the open screen: every column's header takes a press a fingertip
    // (44 px on a 320 px wide screen) above its bottom edge, and nothing else
    // that takes presses lies under that band.
    void HeaderBandAtSize(int column)
    {
        DataGrid* grid = Grid();
        QVERIFY(grid);
        const qreal fingertip = RecordsScreen::HeaderTouchHeight(app->GetLayout().size());
        QVERIFY(grid->HeaderHeight() < fingertip);  // the band is needed at all
        for (int c = 0; c < grid->ColumnCount(); ++c) {
            const QRectF header = grid->HeaderRect(c);
            for (qreal above = header.height() + 1; above < fingertip - 1; above += 2) {
                const QPointF scenePoint = grid->mapToScene(AboveHeaderBottom(c, above));
                for (QGraphicsItem* item : grid->scene()->items(scenePoint)) {
                    const bool grids = item == grid || grid->isAncestorOf(item);
                    QVERIFY2(grids || !(item->acceptedMouseButtons() & Qt::LeftButton),
                             qPrintable(QStringLiteral("%1 at %2,%3")
                                            .arg(item->toGraphicsObject() ? item->toGraphicsObject()->metaObject()->className()
                                                                          : "item")
                                            .arg(scenePoint.x())
                                            .arg(scenePoint.y())));
                }
            }
        }
        const QStringList before = Rows();
        PressAndRelease(AboveHeaderBottom(column, fingertip - 1.5), AboveHeaderBottom(column, fingertip - 1.5));
        QCOMPARE(grid->SortColumn(), column);
        QVERIFY(Rows() != before);
    }

    // Presses the panel's control, lets the question drop in and returns it.
    // The control's question, once a grown-up has passed the check it asks
    // first (none when the question came without the check).
    AlertBox* AskWith(const QString& control)
    {
        SimpleButtonExtended* button = Screen() ? Screen()->Panel()->Control(control) : nullptr;
        if (!button)
            return nullptr;
        Tap(button);
        Settle();
        if (OpenBox() || !GrownUp::Pass(*app, driver, [this](QGraphicsItem* key) { Tap(key); }))
            return nullptr;
        Settle();
        return OpenBox();
    }

    AlertBox* OpenBox() const
    {
        for (QGraphicsItem* item : app->Dialogs().DialogsLayer()->childItems())
            if (auto* box = qobject_cast<AlertBox*>(item->toGraphicsObject()))
                if (!box->IsAnswered())
                    return box;
        return nullptr;
    }

    void Answer(AlertBox* box, const QString& button)
    {
        Tap(box->Button(button));
        Settle();
        QCoreApplication::processEvents();
    }
};
