/*
 * Drives a real ProgressMeter through a hand-written game record, a hand-advanced clock and
 * scripted random draws, then checks where its elements stand, what they show and how they move. A
 * test builds a meter, records a tap in the fake game, calls Update with the height the drop
 * starts from, and advances time in steps chosen to land inside or after an animation. The tap has
 * to be recorded before Update. Since time moves only when a test advances it, positions and
 * scales can be compared at exact moments.
 */
#include "support/TestMain.h"
#include "game/IGameProgress.h"
#include "game/ProgressMeter.h"
#include "game/Skin.h"
#include "platform/AnimationDriver.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "ui/Layout.h"
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScopeGuard>
#include <QPainter>
#include <memory>

namespace {
// Tests set m_counter directly to choose the question, so questions can be answered in any order
// or skipped.
class FakeGame : public IGameProgress
{
public:
    const QList<QList<int>>& ResultsByQuestion() const override { return m_results; }
    int QuestionCounter() const override { return m_counter; }

    // The next tap of the question now up, as the game records it before it feeds the meter.
    void Tap(int right)
    {
        // Questions skipped on the way get empty lists: with m_counter = 1 and no results yet, two
        // lists are added and only the second receives the tap.
        while (m_results.size() <= m_counter)
            m_results.append(QList<int>());
        m_results[m_counter].append(right);
    }
    QList<QList<int>> m_results;
    int m_counter = 0;
};

// Only the last field, the element's name, differs between the skins used here.
Skin SkinWith(const QString& element) { return Skin{"test", "", "", "", element}; }

// Random draws in this order, then 0.
void ScriptRandom(QList<double> values)
{
    // The list is held by a shared pointer so that copies of the source function all take from one
    // queue, and so that the non-mutable lambda can still remove values from it.
    auto queue = std::make_shared<QList<double>>(std::move(values));
    Random::SetSource([queue] { return queue->isEmpty() ? 0.0 : queue->takeFirst(); });
}
}  // namespace

// Qt Test runs init and cleanup around every test function, and once per row where a function has
// a matching _data slot, so no row sees the meter or taps of another.
class TestProgressMeter : public QObject
{
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    // Is given a bare pointer to m_clock, so the clock must outlive it.
    std::unique_ptr<ManualAnimationDriver> m_driver;
    Layout m_layout;
    FakeGame m_game;
    std::unique_ptr<ProgressMeter> m_meter;

