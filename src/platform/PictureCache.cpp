#include "platform/PictureCache.h"
#include "platform/WorkerPriority.h"
#include <QCache>
#include <QElapsedTimer>
#include <QFuture>
#include <QHash>
#include <QSvgRenderer>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <memory>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

size_t qHash(const PictureKey& key, size_t seed)
{
    const PictureEffects& e = key.effects;
    return qHashMulti(seed, key.art, key.frame, key.size.width(), key.size.height(), key.pad, e.baked, e.scaleX,
                      e.scaleY, e.shadow, e.shadowX, e.shadowY, e.shadowBlur, e.shadowColor, e.smearLength,
                      e.smearLevel);
}

namespace {
// A picture queued for a worker. Whoever starts it first, the worker or the
// UI thread needing it now, draws it; the other leaves it.
struct Pending
{
    enum : int { QUEUED, STARTED, TAKEN };
    QFuture<PictureCache::Drawn> drawing;
    std::shared_ptr<std::atomic<int>> state;

    // For the UI thread: true when the worker had not started it, which now never will.
    bool Take() const
    {
        int queued = QUEUED;
        return state->compare_exchange_strong(queued, TAKEN);
    }
};

struct Store
{
    // The cost is in KiB. Room for a few full-screen backgrounds at
    // 1080 x 1920, many buttons and a meter's baked pictures.
    QCache<PictureKey, PictureCache::Picture> kept{64 * 1024};
    QHash<PictureKey, Pending> pending;
    qint64 waitedNs = 0;
};

Store& TheStore()
{
    static Store store;
    return store;
}
}  // namespace

QThreadPool& PictureCache::DrawingPool()
{
    // Apart from the global pool, which the raster paint engine uses to split
    // the UI thread's large fills and blits over threads and waits for: a
    // long drawing queued there would hold a frame's paint up. Leaves the
    // global pool a core of its own where there are few.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        return p;
    }();
    return *pool;
}

namespace {

PictureCache::Picture Keep(const PictureKey& key, PictureCache::Drawn drawn)
{
    PictureCache::Picture picture{QPixmap::fromImage(std::move(drawn.image)), drawn.rect};
    const qsizetype cost = qMax<qsizetype>(1, qsizetype(picture.pixmap.width()) * picture.pixmap.height() / 256);
    TheStore().kept.insert(key, new PictureCache::Picture(picture), cost);
    return picture;
}

// Pictures drawn ahead that nobody took yet go to the kept ones, so that
// nothing waits in the pending list for ever outside the budget.
void KeepFinished()
{
    auto& pending = TheStore().pending;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->drawing.isFinished()) {
            Keep(it.key(), it->drawing.result());
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace

PictureCache::Picture PictureCache::Get(const PictureKey& key, const Draw& draw, bool* made)
{
    Store& store = TheStore();
    if (made)
        *made = false;
    if (Picture* kept = store.kept.object(key))
        return *kept;
    Drawn drawn;
    auto pending = store.pending.find(key);
    if (pending != store.pending.end() && !pending->drawing.isFinished() && pending->Take()) {
        store.pending.erase(pending);
        drawn = draw(nullptr);
    } else if (pending != store.pending.end()) {
        QElapsedTimer waited;
        waited.start();
        drawn = pending->drawing.result();  // waits only if the worker is still drawing
        store.waitedNs += waited.nsecsElapsed();
        store.pending.erase(pending);
    } else {
        drawn = draw(nullptr);
    }
    if (made)
        *made = true;
    return Keep(key, std::move(drawn));
}

void PictureCache::ReleaseDownTo(qsizetype kib)
{
    auto& kept = TheStore().kept;
    const qsizetype budget = kept.maxCost();
    if (kib >= kept.totalCost())
        return;
    kept.setMaxCost(qMax<qsizetype>(0, kib));
    kept.setMaxCost(budget);
}

void PictureCache::DrawAhead(const PictureKey& key, const QByteArray& sheet, Draw draw)
{
    KeepFinished();
    if (Has(key))
        return;
    auto state = std::make_shared<std::atomic<int>>(Pending::QUEUED);
    QFuture<Drawn> drawing = QtConcurrent::run(&DrawingPool(), [sheet, draw = std::move(draw), state] {
        int queued = Pending::QUEUED;
        if (!state->compare_exchange_strong(queued, Pending::STARTED))
            return Drawn{};  // the UI thread drew it meanwhile
        WorkerPriority::LowerThisThread();
        QSvgRenderer renderer(sheet);
        return draw(&renderer);
    });
    TheStore().pending.insert(key, Pending{drawing, state});
}

double PictureCache::WaitedMs() { return TheStore().waitedNs / 1e6; }

bool PictureCache::Has(const PictureKey& key)
{
    const Store& store = TheStore();
    return store.kept.contains(key) || store.pending.contains(key);
}

int PictureCache::PendingCount() { return int(TheStore().pending.size()); }

void PictureCache::Clear()
{
    Store& store = TheStore();
    for (Pending& drawing : store.pending)
        drawing.drawing.waitForFinished();
    store.pending.clear();
    store.kept.clear();
}
