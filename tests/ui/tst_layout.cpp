/*
 * Checks how a screen size turns into an aspect class and a scale, and how nodes and grid cells
 * are then sized. Tests of screen scales call Update first, since class, scale and centre follow
 * from the size it is given; fitting to an area and laying out a grid are static and take their
 * sizes as arguments. Each data function feeds the test that shares its name.
 */
#include "support/Fixtures.h"
#include "support/TestMain.h"
#include "platform/Node.h"
#include "ui/Layout.h"

using Fixtures::Box;

class TestLayout : public QObject
{
    Q_OBJECT
private slots:
    void update_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("aspect");
        QTest::addColumn<double>("mainScale");
        QTest::addColumn<double>("reducedScale");
        QTest::newRow("320x480") << QSizeF(320, 480) << 150 << 1.0 << 1.0;
        // The main scale is width / 320, here 768 / 320 = 2.4. In the 133 class the reduced scale
        // is a tenth smaller, 2.4 * 0.9 = 2.16; in the other rows' classes both scales agree.
        QTest::newRow("768x1024 reduces on 4:3") << QSizeF(768, 1024) << 133 << 2.4 << 2.16;
        QTest::newRow("1080x1920") << QSizeF(1080, 1920) << 167 << 3.375 << 3.375;
        QTest::newRow("800x1280") << QSizeF(800, 1280) << 167 << 2.5 << 2.5;
        // 800 * 100 / 480 = 166.67 is cut to 166, whose nearest class is 167.
        QTest::newRow("480x800 raw 166") << QSizeF(480, 800) << 167 << 1.5 << 1.5;
        // Boundaries between classes: the nearer candidate by relative distance.
        QTest::newRow("raw 141 -> 133") << QSizeF(100, 141) << 133 << 0.3125 << 0.28125;
        // 141 lies 8 from 133 and 9 from 150; at 142 it is 9 against 8, so the class flips and the
        // tenth off the scale goes with it.
        QTest::newRow("raw 142 -> 150") << QSizeF(100, 142) << 150 << 0.3125 << 0.3125;
        QTest::newRow("raw 158 -> 150") << QSizeF(100, 158) << 150 << 0.3125 << 0.3125;
        // 158 is 8 above 150 and 9 below 167; 159 turns that round.
        QTest::newRow("raw 159 -> 167") << QSizeF(100, 159) << 167 << 0.3125 << 0.3125;
        // The raw ratio is cut to a whole number, not rounded.
        QTest::newRow("raw 141.6 -> 141 -> 133") << QSizeF(1000, 1416) << 133 << 3.125 << 2.8125;
        // Rounding would give 159 and so class 167; in the row above it would give 142 and so 150.
        QTest::newRow("raw 158.7 -> 158 -> 150") << QSizeF(1000, 1587) << 150 << 3.125 << 3.125;
    }
    void update()
    {
        QFETCH(QSizeF, size);
        QFETCH(int, aspect);
        QFETCH(double, mainScale);
        QFETCH(double, reducedScale);
        Layout layout;
        layout.Update(size);
        QCOMPARE(layout.AspectRatio(), aspect);
        QCOMPARE(layout.GetMainScale(false), mainScale);
        QCOMPARE(layout.GetMainScale(), reducedScale);
        QCOMPARE(layout.center(), QPointF(size.width() / 2, size.height() / 2));
    }

    // Zero is passed through and not pulled to the nearest class, which would be 133.
    void aspectClassOfZeroIsZero() { QCOMPARE(Layout::AspectClass(0), 0); }

    // AdjustToScale leaves out the 4:3 reduction unless told, while GetMainScale applies it by
    // default. The second call gives 2.4 * 0.9 * 2 = 4.32: it sets the scale and does not multiply
    // the 2.4 already on the node.
    void adjustToScaleDefaultsDiffer()
    {
        Layout layout;
        layout.Update(QSizeF(768, 1024));
        std::unique_ptr<ShapeNode> node(Box(10, 10));
        layout.AdjustToScale(node.get());
        QCOMPARE(node->GetScaleX(), 2.4);
        layout.AdjustToScale(node.get(), true, 2);
        QCOMPARE(node->GetScaleY(), 4.32);
    }

    // After the uneven scale the box shows as 300 x 25. The dialog scale brings the width to 0.8 *
    // 320 = 256 by one factor for both axes, so the uneven stretch survives and the height is
    // about 21.3. The last call then aims at 0.5 of the given 100.
    void relativeScalingReplacesEarlierScale()
    {
        Layout layout;
        layout.Update(QSizeF(320, 480));
        std::unique_ptr<ShapeNode> node(Box(100, 50));
        node->SetScaleXY(3, 0.5);  // whatever the caller did before
        layout.AdjustDialogBoxScale(node.get());
        QCOMPARE(node->DisplayedWidth(), 256.0);
        QCOMPARE(node->DisplayedHeight() / node->DisplayedWidth(), 25.0 / 300.0);  // uniform: aspect kept
        Layout::AdjustToScaleRelativeToY(node.get(), 0.5, 100);
        QCOMPARE(node->DisplayedHeight(), 50.0);
    }

    // The tighter axis decides: half of 300 allows 150 / 100 = 1.5 by width and 150 / 50 = 3 by
    // height, so 1.5 is used for both.
    void adjustScaleToFit()
    {
        std::unique_ptr<ShapeNode> node(Box(100, 50));
        Layout::AdjustScaleToFit(QSizeF(300, 300), node.get(), 0.5);
        QCOMPARE(node->DisplayedWidth(), 150.0);
        QCOMPARE(node->DisplayedHeight(), 75.0);
    }

    void gridCellCentres_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QPointF>("margin");
        QTest::addColumn<QList<QPointF>>("centres");
        QTest::addColumn<double>("scale");  // of the 50 x 20 art, to fit a cell less its margins
        // The margin comes off each cell once per axis. A 300 x 200 cell allows 290 / 50 = 5.8 by
        // width and 196 / 20 = 9.8 by height; the smaller wins.
        QTest::newRow("1x3 over 300x600, width binds") << 1 << 3 << QSizeF(300, 600) << QPointF(10, 4)
                                                       << QList<QPointF>{{150, 100}, {150, 300}, {150, 500}}
                                                       << (300 - 10) / 50.0;
        QTest::newRow("2x2 row by row") << 2 << 2 << QSizeF(200, 100) << QPointF(10, 10)
                                        << QList<QPointF>{{50, 25}, {150, 25}, {50, 75}, {150, 75}}
                                        << (100 - 10) / 50.0;
        // Cells of 300 x 20 allow 5.8 by width but 16 / 20 = 0.8 by height.
        QTest::newRow("1x2 flat cells, height binds") << 1 << 2 << QSizeF(300, 40) << QPointF(10, 4)
                                                      << QList<QPointF>{{150, 10}, {150, 30}}
                                                      << (20 - 4) / 20.0;
    }
    void gridCellCentres()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QSizeF, area);
        QFETCH(QPointF, margin);
        QFETCH(QList<QPointF>, centres);
        std::unique_ptr<ShapeNode> art(Box(50, 20));
        const QList<PositionInGrid> cells =
            Layout::SetAllowedWordPositionsArray4(columns, rows, area, margin, art.get());
        // A wrong count ends the test here, before centres is indexed past its end.
        QCOMPARE(cells.size(), centres.size());
        for (int i = 0; i < cells.size(); ++i) {
            QCOMPARE(QPointF(cells[i].x, cells[i].y), centres[i]);
            // Cells run row by row: in the 2x2 grid, i = 2 is column 0, row 1, centred on (50,
            // 75).
            QCOMPARE(cells[i].m_column, i % columns);
            QCOMPARE(cells[i].m_row, i / columns);
            QTEST(cells[i].m_scale, "scale");
        }
    }
};

PELLORIN_TEST_MAIN(TestLayout)
#include "tst_layout.moc"