    // A meter for a 320 x 480 screen: 320 x 68.57, margin (20, 7).
    ProgressMeter& MakeMeter(int count, qreal width = 320)
    {
        // m_layout has to hold the screen size by now; init sets it to 320 x 480 before any test
        // builds a meter.
        m_meter = std::make_unique<ProgressMeter>(m_game, SkinWith("ProgressMeterElement_1"), m_layout);
        m_meter->Init(QSizeF(width, 480.0 / 7), count, QPointF(20, 7));
        return *m_meter;
    }
    void Advance(qint64 ms) { m_driver->Advance(ms); }

private slots:
    void init()
    {
        m_clock = std::make_unique<ManualClock>();
        m_driver = std::make_unique<ManualAnimationDriver>(m_clock.get());
        m_driver->Install();
        m_layout.Update(QSizeF(320, 480));
        // Assigning a fresh value keeps the same object but empties its results and puts the
        // counter back to 0.
        m_game = FakeGame();
        // A fixed seed makes unscripted draws, such as the choice of a full-score look, the same
        // on every run.
        Random::Seed(11);
    }
    // Takes things down in the reverse order of their making: the meter while the driver still
    // exists, then the driver while its clock still exists.
    void cleanup()
    {
        m_meter.reset();
        // Drops a script left by the test, so its remaining draws can't reach the next one.
        Random::SetSource({});
        m_driver.reset();
        m_clock.reset();
        // Deferred deletions normally wait for an event loop; sending them here makes objects
        // released with deleteLater go before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void measuresTheLargestLook()
    {
        ProgressMeter& meter = MakeMeter(7);
        // The art's "largest size" box is 26 x 26; on a 320 px screen the scale is 1.
        QCOMPARE(meter.ElementSize(), QSizeF(26, 26));
        QCOMPARE(meter.ElementScale(), 1.0);
    }

    // Rows, elements per row (upper row first), the first row's y, the column
    // step and the element scale, worked out by hand for 26 x 26 art.
    void rowsAndPositions_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QList<int>>("perRow");
        QTest::addColumn<qreal>("firstY");
        QTest::addColumn<qreal>("colStep");
        QTest::addColumn<qreal>("scale");
        // One element in the middle of a single row: y = trunc(-68.57 / 2 + 13).
        QTest::newRow("1") << 1 << 320.0 << QList<int>{1} << -21.0 << 0.0 << 1.0;
        // Odd: two rows, one less above. y = trunc(-68.57 + 7 + 26); step (280 - 26) / 1.
        QTest::newRow("3") << 3 << 320.0 << QList<int>{1, 2} << -35.0 << 254.0 << 1.0;
        // Even and room for 6 x 1.2 widths: one row.
        QTest::newRow("6 wide") << 6 << 320.0 << QList<int>{6} << -21.0 << 254.0 / 5 << 1.0;
        // Even on a narrow meter (160 <= 187.2): two rows of 3; the rows don't fit
        // 2 x 1.1 heights into 54.57, so the scale becomes 54.57 / 2.2 / 26.
        QTest::newRow("6 narrow") << 6 << 200.0 << QList<int>{3, 3} << -36.0
                                  << (160 - 26 * (480.0 / 7 - 14) / 2.2 / 26) / 2 << (480.0 / 7 - 14) / 2.2 / 26;
        QTest::newRow("7") << 7 << 320.0 << QList<int>{3, 4} << -35.0 << 254.0 / 3 << 1.0;
        QTest::newRow("15") << 15 << 320.0 << QList<int>{7, 8} << -35.0 << 254.0 / 7 << 1.0;
    }
    // Rebuilds the expected grid from each data row. The y values fit a meter whose origin is its
    // bottom middle and elements placed by their bottom edge: top -68.57, margin 7 and height 26
    // give -35.57, cut to -35.
    void rowsAndPositions()
    {
        QFETCH(int, count);
        QFETCH(qreal, width);
        QFETCH(QList<int>, perRow);
        QFETCH(qreal, firstY);
        QFETCH(qreal, colStep);
        QFETCH(qreal, scale);
        ProgressMeter& meter = MakeMeter(count, width);

        QCOMPARE(meter.RowCount(), perRow.size());
        QVERIFY(qAbs(meter.ElementScale() - scale) < 1e-9);
        const QList<ProgressMeterElementPosition>& positions = meter.Positions();
        QCOMPARE(positions.size(), count);
        const qreal elementH = 26 * scale;
        // The rows share the height left between the margins: 68.57 - 14 - 26 = 28.57 at scale 1,
        // so a second row that follows -35 lies at -6.43.
        const qreal rowStep = perRow.size() > 1 ? (480.0 / 7 - 14 - elementH) : 0;
        // Runs on across the rows, because the positions form one flat list with the upper row
        // first.
        int i = 0;
        for (int r = 0; r < perRow.size(); ++r) {
            const int k = perRow[r];
            for (int c = 0; c < k; ++c, ++i) {
                const ProgressMeterElementPosition& p = positions[i];
                QCOMPARE(p.m_row, r);
                QCOMPARE(p.m_col, c);
                // Each row is centred on x = 0. Four elements with a step of 84.67 stand at -127,
                // -42.33, 42.33 and 127; a row of one stands at 0 whatever the step.
                QVERIFY2(qAbs(p.m_positionPixels.x() - (c - (k - 1) / 2.0) * colStep) < 1e-6,
                         qPrintable(QString("x of %1").arg(i)));
                QVERIFY2(qAbs(p.m_positionPixels.y() - (firstY + r * rowStep)) < 1e-6,
                         qPrintable(QString("y of %1").arg(i)));
            }
        }
        // Every element starts dark at its place, in question order.
        QCOMPARE(meter.Elements().size(), count);
        for (int e = 0; e < count; ++e) {
            ProgressMeterElement* element = meter.Elements()[e];
            QCOMPARE(element->pos(), positions[e].m_positionPixels);
            QCOMPARE(element->Score(), -1);
            QCOMPARE(element->StateName(), QString("off"));
            QCOMPARE(element->Visual()->CurrentFrame(), QString("off"));
            QVERIFY(!element->HasDropShadow());
        }
    }

