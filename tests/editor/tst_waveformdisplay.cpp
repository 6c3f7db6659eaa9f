/*
 * Checks the picture WaveformDisplay paints for a sound: one vertical bar per pixel column, with a
 * play-position strip along the bottom. Init() sets the size and colours before samples or a play
 * position go in, and the tests then read pixels back by exact colour. Bar heights are mostly
 * counted above the strip only, because it is painted over the wave. Data-driven tests pair a
 * _data() table with the method that fetches its rows.
 */
#include "support/TestMain.h"
#include "editor/WaveformDisplay.h"
#include <QGraphicsScene>
#include <QPainter>

namespace {
const QColor BG(0x7286A1);
const QColor TRACK(0x555555);
const QColor PLAYED(0xFFCC00);
// QColor built from a number ignores the alpha bits and is opaque, so this value carries alpha
// 0xFF and equals what pixel() returns for a picture without an alpha channel.
const QRgb GREEN = QColor(0x00FF00).rgb();

// Rows of column x drawn in the wave colour.
int BarHeight(const QImage& image, int x, int rows)
{
    // Counts matching pixels wherever they stand in the column, so a test that cares about the
    // bar's place has to check that separately.
    int n = 0;
    for (int y = 0; y < rows; ++y)
        n += image.pixel(x, y) == GREEN;
    return n;
}
}

class TestWaveformDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initMakesAnOpaqueEmptyPicture()
    {
        WaveformDisplay w;
        QVERIFY(!w.IsWaveformShown());
        w.Init(200, 90, BG, TRACK);
        QCOMPARE(w.Image().size(), QSize(200, 90));
        QVERIFY(!w.Image().hasAlphaChannel());
        // The strip takes rows 84 to 89 of 90, which leaves 84 rows for counting bars.
        QCOMPARE(w.PlayPositionRect(), QRect(0, 84, 200, 6));
        QCOMPARE(w.Image().pixel(100, 10), BG.rgb());
        QCOMPARE(w.Image().pixel(0, 89), TRACK.rgb());
        QCOMPARE(w.boundingRect(), QRectF(0, 0, 200, 90));
    }

    void flatLines_data()
    {
        QTest::addColumn<QVector<float>>("samples");
        QTest::newRow("silence") << QVector<float>(4000, 0.0f);
        // Fewer samples than columns: even at 0.9 this draws the same flat line as silence.
        QTest::newRow("100 samples in 200 px") << QVector<float>(100, 0.9f);
        QTest::newRow("no samples") << QVector<float>();
        // The height comes from the spread between a column's lowest and highest sample. Here that
        // is 0, drawn as the minimum of one row.
        QTest::newRow("constant offset") << QVector<float>(4000, -0.4f);
    }
    void flatLines()
    {
        QFETCH(QVector<float>, samples);
        WaveformDisplay w;
        w.Init(200, 90, BG, TRACK);
        w.DisplaySound(samples);
        QVERIFY(w.IsWaveformShown());
        const int rows = w.PlayPositionRect().top();
        for (int x = 0; x < 200; ++x) {
            QCOMPARE(BarHeight(w.Image(), x, rows), 1);
            QCOMPARE(w.Image().pixel(x, 44), GREEN); // on the centre line
        }
    }

    void columnHeights_data()
    {
        QTest::addColumn<float>("lo");
        QTest::addColumn<float>("hi");
        QTest::addColumn<int>("height");
        // Height 220: scale = 110 / 1.1 = 100 px per unit.
        QTest::newRow("full scale") << -1.0f << 1.0f << 200;
        QTest::newRow("half") << -0.25f << 0.25f << 50;
        // (-0.2 - -0.6) * 100 = 40 rows; the offset from zero does not move the bar off the
        // middle.
        QTest::newRow("all negative") << -0.6f << -0.2f << 40;
        QTest::newRow("all positive") << 0.1f << 0.4f << 30;
        QTest::newRow("tiny") << 0.001f << 0.002f << 1;
    }
    void columnHeights()
    {
        QFETCH(float, lo);
        QFETCH(float, hi);
        WaveformDisplay w;
        w.Init(10, 220, BG, TRACK);
        // 10 columns of 7 samples; 3 samples left over are not drawn.
        QVector<float> samples(73, 0.0f);
        // Column 2 owns samples 14 to 20; alternating the values puts both extremes inside it.
        for (int i = 0; i < 7; ++i)
            samples[14 + i] = i % 2 ? hi : lo; // column 2
        // 73 / 10 gives 7 samples a column, so column 9 ends at sample 69. Were this loud one
        // drawn there, the last check would not find a height of 1.
        samples[70] = 1.0f;
        w.DisplaySound(QByteArray(reinterpret_cast<const char*>(samples.constData()), samples.size() * 4));
        QFETCH(int, height);
        // The bar is centred on the middle of the picture; the play-position
        // bar along the bottom covers what reaches down into it.
        const int playTop = w.PlayPositionRect().top();
        int top = 0;
        while (top < playTop && w.Image().pixel(2, top) != GREEN)
            ++top;
        // Half the height is rounded up: 200 rows start at row 10, a single row at 109.
        QCOMPARE(top, 110 - (height + 1) / 2);
        QCOMPARE(BarHeight(w.Image(), 2, playTop), qMin(height, playTop - top));
        QCOMPARE(BarHeight(w.Image(), 9, playTop), 1);
    }

    void playPosition_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("filled");
        QTest::newRow("start") << 0.0 << 0;
        QTest::newRow("half") << 0.5 << 100;
        QTest::newRow("end") << 1.0 << 200;
        QTest::newRow("past the end") << 1.7 << 200;
        QTest::newRow("before the start") << -0.3 << 0;
        // NaN fails every ordered comparison, so a plain range clamp need not catch it; it has to
        // count as 0.
        QTest::newRow("not a number") << std::nan("") << 0;
    }
    void playPosition()
    {
        QFETCH(double, fraction);
        QFETCH(int, filled);
        WaveformDisplay w;
        w.Init(200, 90, BG, TRACK);
        w.DisplaySound(QVector<float>(8000, 0.3f));
        w.ShowPlayPosition(fraction, PLAYED);
        const int y = w.PlayPositionRect().center().y();
        int n = 0;
        for (int x = 0; x < 200; ++x)
            n += w.Image().pixel(x, y) == PLAYED.rgb();
        QCOMPARE(n, filled);
        // The count alone would accept a fill in the wrong place, so both sides of the edge are
        // checked. The conditions keep x within 0 to 199 when nothing or everything is filled.
        if (filled > 0)
            QCOMPARE(w.Image().pixel(filled - 1, y), PLAYED.rgb());
        if (filled < 200)
            QCOMPARE(w.Image().pixel(filled, y), TRACK.rgb());
        // The bar stays in its rows: the picture above it is untouched.
        QCOMPARE(w.Image().pixel(0, w.PlayPositionRect().top() - 1), BG.rgb());
        w.ResetPlayPosition();
        for (int x = 0; x < 200; ++x)
            QCOMPARE(w.Image().pixel(x, y), TRACK.rgb());
    }

    void playPositionOfAPlayback()
    {
        WaveformDisplay w;
        w.Init(200, 90, BG, TRACK);
        const int y = w.PlayPositionRect().center().y();
        // A zero or negative duration draws nothing.
        QVERIFY(!w.ShowPlayPosition(100.0, 0.0, PLAYED));
        QVERIFY(!w.ShowPlayPosition(100.0, -5.0, PLAYED));
        QCOMPARE(w.Image().pixel(0, y), TRACK.rgb());
        // 250 / 1000 of 200 px fills 50 columns, 0 to 49.
        QVERIFY(w.ShowPlayPosition(250.0, 1000.0, PLAYED));
        QCOMPARE(w.Image().pixel(49, y), PLAYED.rgb());
        QCOMPARE(w.Image().pixel(50, y), TRACK.rgb());
        QVERIFY(w.ShowPlayPosition(5000.0, 1000.0, PLAYED));
        QCOMPARE(w.Image().pixel(199, y), PLAYED.rgb());
    }

    void drawsItsPictureInAScene()
    {
        // The wave must reach the screen, not only its picture.
        QGraphicsScene scene;
        // The scene owns the item once it is added and deletes it, so it must come from the heap.
        auto* w = new WaveformDisplay;
        scene.addItem(w);
        w->Init(200, 90, BG, TRACK);
        w->DisplaySound(QVector<float>(4000, 0.0f));
        QImage shot(200, 90, QImage::Format_RGB32);
        // White is neither the background nor the wave colour, so an unpainted picture cannot
        // pass.
        shot.fill(Qt::white);
        QPainter painter(&shot);
        // Equal source and target rectangles keep the scale at 1:1, so pixel positions match those
        // in the picture.
        scene.render(&painter, QRectF(0, 0, 200, 90), QRectF(0, 0, 200, 90));
        painter.end();
        QCOMPARE(shot.pixel(100, 10), BG.rgb());
        QCOMPARE(shot.pixel(100, 44), GREEN);
    }

    void initAgainKeepsTheShownFlag()
    {
        WaveformDisplay w;
        w.Init(200, 90, BG, TRACK);
        w.DisplaySound(QVector<float>(8000, 0.3f));
        // Fills the strip completely, so any colour surviving the second Init() would show.
        w.ShowPlayPosition(1.0, PLAYED);
        w.Init(150, 60, BG, TRACK);
        QVERIFY(w.IsWaveformShown());
        QCOMPARE(w.Image().size(), QSize(150, 60));
        for (int x = 0; x < 150; ++x) {
            // Counts all 60 rows: the old wave is gone although the shown flag stays set.
            QCOMPARE(BarHeight(w.Image(), x, 60), 0);
            QCOMPARE(w.Image().pixel(x, 59), TRACK.rgb());
        }
    }
};

PELLORIN_TEST_MAIN(TestWaveformDisplay)
#include "tst_waveformdisplay.moc"
