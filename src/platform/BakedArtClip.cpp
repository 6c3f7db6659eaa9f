/*
 * Draws art once into a bitmap, with an optional shadow and vertical smear, and from then on
 * paints that bitmap under the item's transform. Each paint works out the device size the art has
 * at rest, and PictureFor turns it into a Request whose Key finds the picture in the shared cache,
 * or Bake makes it. Bake takes its whole input from the Request and the renderer, so StartAhead
 * can queue the same work in advance. Frames given to PrepareAhead wait for a paint, because the
 * rest size on screen is worked out only there.
 */
#include "platform/BakedArtClip.h"
#include "platform/ArtLibrary.h"
#include <utility>
#include <QPainter>
#include <QtMath>

namespace {
// Rises only in PictureFor, when the cache reports that the call made the picture. Work queued by
// StartAhead does not add to it.
int s_bakeCount = 0;

// The pixel size of `rect` (art units) at px x py device pixels per unit.
QSize PixelsOf(const QRectF& rect, qreal px, qreal py)
{
    // Rounds up so that no partial pixel is cut off. The 1e-6 keeps float noise from adding a
    // pixel: 20.0000000001 stays 20 instead of becoming 21. An empty rect still gives 1 x 1, a
    // size an image can have.
    return QSize(qMax(1, qCeil(rect.width() * px - 1e-6)), qMax(1, qCeil(rect.height() * py - 1e-6)));
}

// One pass of a box blur over `count` values `step` apart, `r` each side,
// in place. Running sums: the cost is independent of the radius.
template <typename T>
void BoxLine(T* data, int count, int step, int r, std::vector<int>& tmp)
{
    // The originals are copied out first, because the loop overwrites `data` while the running sum
    // still has to subtract old values.
    tmp.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        tmp[size_t(i)] = int(data[i * step]);
    // The divisor stays the same at both ends, so values beyond the line count as zero and the
    // edges fade: with r = 1, 90 0 0 becomes 30 30 0.
    const int window = 2 * r + 1;
    int sum = 0;
    // Holds the first r values; the main loop adds value i + r before it writes, so the sum then
    // covers i - r to i + r.
    for (int i = 0; i < r && i < count; ++i)
        sum += tmp[size_t(i)];
    for (int i = 0; i < count; ++i) {
        if (i + r < count)
            sum += tmp[size_t(i + r)];
        data[i * step] = T(sum / window);
        if (i - r >= 0)
            sum -= tmp[size_t(i - r)];
    }
}

// A box blur of one 8-bit plane (w x h, rows `stride` apart), `passes` times each way.
void BlurPlane(quint8* plane, int w, int h, int stride, int step, int rx, int ry, int passes)
{
    std::vector<int> tmp;
    for (int pass = 0; pass < passes; ++pass) {
        // Along a row the neighbours are `step` bytes apart, down a column `stride` bytes. A
        // radius of 0 would only copy the line onto itself, so that direction is skipped.
        if (rx > 0)
            for (int y = 0; y < h; ++y)
                BoxLine(plane + y * stride, w, step, rx, tmp);
        if (ry > 0)
            for (int x = 0; x < w; ++x)
                BoxLine(plane + x * step, h, stride, ry, tmp);
    }
}

// Blurs every channel of a premultiplied ARGB image.
void BlurImage(QImage& image, int rx, int ry, int passes)
{
    // The four channels get the same treatment, so their byte order does not matter. Premultiplied
    // colour is at most alpha in each pixel, and equal windows with equal rounding keep it so
    // after the blur.
    quint8* bits = image.bits();
    for (int channel = 0; channel < 4; ++channel)
        BlurPlane(bits + channel, image.width(), image.height(), int(image.bytesPerLine()), 4, rx, ry, passes);
}

// The shadow of `art`: its alpha blurred (close to a Gaussian: two box
// passes each way), filled with `color`, moved by `offset` pixels.
QImage ShadowOf(const QImage& art, const QColor& color, QPointF offset, qreal blurX, qreal blurY)
{
    const int w = art.width();
    const int h = art.height();
    const int dx = qRound(offset.x());
    const int dy = qRound(offset.y());
    std::vector<quint8> alpha(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        // Row y takes its alpha from row y - dy, so an offset of 3 puts row 2 into row 5. The
        // image does not grow: what moves past its edge is lost, which is why Request::Rect
        // already holds the shadow's margins.
        const int sy = y - dy;
        if (sy < 0 || sy >= h)
            continue;
        const QRgb* src = reinterpret_cast<const QRgb*>(art.constScanLine(sy));
        for (int x = 0; x < w; ++x) {
            const int sx = x - dx;
            if (sx >= 0 && sx < w)
                alpha[size_t(y) * size_t(w) + size_t(x)] = quint8(qAlpha(src[sx]));
        }
    }
    // Two passes of radius blur / 4 reach about half the blur size each way: 20 pixels give radius
    // 5 and a reach of 10. Below 2 pixels the radius rounds to 0 and the edge stays hard.
    BlurPlane(alpha.data(), w, h, w, 1, qMax(0, qRound(blurX / 4)), qMax(0, qRound(blurY / 4)), 2);
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    const int ca = color.alpha();
    for (int y = 0; y < h; ++y) {
        QRgb* out = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        const quint8* a = alpha.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            // The blurred alpha is scaled by the colour's own alpha, and the colour is then
            // multiplied by the result, as the premultiplied format requires: red 51 at v = 128 is
            // stored as 25.
            const int v = a[x] * ca / 255;
            out[x] = qRgba(color.red() * v / 255, color.green() * v / 255, color.blue() * v / 255, v);
        }
    }
    return shadow;
}
}  // namespace

