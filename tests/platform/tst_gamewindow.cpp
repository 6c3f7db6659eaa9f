#include "support/TestMain.h"
#include "platform/GameWindow.h"
#include <QPainter>

// The portrait scene fitted into a window of another shape: whole, as large as
// fits, centred.
class TestGameWindow : public QObject
{
    Q_OBJECT
private slots:
    void sceneIsFittedAndCentred_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSizeF>("logical");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QRect>("shown");  // where the scene lands in the window
        QTest::newRow("same size") << QSize(480, 800) << QSizeF(480, 800) << 1.0 << QRect(0, 0, 480, 800);
        QTest::newRow("landscape: height limits") << QSize(1000, 600) << QSizeF(480, 800) << 0.75
                                                  << QRect(320, 0, 360, 600);
        QTest::newRow("narrow: width limits") << QSize(240, 800) << QSizeF(480, 800) << 0.5
                                              << QRect(0, 200, 240, 400);
        QTest::newRow("larger, height limits") << QSize(1200, 1000) << QSizeF(480, 800) << 1.25
                                               << QRect(300, 0, 600, 1000);
    }
    void sceneIsFittedAndCentred()
    {
        QFETCH(QSize, window);
        QFETCH(QSizeF, logical);
        QFETCH(qreal, scale);
        QFETCH(QRect, shown);
        GameWindow view;
        view.resize(window);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.viewport()->size(), window);
        view.SetLogicalSize(logical);
        QCOMPARE(view.transform().m11(), scale);
        QCOMPARE(view.transform().m22(), scale);
        const QRect mapped = view.mapFromScene(QRectF(QPointF(0, 0), logical)).boundingRect();
        QVERIFY2(qAbs(mapped.left() - shown.left()) <= 1 && qAbs(mapped.top() - shown.top()) <= 1
                     && qAbs(mapped.width() - shown.width()) <= 2 && qAbs(mapped.height() - shown.height()) <= 2,
                 qPrintable(QStringLiteral("shown at %1,%2 %3x%4").arg(mapped.left()).arg(mapped.top())
                                .arg(mapped.width()).arg(mapped.height())));
    }

    // The bars beside a fitted scene show its scenery mirrored at each edge
    // (then mirrored back where a bar is wider than the screen), plain without
    // one, and the side shade over it. The scenery here: red left half, blue right.
    void barsCarryTheSceneryOn_data()
    {
        QTest::addColumn<bool>("scenery");
        QTest::addColumn<bool>("shade");
        QTest::addColumn<bool>("opaqueScene");  // the window clears nothing behind the scene
        QTest::addColumn<int>("x");  // a window column in a bar
        QTest::addColumn<QColor>("expected");
        const QColor red(255, 0, 0), blue(0, 0, 255), plain = GameWindow::LETTERBOX_COLOR;
        const QColor shadedRed(102, 0, 0);  // 40 % of the colour left under a 60 % black
        QTest::newRow("left edge meets its mirror") << true << false << false << 315 << red;
        QTest::newRow("right edge meets its mirror") << true << false << false << 685 << blue;
        QTest::newRow("far left: the right half, mirrored") << true << false << false << 5 << blue;
        QTest::newRow("no scenery: plain") << false << false << false << 315 << plain;
        QTest::newRow("the shade covers the bars") << true << true << false << 315 << shadedRed;
        QTest::newRow("opaque scene: scenery still in the bars") << true << false << true << 315 << red;
        QTest::newRow("opaque scene, no scenery: plain") << false << false << true << 5 << plain;
        QTest::newRow("opaque scene: the shade covers the bars") << true << true << true << 315 << shadedRed;
    }
    void barsCarryTheSceneryOn()
    {
        QFETCH(bool, scenery);
        QFETCH(bool, shade);
        QFETCH(bool, opaqueScene);
        QFETCH(int, x);
        QFETCH(QColor, expected);
        GameWindow view;
        view.resize(1000, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.SetLogicalSize(QSizeF(600, 1000));
        QVERIFY(view.HasSideBars());
        if (scenery) {
            QImage picture(360, 600, QImage::Format_ARGB32_Premultiplied);
            picture.fill(QColor(0, 0, 255));
            QPainter(&picture).fillRect(0, 0, 180, 600, QColor(255, 0, 0));
            view.SetSideScenery(picture);
        }
        if (shade)
            view.SetSideShade(QColor(0, 0, 0, 153));
        if (opaqueScene) {
            view.Scene()->addRect(QRectF(0, 0, 600, 1000), Qt::NoPen, QColor(0, 255, 0));
            view.SetSceneOpaque(true);
        }
        const QColor got = view.grab().toImage().pixelColor(x, 300);
        QVERIFY2(qAbs(got.red() - expected.red()) <= 3 && qAbs(got.green() - expected.green()) <= 3
                     && qAbs(got.blue() - expected.blue()) <= 3,
                 qPrintable(got.name()));
    }

    void noBarsInAPortraitWindow()
    {
        GameWindow view;
        view.resize(480, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.SetLogicalSize(QSizeF(480, 800));
        QVERIFY(!view.HasSideBars());
    }

    // The first window fits the screen it opens on: on a 600 px high screen
    // a full-height window would hide the lower buttons (CONTINUE, Home).
    void defaultSizeFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("size");
        QTest::newRow("large screen") << QSize(1920, 1080) << GameWindow::DEFAULT_SIZE;
        QTest::newRow("600 px high") << QSize(1000, 600) << QSize(324, 540);
        QTest::newRow("narrow") << QSize(400, 1000) << QSize(360, 600);
        QTest::newRow("unknown") << QSize() << GameWindow::DEFAULT_SIZE;
    }
    void defaultSizeFitsTheScreen()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, size);
        QCOMPARE(GameWindow::FittingDefaultSize(available), size);
    }
};

PELLORIN_TEST_MAIN(TestGameWindow)
#include "tst_gamewindow.moc"
