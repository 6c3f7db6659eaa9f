/*
 * Checks that art drawn from a ready-made picture looks like the vector art, and that pictures are
 * reused while the item animates. Render draws an item into an image whose pixels match scene
 * coordinates, so the tests can work out by hand which pixels belong to the panel, its shadow or
 * its blur. BakeCount is read as a difference from an earlier value, to tell reuse from a new
 * picture.
 */
#include "support/TestMain.h"
#include "TestPaths.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/BakedArtClip.h"
#include <QGraphicsScene>
#include <QPainter>

namespace {
// Draws the item (already placed and scaled) into a transparent image.
QImage Render(QGraphicsItem* item, QSize size)
{
    QGraphicsScene scene(0, 0, size.width(), size.height());
    scene.addItem(item);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is handed back.
        QPainter painter(&image);
        scene.render(&painter, QRectF(QPointF(), size), QRectF(QPointF(), size));
    }
    // A scene deletes the items it still holds. Taking the item out returns it to the caller,
    // whose items live on the stack or are rendered again.
    scene.removeItem(item);
    return image;
}

// Largest difference in one colour or alpha channel, from 0 to 255. Both images must have the same
// size, as the loops follow the first.
int MaxDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}
}  // namespace

// TestPanel: a green 100 x 60 rect, origin at its centre.
class TestBakedArtClip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ArtLibrary::AddArtFile(PELLORIN_FIXTURES_DIR "/art/test.svg"); }
    // Runs before each test, so a picture made by one can't serve the next. The art itself is
    // registered once for the whole run.
    void init() { BakedArtClip::ClearCache(); }

    void atRestItDrawsLikeTheVectorArt()
    {
        ArtClip vector("TestPanel");
        // The fractional position puts the edges between pixels, where the two ways of drawing are
        // most likely to differ.
        vector.setPos(120.3, 80.6);
        vector.SetScale(1.5);
        BakedArtClip baked("TestPanel");
        baked.setPos(120.3, 80.6);
        baked.SetScale(1.5);
        baked.SetRestScale(1.5, 1.5);
        QVERIFY(MaxDifference(Render(&vector, {240, 160}), Render(&baked, {240, 160})) <= 2);
    }

    void shadowFallsBelowAndRight()
    {
        BakedArtClip baked("TestPanel");
        baked.setPos(60, 40);
        baked.SetShadow({QPointF(6, 6), 0, QColor(0x33, 0x33, 0x33)});
        QVERIFY(baked.HasShadow());
        const QImage image = Render(&baked, {140, 100});
        QCOMPARE(image.pixel(60, 40), qRgb(0, 255, 0));               // the art on top
        // The panel covers x 10 to 110 and y 10 to 70; its shadow lies 6 further each way. The
        // point (112, 73) is therefore in the shadow but off the panel, and (7, 7) is outside
        // both.
        QCOMPARE(image.pixel(60 + 52, 40 + 33), qRgb(0x33, 0x33, 0x33));  // its shadow
        QCOMPARE(qAlpha(image.pixel(60 - 53, 40 - 33)), 0);           // nothing above left
        baked.ClearShadow();
        QCOMPARE(qAlpha(Render(&baked, {140, 100}).pixel(60 + 52, 40 + 33)), 0);
    }

    void softShadowFadesOut()
    {
        BakedArtClip baked("TestPanel");
        baked.setPos(60, 40);
        baked.SetShadow({QPointF(0, 0), 8, QColor(0, 0, 0)});
        const QImage image = Render(&baked, {140, 100});
        // The panel's lower edge is at y = 70, so these samples lie 1 and 6 pixels below it.
        const int near = qAlpha(image.pixel(60, 40 + 31));
        const int far = qAlpha(image.pixel(60, 40 + 36));
        QVERIFY2(near > far && far >= 0 && near < 255, qPrintable(QString("%1 %2").arg(near).arg(far)));
    }

    void swellingAndTurningMakeNoNewPicture()
    {
        Node holder;  // the node that animates, as a meter element does
        holder.setPos(100, 100);
        holder.SetScale(1);
        auto* baked = new BakedArtClip("TestPanel", &holder);
        // The rest scale is measured at the holder, so the holder's own scaling counts as
        // animation.
        baked->SetRestReference(&holder, 1, 1);
        baked->SetShadow({});
        Render(&holder, {200, 200});
        const int made = BakedArtClip::BakeCount();
        for (qreal s : {0.3, 0.9, 1.2, 1.4}) {
            holder.SetScale(s);
            holder.setRotation(s * 50);
            const QImage image = Render(&holder, {200, 200});
            // The panel's centre sits on the holder's origin, which neither scale nor rotation
            // moves.
            QCOMPARE(image.pixel(100, 100), qRgb(0, 255, 0));
        }
        holder.SetScaleXY(1, 0.8);  // a squash
        Render(&holder, {200, 200});
        QCOMPARE(BakedArtClip::BakeCount(), made);
        // A big swell draws larger pictures, each made once: 2 x up to 2.5 x, then 3 x.
        for (qreal s : {1.7, 2.5, 2.2, 3.6, 2.0, 3.0}) {
            holder.SetScale(s);
            QCOMPARE(Render(&holder, {200, 200}).pixel(100, 100), qRgb(0, 255, 0));
        }
        // 1.7 makes the double-size picture, which serves 2.5, 2.2 and 2.0; 3.6 makes the triple
        // one, which serves 3.0. The first picture is still kept for the return to 1.
        QCOMPARE(BakedArtClip::BakeCount(), made + 2);
        holder.SetScale(1);
        Render(&holder, {200, 200});
        QCOMPARE(BakedArtClip::BakeCount(), made + 2);
        // Resting at another size is another picture.
        holder.setRotation(0);
        holder.SetScale(1);
        baked->SetRestReference(&holder, 1.25, 1.25);
        Render(&holder, {200, 200});
        QCOMPARE(BakedArtClip::BakeCount(), made + 3);
    }

    void motionBlurSmearsAlongY()
    {
        BakedArtClip baked("TestPanel");
        baked.setPos(70, 60);
        const QImage sharp = Render(&baked, {140, 120});
        // The top edge is at y = 30, so this pixel, 4 above it, is empty until the blur reaches
        // it.
        QCOMPARE(qAlpha(sharp.pixel(70, 60 - 34)), 0);
        baked.SetMotionBlur(1, 20);
        QCOMPARE(baked.MotionBlur(), 1.0);
        const QImage smeared = Render(&baked, {140, 120});
        QVERIFY(qAlpha(smeared.pixel(70, 60 - 34)) > 0);   // above the top edge
        QCOMPARE(qAlpha(smeared.pixel(70 - 53, 60)), 0);   // never sideways
        QVERIFY(qGreen(smeared.pixel(70, 60)) > 200);      // the art itself still reads
        baked.SetMotionBlur(0);
        QVERIFY(MaxDifference(Render(&baked, {140, 120}), sharp) <= 1);
    }
};

PELLORIN_TEST_MAIN(TestBakedArtClip)
#include "tst_bakedartclip.moc"
