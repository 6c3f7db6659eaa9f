/*
 * Exercises a picture cache whose state is static, so it is shared by the tests and emptied before
 * each one. The tests hand it drawing functions that fill a picture with one colour and count
 * their calls: the colour of the picture that comes back tells which function drew it, and the
 * counts tell how often. Pictures are asked for either directly, through Get, or ahead of need,
 * through DrawAhead, which draws on the workers of a thread pool. Where the order of caller and
 * worker matters, semaphores hold the workers at a known point.
 */
#include "support/TestMain.h"
#include "platform/PictureCache.h"
#include <QSemaphore>
#include <QSvgRenderer>
#include <QThreadPool>
#include <atomic>

namespace {
const QByteArray SHEET =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)";

// The fields are, in order, art, frame, size, padding and effects. The key rows change one of them
// at a time, so their new values must differ from these: width 41 against 40, height 31 against
// 30, padding 0 against 1.
PictureKey BaseKey() { return {QStringLiteral("TestPanel"), 0, QSize(40, 30), 1, {}}; }

// A drawing that counts its calls and fills its picture with one colour.
PictureCache::Draw Filled(QColor color, std::atomic<int>& calls)
{
    // The colour is copied but the counter is shared with the caller, and it is atomic because the
    // function may run on a pool worker while the test reads it.
    return [color, &calls](QSvgRenderer*) {
        ++calls;
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(color);
        // Four different numbers, so a rectangle with its parts swapped would not compare equal.
        return PictureCache::Drawn{image, QRectF(1, 2, 3, 4)};
    };
}

// One pixel is enough, since the pictures looked at here are filled with a single opaque colour.
QRgb ColourOf(const PictureCache::Picture& picture) { return picture.pixmap.toImage().pixel(0, 0); }
}  // namespace