    // The score shown after each tap of one question (1 right, 0 wrong).
    void scoresAfterEveryTap_data()
    {
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QList<int>>("scores");
        QTest::newRow("right first time") << QList<int>{1} << QList<int>{100};
        QTest::newRow("one wrong") << QList<int>{0, 1} << QList<int>{50, 50};
        QTest::newRow("two wrong") << QList<int>{0, 0, 1} << QList<int>{50, 0, 0};
        QTest::newRow("three wrong: no change") << QList<int>{0, 0, 0, 1} << QList<int>{50, 0, 0, 0};
        QTest::newRow("five wrong") << QList<int>{0, 0, 0, 0, 0, 1} << QList<int>{50, 0, 0, 0, 0, 0};
    }
    void scoresAfterEveryTap()
    {
        QFETCH(QList<int>, taps);
        QFETCH(QList<int>, scores);
        ProgressMeter& meter = MakeMeter(3);
        // Uses the middle question, so that question 0 has an empty result list, which must leave
        // its element unscored, and question 2 has no list yet.
        m_game.m_counter = 1;
        ProgressMeterElement* element = meter.Elements()[1];
        for (int i = 0; i < taps.size(); ++i) {
            m_game.Tap(taps[i]);
            meter.Update(-200);
            QCOMPARE(element->Score(), scores[i]);
            const QString frame = element->Visual()->CurrentFrame();
            // A full score shows one of several looks picked at random, so only the start of its
            // name is fixed; the other scores have one frame each.
            switch (scores[i]) {
            case 100: QVERIFY2(frame.startsWith("100-percent-"), qPrintable(frame)); break;
            case 50: QCOMPARE(frame, QString("50-percent")); break;
            default: QCOMPARE(frame, QString("0-percent"));
            }
            QCOMPARE(element->HasDropShadow(), scores[i] == 100);
            // Long enough for a full-score drop to finish before the next tap is fed in.
            Advance(1100);
        }
        // The other questions' elements are untouched.
        QCOMPARE(meter.Elements()[0]->Score(), -1);
        QCOMPARE(meter.Elements()[2]->Score(), -1);
    }

    void fullScoreLooksAreAllFourVariants()
    {
        ProgressMeter& meter = MakeMeter(4);
        // One draw from each quarter of the range: times 4 they give 0, 1.04, 2.04 and 3.96, which
        // cut down to looks 0 to 3.
        const QList<double> draws = {0.0, 0.26, 0.51, 0.99};
        for (int q = 0; q < 4; ++q) {
            // Scripted afresh for each question, so any further draws made by the previous Update
            // can't shift this one.
            ScriptRandom({draws[q]});
            m_game.m_counter = q;
            m_game.Tap(1);
            meter.Update(-100);
            QCOMPARE(meter.Elements()[q]->Visual()->CurrentFrame(), QString("100-percent-%1").arg(q));
        }
    }