BakedArtClip::BakedArtClip(const QString& artName, QGraphicsItem* parent) : ArtClip(artName, parent) {}

void BakedArtClip::SetRestReference(const Node* reference, qreal restScaleX, qreal restScaleY)
{
    // Held in a QPointer, so a destroyed reference reads as null and paint falls back to the clip
    // itself. The bounding rect does not depend on these values, so a repaint is enough.
    m_reference = reference;
    m_restScaleX = restScaleX;
    m_restScaleY = restScaleY;
    update();
}

void BakedArtClip::SetShadow(const Shadow& shadow)
{
    // ClearShadow leaves m_shadow as it was, so an equal shadow counts as no change only while the
    // shadow is switched on.
    if (m_hasShadow && m_shadow == shadow)
        return;
    // Must come before the fields change, because boundingRect reads them and the scene needs to
    // know the old area.
    prepareGeometryChange();
    m_hasShadow = true;
    m_shadow = shadow;
    update();
}

void BakedArtClip::ClearShadow()
{
    if (!m_hasShadow)
        return;
    prepareGeometryChange();
    m_hasShadow = false;
    update();
}

void BakedArtClip::SetMotionBlur(qreal amount, qreal length)
{
    amount = qBound<qreal>(0, amount, 1);
    if (length < 0)
        length = m_blurLength;
    // qFuzzyCompare is relative and does not work against 0, hence the 1 added to both sides.
    if (qFuzzyCompare(amount + 1, m_blurAmount + 1) && length == m_blurLength)
        return;
    // The bounding rect depends on whether there is blur and on its length, not on the amount. A
    // step from 0.3 to 0.8 therefore only repaints.
    if ((amount > 0) != (m_blurAmount > 0) || length != m_blurLength)
        prepareGeometryChange();
    m_blurAmount = amount;
    m_blurLength = length;
    update();
}

QRectF BakedArtClip::MarginsFor(bool hasShadow, const Shadow& shadow)
{
    QRectF m;  // left, top, right, bottom as x, y, width, height
    if (hasShadow) {
        const qreal spread = shadow.blur;
        // The offset takes room from the side it points away from and adds to the other: blur 5
        // with offset 1.414 gives 3.586 on the left and 6.414 on the right. An offset larger than
        // the blur leaves 0, not a negative margin.
        m = QRectF(qMax<qreal>(0, spread - shadow.offset.x()), qMax<qreal>(0, spread - shadow.offset.y()),
                   spread + qMax<qreal>(0, shadow.offset.x()), spread + qMax<qreal>(0, shadow.offset.y()));
    }
    return m;
}

