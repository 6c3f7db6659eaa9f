/*
 * Drives the carousel at three levels: the model alone, the swipe recognizer alone, and the whole
 * Carousel item in a scene. A slide changes the current index at its start, and the moving flag
 * then refuses further requests until the slide ends. In the model tests FinishSlide() ends it by
 * hand; in the view tests the animation does, as the test advances the driver's clock. Panel
 * numbers passed to GetPanel() start at 1, while indexes start at 0.
 */
#include "support/TestMain.h"
#include "platform/AnimationDriver.h"
#include "platform/ArtButton.h"
#include "platform/SwipeRecognizer.h"
#include "furniture/Carousel.h"
#include "furniture/CarouselModel.h"
#include "furniture/CarouselPanel.h"
#include <QGraphicsScene>
#include <QSignalSpy>

// The carousel's model (index, slide, moving flag, swipes) and its view
// (panel positions through a slide) under the manual animation driver.
class TestCarousel : public QObject
{
    Q_OBJECT
    ManualAnimationDriver m_driver;

private slots:
    // Qt Test calls init() and cleanup() around each test function and each data row, so the
    // driver is installed before any carousel is built and removed after the test has deleted it.
    void init() { m_driver.Install(); }
    void cleanup() { m_driver.Uninstall(); }

    void modelStartsOnTheGivenPanel_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("expected");
        QTest::newRow("panel 1") << 0 << 0;
        QTest::newRow("panel 2") << 1 << 1;
        // Only 0 and 1 are valid with two panels; anything else falls back to the first.
        QTest::newRow("out of range") << 5 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void modelStartsOnTheGivenPanel()
    {
        QFETCH(int, given);
        QFETCH(int, expected);
        CarouselModel model(given);
        QCOMPARE(model.CurrentIndex(), expected);
        QVERIFY(!model.IsMoving());
    }