class TestPictureCache : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each test and each data row, so a picture kept by one cannot be
    // found by the next under the same BaseKey.
    void init() { PictureCache::Clear(); }
    // Nothing calls init after the last test, so its pictures are dropped here.
    void cleanupTestCase() { PictureCache::Clear(); }

    void sameKeyGivesTheKeptPicture()
    {
        std::atomic<int> calls = 0;
        bool made = false;
        const PictureCache::Picture first = PictureCache::Get(BaseKey(), Filled(Qt::red, calls), &made);
        QVERIFY(made);
        const PictureCache::Picture again = PictureCache::Get(BaseKey(), Filled(Qt::blue, calls), &made);
        QVERIFY(!made);
        QCOMPARE(calls.load(), 1);
        // Copies of a QPixmap share a cache key until one is changed, so equal keys mean the very
        // same pixmap was handed out, not one drawn again with equal pixels.
        QCOMPARE(again.pixmap.cacheKey(), first.pixmap.cacheKey());
        QCOMPARE(again.rect, QRectF(1, 2, 3, 4));
        QVERIFY(PictureCache::Has(BaseKey()));
    }

    void everyPartOfTheKeyTells_data()
    {
        QTest::addColumn<PictureKey>("key");
        // Copies the base key, applies one change and adds it as a row. A new field of the key
        // needs a row of its own here, or nothing shows that it tells pictures apart.
        auto row = [](const char* name, auto change) {
            PictureKey key = BaseKey();
            change(key);
            QTest::newRow(name) << key;
        };
        row("art", [](PictureKey& k) { k.art = QStringLiteral("TestMeter"); });
        row("frame", [](PictureKey& k) { k.frame = 1; });
        row("background only", [](PictureKey& k) { k.frame = -1; });
        row("width", [](PictureKey& k) { k.size.setWidth(41); });
        row("height", [](PictureKey& k) { k.size.setHeight(31); });
        row("padding", [](PictureKey& k) { k.pad = 0; });
        row("baked", [](PictureKey& k) { k.effects.baked = true; });
        row("scale", [](PictureKey& k) { k.effects.scaleY = 1500; });
        row("shadow", [](PictureKey& k) { k.effects.shadow = true; });
        row("shadow offset", [](PictureKey& k) { k.effects.shadowX = 1.414; });
        row("shadow blur", [](PictureKey& k) { k.effects.shadowBlur = 5; });
        row("shadow colour", [](PictureKey& k) { k.effects.shadowColor = qRgb(0x33, 0x33, 0x33); });
        row("smear", [](PictureKey& k) { k.effects.smearLength = 12; });
        row("smear level", [](PictureKey& k) { k.effects.smearLevel = 0.25; });
    }

    // If the cache ignored the changed field, the second Get would find the red picture under the
    // new key and the blue one would not be drawn.
    void everyPartOfTheKeyTells()
    {
        QFETCH(PictureKey, key);
        QVERIFY(!(key == BaseKey()));
        std::atomic<int> calls = 0;
        PictureCache::Get(BaseKey(), Filled(Qt::red, calls));
        bool made = false;
        QCOMPARE(ColourOf(PictureCache::Get(key, Filled(Qt::blue, calls), &made)), qRgb(0, 0, 255));
        QVERIFY(made);
        // Both are kept, side by side.
        QCOMPARE(ColourOf(PictureCache::Get(BaseKey(), Filled(Qt::green, calls), &made)), qRgb(255, 0, 0));
        QVERIFY(!made);
        QCOMPARE(ColourOf(PictureCache::Get(key, Filled(Qt::green, calls), &made)), qRgb(0, 0, 255));
        // One red and one blue drawing. Green was offered twice and must not have run.
        QCOMPARE(calls.load(), 2);
    }

    void pictureDrawnAheadIsDrawnOnceAndTaken()
    {
        QSemaphore gate;
        QSemaphore started;
        std::atomic<int> workerCalls = 0;
        std::atomic<bool> ownRenderer = false;
        // Announces that a worker has entered, then blocks until the test opens the gate, which
        // keeps the picture unfinished for as long as the test needs.
        auto gated = [&](QSvgRenderer* renderer) {
            started.release();
            gate.acquire();
            ownRenderer = renderer && renderer->isValid();
            ++workerCalls;
            QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::yellow);
            return PictureCache::Drawn{image, {}};
        };
        PictureCache::DrawAhead(BaseKey(), SHEET, gated);
        PictureCache::DrawAhead(BaseKey(), SHEET, gated);  // already being drawn
        // Two requests under one key make a single pending picture, and Has already answers yes
        // for it although it is not finished.
        QCOMPARE(PictureCache::PendingCount(), 1);
        QVERIFY(PictureCache::Has(BaseKey()));
        // Its worker has started: the one who needs it waits for that worker.
        started.acquire();
        // Two permits although one worker is expected: a wrongly started second one could then
        // finish and be counted below, instead of blocking waitForDone for ever.
        gate.release(2);
        std::atomic<int> nowCalls = 0;
        bool made = false;
        const PictureCache::Picture picture = PictureCache::Get(BaseKey(), Filled(Qt::red, nowCalls), &made);
        // A picture drawn ahead is reported as made when it is first taken, even though the
        // caller's own function did not run.
        QVERIFY(made);
        QCOMPARE(ColourOf(picture), qRgb(255, 255, 0));
        PictureCache::DrawingPool().waitForDone();  // a second worker, had one started, is done too
        QCOMPARE(workerCalls.load(), 1);
        QCOMPARE(nowCalls.load(), 0);
        QVERIFY(ownRenderer);
        QCOMPARE(PictureCache::PendingCount(), 0);
        // Kept from then on; asking ahead again draws nothing.
        PictureCache::DrawAhead(BaseKey(), SHEET, gated);
        QCOMPARE(PictureCache::PendingCount(), 0);
        QCOMPARE(PictureCache::Get(BaseKey(), Filled(Qt::red, nowCalls), &made).pixmap.cacheKey(),
                 picture.pixmap.cacheKey());
        // The sum covers both counters, so neither the repeated DrawAhead nor the second Get may
        // have drawn.
        QCOMPARE(workerCalls.load() + nowCalls.load(), 1);
    }

    // A picture still queued behind busy workers is drawn by whoever needs it
    // now, rather than waiting for a worker to come free; its worker then
    // skips it.
    void queuedPictureIsDrawnNowAndSkippedByItsWorker()
    {
        QSemaphore gate;
        QSemaphore started;
        const int workers = PictureCache::DrawingPool().maxThreadCount();
        auto busy = [&](QSvgRenderer*) {
            started.release();
            gate.acquire();
            return PictureCache::Drawn{QImage(4, 4, QImage::Format_ARGB32_Premultiplied), {}};
        };
        // The frames differ because one key is drawn once and would occupy one worker. With 4
        // workers the frames are 10 to 13.
        for (int i = 0; i < workers; ++i) {
            PictureKey other = BaseKey();
            other.frame = 10 + i;
            PictureCache::DrawAhead(other, SHEET, busy);
        }
        // Returns once a drawing has begun on each worker, so the picture asked for next has to
        // queue.
        started.acquire(workers);
        std::atomic<int> workerCalls = 0, nowCalls = 0;
        PictureCache::DrawAhead(BaseKey(), SHEET, Filled(Qt::yellow, workerCalls));
        bool made = false;
        // The gate is still shut, so a Get that waited for a worker would never return. Red shows
        // that the caller's function drew the picture, not the queued yellow one.
        const PictureCache::Picture picture = PictureCache::Get(BaseKey(), Filled(Qt::red, nowCalls), &made);
        QVERIFY(made);
        QCOMPARE(ColourOf(picture), qRgb(255, 0, 0));
        gate.release(workers);
        PictureCache::DrawingPool().waitForDone();
        QCOMPARE(nowCalls.load(), 1);
        QCOMPARE(workerCalls.load(), 0);
        QCOMPARE(PictureCache::Get(BaseKey(), Filled(Qt::blue, nowCalls), &made).pixmap.cacheKey(),
                 picture.pixmap.cacheKey());
        QVERIFY(!made);
    }

    void finishedPictureNobodyTookIsKept()
    {
        std::atomic<int> calls = 0;
        PictureKey other = BaseKey();
        other.frame = 2;
        PictureCache::DrawAhead(BaseKey(), SHEET, Filled(Qt::yellow, calls));
        PictureCache::DrawingPool().waitForDone();
        // The next picture asked ahead moves the finished one out of the pending list.
        PictureCache::DrawAhead(other, SHEET, Filled(Qt::blue, calls));
        QCOMPARE(PictureCache::PendingCount(), 1);
        QVERIFY(PictureCache::Has(BaseKey()));
        // Starts as true so that the check for false proves Get wrote to it. The picture was
        // already moved to the kept ones, so taking it does not count as making it.
        bool made = true;
        QCOMPARE(ColourOf(PictureCache::Get(BaseKey(), Filled(Qt::red, calls), &made)), qRgb(255, 255, 0));
        QVERIFY(!made);
    }

    void clearDropsPicturesStillBeingDrawn()
    {
        QSemaphore gate;
        std::atomic<int> workerCalls = 0;
        PictureCache::DrawAhead(BaseKey(), SHEET, [&](QSvgRenderer*) {
            gate.acquire();
            ++workerCalls;
            QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::yellow);
            return PictureCache::Drawn{image, {}};
        });
        std::atomic<int> calls = 0;
        PictureKey kept = BaseKey();
        kept.frame = 3;
        // Puts a finished picture in the cache beside the pending one, so that Clear has both
        // kinds to drop.
        PictureCache::Get(kept, Filled(Qt::blue, calls));
        // Must come before Clear, which waits for the worker; with the gate shut neither would go
        // on.
        gate.release();
        PictureCache::Clear();  // waits for the worker, then drops its picture
        QCOMPARE(workerCalls.load(), 1);
        QCOMPARE(PictureCache::PendingCount(), 0);
        QVERIFY(!PictureCache::Has(BaseKey()));
        QVERIFY(!PictureCache::Has(kept));
        bool made = false;
        QCOMPARE(ColourOf(PictureCache::Get(BaseKey(), Filled(Qt::red, calls), &made)), qRgb(255, 0, 0));
        QVERIFY(made);
        QCOMPARE(ColourOf(PictureCache::Get(kept, Filled(Qt::green, calls), &made)), qRgb(0, 255, 0));
        // Blue before Clear, then red and green after it: both keys had to be drawn afresh.
        QCOMPARE(calls.load(), 3);
    }
};

PELLORIN_TEST_MAIN(TestPictureCache)
#include "tst_picturecache.moc"