QRectF BakedArtClip::boundingRect() const
{
    const QRectF m = Margins();
    // Bake rounds its pixel sizes up, so a picture can reach a little past the exact margins; the
    // 2 extra units leave slack for that.
    QRectF r = ContentRect().adjusted(-m.x() - 2, -m.y() - 2, m.width() + 2, m.height() + 2);
    if (m_blurAmount > 0)
        r.adjust(0, -m_blurLength / 2, 0, m_blurLength / 2);
    return r;
}

QRectF BakedArtClip::Request::Rect() const
{
    const QRectF m = MarginsFor(hasShadow, shadow);
    return content.adjusted(-m.x(), -m.y(), m.width(), m.height());
}

PictureKey BakedArtClip::Request::Key() const
{
    PictureEffects effects;
    effects.baked = true;
    // Scales are compared in thousandths, so 1.2344 and 1.2341 share one picture.
    effects.scaleX = qRound(px * 1000);
    effects.scaleY = qRound(py * 1000);
    // Shadow and smear values enter the key only when they are used. A shadow that is switched off
    // thus cannot split otherwise equal pictures.
    if (hasShadow) {
        effects.shadow = true;
        effects.shadowX = shadow.offset.x();
        effects.shadowY = shadow.offset.y();
        effects.shadowBlur = shadow.blur;
        effects.shadowColor = shadow.color.rgba();
    }
    if (smearLength > 0) {
        effects.smearLength = smearLength;
        effects.smearLevel = blurLevel;
    }
    return {art->Name(), frame, PixelsOf(Rect(), px, py), 0, effects};
}

// Art() must not be null here: paint returns early without art, and StartAhead skips such entries.
// Apart from the art pointer the request holds its own copies, so later changes to the clip do not
// reach it.
BakedArtClip::Request BakedArtClip::RequestFor(int frame, qreal px, qreal py, bool hasShadow, const Shadow& shadow,
                                               qreal smearLength, qreal blurLevel) const
{
    Request r;
    r.art = Art();
    r.frame = frame;
    r.content = Art()->Bounds(frame);  // measured here, on the UI thread
    r.px = px;
    r.py = py;
    r.hasShadow = hasShadow;
    r.shadow = shadow;
    r.smearLength = smearLength;
    r.blurLevel = blurLevel;
    return r;
}

BakedArtClip::Baked BakedArtClip::Bake(const Request& r, QSvgRenderer* renderer)
{
    const QRectF rect = r.Rect();
    const QSize size = PixelsOf(rect, r.px, r.py);
    const int w = size.width();
    const int h = size.height();
    // The bake has its own margins for the shadow, so the padding is cut off.
    const int pad = ArtClip::PICTURE_PAD;
    const QImage art = ArtClip::DrawFrame(r.art, r.frame, rect, w, h, renderer).copy(pad, pad, w, h);
    QImage result = art;
    if (r.hasShadow) {
        result = ShadowOf(art, r.shadow.color, QPointF(r.shadow.offset.x() * r.px, r.shadow.offset.y() * r.py),
                          r.shadow.blur * r.px, r.shadow.blur * r.py);
        // ShadowOf returns the shadow alone, so the art is drawn over it and the shadow shows
        // around it and through translucent parts.
        QPainter p(&result);
        p.drawImage(0, 0, art);
    }
    if (r.smearLength <= 0)
        return {result, rect};
    // Serves as both the added margin and the blur radius, so the smear just reaches the new
    // edges. A length of 12 units at 2 pixels per unit gives 12 rows above and below and a window
    // of 25.
    const int extra = qCeil(r.smearLength / 2 * r.py);
    QImage smear(result.width(), result.height() + 2 * extra, QImage::Format_ARGB32_Premultiplied);
    smear.fill(Qt::transparent);
    {
        QPainter p(&smear);
        p.drawImage(0, extra, result);
    }
    BlurImage(smear, 0, extra, 1);
    // The smear over a fading sharp picture, in one picture: one plain draw a frame.
    QImage blend(smear.size(), QImage::Format_ARGB32_Premultiplied);
    blend.fill(Qt::transparent);
    {
        QPainter p(&blend);
        p.setOpacity(r.blurLevel);
        p.drawImage(0, 0, smear);
        // The sharp picture fades as the smear grows, but not completely: its opacity is 0.825 at
        // level 0.25 and still 0.3 at level 1.
        p.setOpacity(1 - 0.7 * r.blurLevel);
        p.drawImage(0, extra, result);
    }
    // Grows by the whole pixels really added, not by half the length, so picture and rect keep the
    // same scale: 12 units at 1.3 pixels per unit need 8 pixels, or 6.15 units.
    return {blend, rect.adjusted(0, -extra / r.py, 0, extra / r.py)};
}