    void fullScoreDropsFromTheAnswer()
    {
        ProgressMeter& meter = MakeMeter(7);
        // Element 4 of 7 is the second in the lower row, at x = -42.33. Being off centre, it would
        // show a drop that started from the middle instead of above its own place.
        m_game.m_counter = 4;
        ProgressMeterElement* element = meter.Elements()[4];
        const QPointF home = element->MainPosition();
        m_game.Tap(1);
        meter.Update(-250);
        // From the tapped answer's height, at a third of its size, straight down.
        QCOMPARE(element->y(), -250.0);
        QCOMPARE(element->x(), home.x());
        QCOMPARE(element->GetScale(), element->VisualScale() / 3);
        QCOMPARE(element->StateName(), QString("jumping"));
        Advance(96);
        QVERIFY(element->y() > -250 && element->y() < home.y());
        QCOMPARE(element->x(), home.x());
        QVERIFY2(element->Visual()->MotionBlur() > 0, "blurred while it falls");
        Advance(1000);
        QCOMPARE(element->pos(), home);
        QCOMPARE(element->GetScale(), element->VisualScale());
        QCOMPARE(element->Visual()->MotionBlur(), 0.0);
        QCOMPARE(element->StateName(), QString("ready"));
    }

    void tapOnHalfOrZeroDoesNothing_data()
    {
        QTest::addColumn<QList<int>>("taps");
        QTest::newRow("50") << QList<int>{0, 1};
        QTest::newRow("0") << QList<int>{0, 0, 1};
        QTest::newRow("unscored") << QList<int>{};
    }
    void tapOnHalfOrZeroDoesNothing()
    {
        QFETCH(QList<int>, taps);
        ProgressMeter& meter = MakeMeter(3);
        for (int tap : taps) {
            m_game.Tap(tap);
            meter.Update(-100);
        }
        Advance(1100);
        ProgressMeterElement* element = meter.Elements()[0];
        const QString state = element->StateName();
        // Calls the handler directly, so the result depends on the element's own state and not on
        // whether a click would hit it.
        element->OnPress();
        QCOMPARE(element->StateName(), state);
        // Gives a swell, had one started, time to show in the scale.
        Advance(100);
        QCOMPARE(element->GetScale(), element->VisualScale());
    }

    void tapOnFullScoreSwellsAndReturns()
    {
        ProgressMeter& meter = MakeMeter(3);
        m_game.Tap(1);
        meter.Update(-100);
        Advance(1100);
        ProgressMeterElement* element = meter.Elements()[0];
        const qreal base = element->VisualScale();
        // Scripted after Update, because Update draws the full-score look and would otherwise use
        // up the 0.5.
        ScriptRandom({0.5});  // swell to base x (0.2 + 0.5) x 3
        element->OnPress();
        QCOMPARE(element->StateName(), QString("jumping"));
        // The swell peaks by 208 ms, holds through 272 ms and is over by 628 ms, the sum of the
        // three steps.
        Advance(208);
        QVERIFY2(qAbs(element->GetScale() - 2.1 * base) < 1e-6, qPrintable(QString::number(element->GetScale() / base)));
        Advance(64);
        QVERIFY(qAbs(element->GetScale() - 2.1 * base) < 1e-6);  // the pause
        Advance(356);
        QCOMPARE(element->GetScale(), base);
        QCOMPARE(element->StateName(), QString("ready"));
        QCOMPARE(element->pos(), element->MainPosition());
    }