    void slideReportsAtOnceAndIgnoresRequestsUntilItArrives()
    {
        CarouselModel model(0);
        QSignalSpy changes(&model, &CarouselModel::CurrentIndexChanged);
        QSignalSpy starts(&model, &CarouselModel::SlideStarted);
        QVERIFY(model.RequestSlide(CarouselModel::FORWARD));
        // The index already names the target while the slide is still to run, so listeners learn
        // of the change at its start, not on arrival.
        QCOMPARE(model.CurrentIndex(), 1);
        QVERIFY(model.IsMoving());
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0][0].toInt(), 1);
        // During the slide nothing is taken: arrows either way, swipes.
        QVERIFY(!model.RequestSlide(CarouselModel::FORWARD));
        QVERIFY(!model.RequestSlide(CarouselModel::BACK));
        QVERIFY(!model.Swipe(-1));
        QCOMPARE(model.CurrentIndex(), 1);
        // A refused request must not emit SlideStarted either, or a view would begin a second
        // slide.
        QCOMPARE(starts.size(), 1);
        model.FinishSlide();
        QVERIFY(!model.IsMoving());
        // With two panels back also leads to the other panel.
        QVERIFY(model.RequestSlide(CarouselModel::BACK));
        QCOMPARE(model.CurrentIndex(), 0);
        // Both directions lead to the same panel here, so only the signal's third argument tells
        // which side was asked for.
        QCOMPARE(starts[1][2].toInt(), CarouselModel::BACK);
    }

    void swipeDirectionChoosesTheSide_data()
    {
        QTest::addColumn<int>("swipe");
        QTest::addColumn<int>("side");
        // The content follows the finger: moving right brings in the panel from the back side,
        // moving left the one ahead.
        QTest::newRow("towards the right goes back") << 1 << int(CarouselModel::BACK);
        QTest::newRow("towards the left goes forward") << -1 << int(CarouselModel::FORWARD);
    }
    void swipeDirectionChoosesTheSide()
    {
        QFETCH(int, swipe);
        QFETCH(int, side);
        CarouselModel model(0);
        QSignalSpy starts(&model, &CarouselModel::SlideStarted);
        QVERIFY(model.Swipe(swipe));
        QCOMPARE(starts.size(), 1);
        QCOMPARE(starts[0][2].toInt(), side);
        QCOMPARE(model.CurrentIndex(), 1);
    }

    void recognizerTellsSwipesFromTapsAndVerticalDrags_data()
    {
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<int>("direction");
        QTest::newRow("left") << QPointF(40, 105) << -1;
        QTest::newRow("right") << QPointF(180, 95) << 1;
        QTest::newRow("tap") << QPointF(102, 101) << 0;
        // 20 px sideways stays under the 30 given to the recognizer.
        QTest::newRow("short drag") << QPointF(120, 100) << 0;
        QTest::newRow("vertical") << QPointF(140, 200) << 0;
        // 40 px to the left is beyond 30, but the 70 px downwards outweigh it, so distance alone
        // does not make a swipe.
        QTest::newRow("diagonal, mostly down") << QPointF(60, 170) << 0;
    }
    void recognizerTellsSwipesFromTapsAndVerticalDrags()
    {
        QFETCH(QPointF, end);
        QFETCH(int, direction);
        SwipeRecognizer swipe(30);
        swipe.Press(QPointF(100, 100));
        QCOMPARE(swipe.Release(end), direction);
        QVERIFY(!swipe.IsTracking());
        // The first Release() ended the tracking, so even a point 100 px to the left of the old
        // press gives 0.
        QCOMPARE(swipe.Release(QPointF(0, 100)), 0);  // no press, no swipe
    }

    void slideMovesTheOtherPanelInWithSineInOutAndHidesTheOldOne_data()
    {
        QTest::addColumn<int>("direction");
        QTest::newRow("forward") << int(CarouselModel::FORWARD);
        QTest::newRow("back") << int(CarouselModel::BACK);
    }
    void slideMovesTheOtherPanelInWithSineInOutAndHidesTheOldOne()
    {
        QFETCH(int, direction);
        QGraphicsScene scene;
        QList<int> reported;
        // The callback holds a reference to the local list, so the carousel must not outlive it.
        auto* carousel = new Carousel(0, [&reported](int i) { reported.append(i); });
        scene.addItem(carousel);
        const qreal w = 320;
        carousel->UpdateLayout(w, 144, w);
        CarouselPanel* first = carousel->GetPanel(1);
        CarouselPanel* second = carousel->GetPanel(2);
        QCOMPARE(first->scenePos(), QPointF(w / 2, 72));
        QCOMPARE(second->scenePos(), QPointF(w / 2 + w, 72));  // waits on the right
        // A side column of 32 px on each side leaves the panel 320 - 64 = 256 px wide.
        QCOMPARE(first->Size(), QSizeF(w - 2 * 32, 144));
        // Drops anything reported during construction and layout, so that only the slide's own
        // report is compared.
        reported.clear();

        carousel->MovePanels(direction);
        QVERIFY(carousel->GetPanelsMoving());
        QCOMPARE(reported, QList<int>{1});
        // The other panel waits on the side it comes from.
        QCOMPARE(second->scenePos().x(), w / 2 + direction * w);
        m_driver.Advance(250);  // half way: sine in-out is half way too
        QVERIFY(carousel->GetPanelsMoving());
        // Half way the old panel has moved 160 px away from the centre, against the direction; 2
        // px are allowed for the easing.
        QVERIFY(qAbs(first->scenePos().x() - (w / 2 - direction * w / 2)) < 2);
        m_driver.Advance(100);
        // Asked 350 ms into the slide; were it accepted, a second index would be reported or the
        // panels would still be moving below.
        carousel->MovePanels(direction);  // ignored while sliding
        // 250 + 100 + 200 = 550 ms, which is past the end of the 500 ms slide.
        m_driver.Advance(200);
        QVERIFY(!carousel->GetPanelsMoving());
        QCOMPARE(carousel->CurrentPanelIndex(), 1);
        QCOMPARE(second->scenePos(), QPointF(w / 2, 72));
        QCOMPARE(second->parentItem(), static_cast<QGraphicsItem*>(carousel));
        QVERIFY(second->isVisible());
        QVERIFY(!first->isVisible());
        QCOMPARE(reported, QList<int>{1});
        // Deleting an item also takes it out of its scene, so the scene does not delete it again;
        // it goes while the list its callback refers to still exists.
        delete carousel;
    }

    void arrowsSlideInToRestHalfASideColumnFromTheEdges()
    {
        QGraphicsScene scene;
        // Built without a callback, and with index 1, so panel 2 is the one in view.
        auto* carousel = new Carousel(1);
        scene.addItem(carousel);
        carousel->UpdateLayout(320, 144, 320);
        QCOMPARE(carousel->LeftButton()->x(), 16.0 + 64);  // two side columns further in
        QCOMPARE(carousel->RightButton()->x(), 320.0 - 16 - 64);
        m_driver.Advance(500);
        // Half of the 32 px side column is 16, measured from either edge: 16 and 320 - 16 = 304.
        QCOMPARE(carousel->LeftButton()->x(), 16.0);
        QCOMPARE(carousel->RightButton()->x(), 304.0);
        QCOMPARE(carousel->LeftButton()->rotation(), 180.0);
        // 0.8 * 32 = 25.6 px wide and 0.9 * 144 = 129.6 px high; the tolerance absorbs rounding in
        // the scale.
        QVERIFY(qAbs(carousel->RightButton()->DisplayedWidth() - 0.8 * 32) < 0.01);
        QVERIFY(qAbs(carousel->RightButton()->DisplayedHeight() - 0.9 * 144) < 0.01);
        // The narrow arrow still takes a finger: its touch area is at least 44 px wide.
        const QRectF hit = carousel->RightButton()->mapRectToScene(carousel->RightButton()->HitRect());
        QVERIFY(hit.width() >= 44);
        // Panel 2 is in view, panel 1 waits on the right.
        QCOMPARE(carousel->GetPanel(2)->scenePos().x(), 160.0);
        QCOMPARE(carousel->GetPanel(1)->scenePos().x(), 480.0);
        delete carousel;
    }
};

// The class has Q_OBJECT in a .cpp file, so moc's output is included below, after the full class
// definition it needs.
PELLORIN_TEST_MAIN(TestCarousel)
#include "tst_carousel.moc"