void BakedArtClip::PrepareAhead(const QStringList& frames, bool withShadow, const Shadow& shadow, bool smear,
                                bool large)
{
    for (const QString& label : frames)
        m_ahead.append({label, withShadow, shadow, smear, large});
    update();
}

void BakedArtClip::StartAhead(qreal restX, qreal restY, qreal dpr)
{
    // The queue is emptied before the work starts, so each entry is handled once. An entry whose
    // label gives no frame is dropped, not tried again at a later paint.
    const QList<Ahead> ahead = std::exchange(m_ahead, {});
    for (const Ahead& a : ahead) {
        const int frame = Art() ? Art()->FrameIndex(a.frame) : -1;
        if (frame < 0)
            continue;
        QList<Request> requests = {RequestFor(frame, restX * dpr, restY * dpr, a.withShadow, a.shadow, 0)};
        // Only the 2 x and 3 x pictures are made ahead; the 5 x one waits until a paint asks for
        // it.
        if (a.large)  // the swells of a tap: up to 3.6 x
            for (qreal level : {LargeLevel(2), LargeLevel(3)})
                requests.append(
                    RequestFor(frame, restX * dpr * level, restY * dpr * level, a.withShadow, a.shadow, 0));
        // These are the same quarter steps that paint rounds to. The smear length is the one set
        // now, and a later change of length leads to other keys.
        if (a.smear)
            for (int level = 1; level <= BLUR_LEVELS; ++level)
                requests.append(RequestFor(frame, restX * dpr, restY * dpr, a.withShadow, a.shadow, m_blurLength,
                                           qreal(level) / BLUR_LEVELS));
        // The lambda holds its own copy of the request, since the job may run after this loop has
        // ended.
        for (const Request& r : requests)
            PictureCache::DrawAhead(r.Key(), r.art->SheetData(),
                                    [r](QSvgRenderer* renderer) { return Bake(r, renderer); });
    }
}

// Keeps the last sharp and the last smeared picture in the clip, so repeated paints with the same
// key skip the shared cache. Rest-size and enlarged pictures share the sharp slot, so crossing
// LARGE_FROM goes back to the cache.
BakedArtClip::Picture BakedArtClip::PictureFor(qreal sx, qreal sy, qreal dpr, qreal blurLevel)
{
    const bool smeared = blurLevel > 0;
    const Request request = RequestFor(CurrentFrameIndex(), sx * dpr, sy * dpr, m_hasShadow, m_shadow,
                                       smeared ? m_blurLength : 0, blurLevel);
    const PictureKey key = request.Key();
    PictureKey& ownKey = smeared ? m_smearKey : m_sharpKey;
    Picture& own = smeared ? m_smear : m_sharp;
    if (key == ownKey)
        return own;
    bool made = false;
    own = PictureCache::Get(key, [&request](QSvgRenderer* renderer) { return Bake(request, renderer); }, &made);
    if (made)
        ++s_bakeCount;
    ownKey = key;
    return own;
}