    void fingerOnTheElementSwellsIt()
    {
        ProgressMeter& meter = MakeMeter(3);
        m_game.Tap(1);
        meter.Update(-100);
        Advance(1100);
        QGraphicsScene scene(-160, -240, 320, 480);
        scene.addItem(&meter);
        // addItem hands the meter to the scene, which would delete it although m_meter owns it.
        // The guard is declared after the scene, so it takes the meter out first, even when a
        // failed check returns early.
        const auto release = qScopeGuard([&] { scene.removeItem(&meter); });
        QGraphicsView view(&scene);
        view.setFixedSize(340, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        ProgressMeterElement* element = meter.Elements()[0];
        // Goes from element to scene to viewport pixels. An element is 26 high and stands on its
        // origin, so 12 above that is close to its middle.
        const QPoint at = view.mapFromScene(element->mapToScene(QPointF(0, -12)));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(element->StateName(), QString("jumping"));
        // A press beside the elements is nobody's.
        Advance(700);
        // Three elements stand at x = 0 in the upper row and -127 and 127 in the lower, each 13 to
        // either side, so x = -80 touches none of them.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.mapFromScene(meter.mapToScene(QPointF(-80, -50))));
        QCOMPARE(meter.Elements()[1]->StateName(), QString("off"));
        QCOMPARE(element->StateName(), QString("ready"));
    }

    void randomEffectHopsAReadyFullScore()
    {
        ProgressMeter& meter = MakeMeter(3);
        m_game.Tap(1);
        meter.Update(-100);
        Advance(1100);
        ProgressMeterElement* element = meter.Elements()[0];
        const qreal home = element->y();
        // The top of the hop is two element heights above home; y grows downwards, hence the
        // minus.
        const qreal target = home - 2 * element->DisplayedHeight();
        ScriptRandom({0.0});  // picks element 0 of 3
        meter.RunRandomEffect();
        QCOMPARE(element->StateName(), QString("jumping"));
        Advance(208);
        QVERIFY(qAbs(element->y() - target) < 1e-6);
        Advance(100 + 300);
        // Back down, squashed to 0.8 of its height.
        QVERIFY(qAbs(element->y() - home) < 1e-6);
        // The limit is a little above 0.8, so the check needn't hit the deepest squash exactly.
        QVERIFY(element->GetScaleY() < element->VisualScale() * 0.85);
        Advance(420);
        QCOMPARE(element->GetScaleY(), element->VisualScale());
        QCOMPARE(element->StateName(), QString("ready"));
    }

    void randomEffectOnUnscoredOrMovingDoesNothing()
    {
        ProgressMeter& meter = MakeMeter(3);
        // Element 0 scored and hopping, element 1 still dark; no more picks than these.
        m_game.Tap(1);
        meter.Update(-100);
        Advance(1100);
        ProgressMeterElement* hopping = meter.Elements()[0];
        ScriptRandom({0.0});
        meter.RunRandomEffect();
        Advance(400);

        ScriptRandom({0.0});  // the hopping one again
        meter.RunRandomEffect();
        // 0.34 x 3 = 1.02, which picks element 1.
        ScriptRandom({0.34});  // the dark one
        meter.RunRandomEffect();
        ProgressMeterElement* dark = meter.Elements()[1];
        QCOMPARE(dark->StateName(), QString("off"));
        // The hop started first ends on time: nothing restarted it.
        Advance(616);
        // 400 + 616 = 1016 ms after the first hop began. A hop restarted at 400 ms would still be
        // under way.
        QCOMPARE(hopping->StateName(), QString("ready"));
        QCOMPARE(hopping->y(), hopping->MainPosition().y());
        QCOMPARE(dark->pos(), dark->MainPosition());
        QCOMPARE(dark->GetScale(), dark->VisualScale());
    }

    void randomEffectWithoutElementsDoesNothing()
    {
        // With no elements there is nothing to pick or shuffle; both calls only have to return
        // without failing.
        ProgressMeter& meter = MakeMeter(0);
        QVERIFY(meter.Elements().isEmpty());
        meter.RunRandomEffect();
        meter.ShakeIt();
    }

    void shakeMovesEveryElementToAShuffledPlace()
    {
        ProgressMeter& meter = MakeMeter(7);
        // Scores one element so the end of the test can tell that scores stay with their elements
        // while the places change hands.
        m_game.Tap(1);
        meter.Update(-100);
        Advance(1100);
        // A copy, not a reference, since ShakeIt reorders the meter's positions.
        const QList<ProgressMeterElementPosition> before = meter.Positions();
        // A shuffle may by chance return the order it was given; the fixed seed keeps the check
        // for a changed order repeatable.
        Random::Seed(3);
        meter.ShakeIt();
        const QList<ProgressMeterElementPosition> after = meter.Positions();
        // The same places, in another order.
        QCOMPARE(after.size(), before.size());
        for (const ProgressMeterElementPosition& p : before)
            QCOMPARE(after.count(p), 1);
        QVERIFY(after != before);
        for (int i = 0; i < after.size(); ++i) {
            ProgressMeterElement* element = meter.Elements()[i];
            // The new home, row and column are already set when ShakeIt returns, while the element
            // is still on its way there.
            QCOMPARE(element->MainPosition(), after[i].m_positionPixels);
            QCOMPARE(element->Row(), after[i].m_row);
            QCOMPARE(element->Col(), after[i].m_col);
            QCOMPARE(element->GetScale(), element->VisualScale() / 2);
            QCOMPARE(element->StateName(), QString("jumping"));
        }
        Advance(1520);
        for (int i = 0; i < after.size(); ++i) {
            ProgressMeterElement* element = meter.Elements()[i];
            QCOMPARE(element->pos(), after[i].m_positionPixels);
            QCOMPARE(element->GetScale(), element->VisualScale());
            // Also the dark ones end "ready"; they still never hop.
            QCOMPARE(element->StateName(), QString("ready"));
        }
        QCOMPARE(meter.Elements()[0]->Score(), 100);
        QCOMPARE(meter.Elements()[1]->Score(), -1);
    }

    void randomSetPicksOneLookPerMeter_data()
    {
        QTest::addColumn<double>("draw");
        QTest::addColumn<QString>("look");
        QTest::newRow("lowest") << 0.0 << "ProgressMeterElement_1";
        // The draw is scaled to the 13 looks and names count from 1: 0.5 x 13 = 6.5 picks index 6,
        // named 7, and 0.99999 x 13 picks index 12, named 13.
        QTest::newRow("middle") << 6.5 / 13 << "ProgressMeterElement_7";
        QTest::newRow("highest") << 0.99999 << "ProgressMeterElement_13";
    }
    void randomSetPicksOneLookPerMeter()
    {
        QFETCH(double, draw);
        QFETCH(QString, look);
        // Holds a single draw and is set before the meter is built. If each element drew its own
        // look, the later ones would get 0 and show look 1, which the middle and highest rows
        // would catch.
        ScriptRandom({draw});
        ProgressMeter meter(m_game, SkinWith("RandomSet_1"), m_layout);
        meter.Init(QSizeF(320, 480.0 / 7), 5, QPointF(20, 7));
        QCOMPARE(meter.ElementClass(), look);
        for (ProgressMeterElement* element : meter.Elements())
            QCOMPARE(element->Visual()->ArtName(), look);
    }

    void namedSkinLookIsKept()
    {
        ProgressMeter meter(m_game, SkinWith("ProgressMeterElement_2"), m_layout);
        // Read without calling Init, so a look named by the skin must be known from construction
        // on.
        QCOMPARE(meter.ElementClass(), QString("ProgressMeterElement_2"));
    }

    void movingElementDrawsNoNewPictures()
    {
        // The frame and shadow are drawn once; a drop and a swell only move the picture.
        ProgressMeter& meter = MakeMeter(3);
        QGraphicsScene scene(-200, -300, 400, 400);
        scene.addItem(&meter);
        const auto release = qScopeGuard([&] { scene.removeItem(&meter); });
        // As large as the scene rectangle, so the scene is rendered at one pixel per unit.
        QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
        auto paint = [&] {
            image.fill(Qt::transparent);
            QPainter painter(&image);
            scene.render(&painter);
        };
        m_game.Tap(1);
        meter.Update(-150);
        paint();
        // Taken after the first paint, so pictures made up to then aren't counted. BakeCount is a
        // running total, so only the difference matters.
        const int baked = BakedArtClip::BakeCount();
        for (int i = 0; i < 60; ++i) {
            Advance(16);
            // Painting after every 16 ms step lets each blur level and size the element passes
            // through ask for its picture.
            paint();
        }
        meter.Elements()[0]->OnPress();
        for (int i = 0; i < 40; ++i) {
            Advance(16);
            paint();
        }
        // At most the sharp picture at rest, four motion-blur pictures (one a
        // level) and two larger pictures for the swell.
        QVERIFY2(BakedArtClip::BakeCount() - baked <= 7, qPrintable(QString::number(BakedArtClip::BakeCount() - baked)));
    }
};

// The test class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included here, after the class.
PELLORIN_TEST_MAIN(TestProgressMeter)
#include "tst_progressmeter.moc"
