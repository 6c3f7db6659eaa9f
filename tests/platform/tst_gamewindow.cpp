#include "support/TestMain.h"
#include "platform/GameWindow.h"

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