void BakedArtClip::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!Art() || ContentRect().isEmpty())
        return;
    const QTransform world = painter->worldTransform();
    // The lengths of the transformed unit axes give the scale whatever the rotation: a quarter
    // turn at scale 2 has m11 = 0 and m12 = 2, and still gives 2.
    const qreal wsx = std::hypot(world.m11(), world.m12());
    const qreal wsy = std::hypot(world.m21(), world.m22());
    const Node* ref = m_reference ? m_reference.data() : this;
    // The world transform with the reference at its rest scale: take the
    // reference's own transform out and put the rest scale in its place.
    bool invertible = false;
    const QTransform chain = ref == this ? QTransform() : itemTransform(ref);
    const QTransform refLocal = ref->parentItem() ? ref->itemTransform(ref->parentItem()) : ref->sceneTransform();
    // `world` is chain, then refLocal, then everything above the reference, so undoing the first
    // two leaves the last. With the reference at 1.5 in a view scaled by 2, world is 3 and this is
    // 2. A reference scaled to 0 has no inverse, and nothing is painted.
    const QTransform parentWorld = (chain * refLocal).inverted(&invertible) * world;
    if (wsx <= 0 || wsy <= 0 || !invertible)
        return;
    const QTransform restWorld = chain * QTransform::fromScale(m_restScaleX, m_restScaleY) * parentWorld;
    // Rounded so that float noise in a chain of transforms makes no new picture.
    const qreal restX = std::round(std::hypot(restWorld.m11(), restWorld.m12()) * 1000) / 1000;
    const qreal restY = std::round(std::hypot(restWorld.m21(), restWorld.m22()) * 1000) / 1000;
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    if (!m_ahead.isEmpty())
        StartAhead(restX, restY, dpr);
    // A turn by a whole circle leaves float noise in the matrix; it counts as none.
    const bool upright = world.type() <= QTransform::TxShear && std::abs(world.m12()) < 1e-9 &&
                         std::abs(world.m21()) < 1e-9 && world.m11() > 0 && world.m22() > 0;
    // Rotated or mirrored art can have the rest lengths too, but the one-to-one draw drops the
    // transform, so it also has to be upright.
    const bool atRest = upright &&
                        std::abs(wsx - restX) < 1e-3 && std::abs(wsy - restY) < 1e-3;

    // The picture comes by value because the pixel ratio is set on it below, which must not alter
    // the copy the clip keeps.
    auto draw = [&](Picture picture, qreal opacity, bool smooth = true) {
        if (opacity <= 0)
            return;
        painter->save();
        painter->setOpacity(painter->opacity() * opacity);
        if (atRest) {
            // Pixel-aligned, one to one: as sharp as the vector art.
            const QPointF device = world.map(picture.rect.topLeft()) * dpr;
            picture.pixmap.setDevicePixelRatio(dpr);
            // The position is already mapped through the world transform, so that transform has to
            // go or it would apply twice. Rounding is done in device pixels: 10.3 at ratio 2 is
            // 20.6, becomes 21 and is drawn at 10.5.
            painter->setWorldTransform(QTransform());
            painter->drawPixmap(QPointF(qRound(device.x()), qRound(device.y())) / dpr, picture.pixmap);
        } else {
            painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            painter->drawPixmap(picture.rect, picture.pixmap, QRectF(picture.pixmap.rect()));
        }
        painter->restore();
    };
    if (m_blurAmount > 0) {
        // The amount is rounded up to a quarter, 0.3 to 0.5, so a blur tween needs at most four
        // smeared pictures per frame and size. Blur is tested before swelling, so blurred art is
        // scaled up from its rest-size picture.
        draw(PictureFor(restX, restY, dpr, std::ceil(m_blurAmount * BLUR_LEVELS) / BLUR_LEVELS), 1);
    } else if (const qreal k = std::max(wsx / restX, wsy / restY); k > LARGE_FROM) {
        // Swollen well past its rest size: a larger picture within a quarter
        // of the size shown, so unfiltered scaling looks clean.
        const qreal level = LargeLevel(k);
        draw(PictureFor(restX * level, restY * level, dpr), 1, false);
    } else {
        draw(PictureFor(restX, restY, dpr), 1);
    }
}

int BakedArtClip::BakeCount() { return s_bakeCount; }
