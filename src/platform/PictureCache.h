#pragma once
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>

class QThreadPool;

class QSvgRenderer;

// What a baked picture adds to the art: a drop shadow and a vertical smear,
// in the art's units, and the scale they were drawn at. As made: none, the
// plain art.
struct PictureEffects
{
    bool baked = false;  // a baked clip's picture (see BakedArtClip), even with no shadow or smear
    int scaleX = 0;      // device pixels per art unit, in thousandths
    int scaleY = 0;
    bool shadow = false;
    qreal shadowX = 0;
    qreal shadowY = 0;
    qreal shadowBlur = 0;
    QRgb shadowColor = 0;
    qreal smearLength = 0;  // 0: sharp
    qreal smearLevel = 0;
    bool operator==(const PictureEffects&) const = default;
};

// One rendered picture of drawn art: the art, its frame (-1: the background
// only), its size in device pixels (without the padding), the transparent
// padding around it, and the effects.
struct PictureKey
{
    QString art;
    int frame = -1;
    QSize size;
    int pad = 0;
    PictureEffects effects;
    bool operator==(const PictureKey&) const = default;
};
size_t qHash(const PictureKey& key, size_t seed = 0);

// The pictures of drawn art shared by everything that shows art: clips, baked
// clips, the answers' frames, grid rows. A picture is kept by its key within
// a budget of memory (least recently used first out), and one being drawn on
// a worker thread is drawn there once: whoever needs it meanwhile waits for
// that worker and takes its result. One still queued, its worker not started
// yet, is drawn by whoever needs it, and the worker skips it. The drawing
// threads run at lowered priority, so that they take no time from the UI
// thread's frames where cores are few.
//
// UI thread only. A worker runs nothing but its drawing and hands the picture
// back through its future, which the UI thread takes from the pending list.
class PictureCache
{
public:
    struct Picture
    {
        QPixmap pixmap;
        QRectF rect;  // what the drawing says the picture covers (baked: in the clip's units)
    };
    struct Drawn
    {
        QImage image;
        QRectF rect;
    };
    // Draws one picture with the renderer given: nullptr on the UI thread (the
    // art's own renderer), a worker's own one on a worker.
    using Draw = std::function<Drawn(QSvgRenderer* renderer)>;

    // The picture: kept, taken from the worker drawing it (waiting for it if
    // it is not done), or drawn now with `draw`. `made` (if given) tells
    // whether it was drawn now or taken from a worker, rather than kept.
    static Picture Get(const PictureKey& key, const Draw& draw, bool* made = nullptr);
    // Starts drawing the picture on a worker with a renderer of `sheet` (the
    // art file's text), unless it is kept or already being drawn.
    static void DrawAhead(const PictureKey& key, const QByteArray& sheet, Draw draw);
    // Kept or being drawn.
    static bool Has(const PictureKey& key);
    // Pictures being drawn ahead, or drawn and not yet taken.
    static int PendingCount();
    // How long, in all, Get has waited for workers still drawing (ms).
    static double WaitedMs();
    // The threads that draw ahead (WorkerDrain waits for them at exit).
    static QThreadPool& DrawingPool();
    // Drops the least recently used pictures until those kept cost at most
    // `kib` KiB (a picture still shown lives on with whoever shows it); the
    // budget stays as it was for what comes next.
    static void ReleaseDownTo(qsizetype kib);
    // Drops every picture, and every one still being drawn (after its worker
    // is done, since it draws from art that a reset may take away).
    static void Clear();
};
