/*
 * Shows vector art by way of pictures made at device pixel size. paint turns the world transform
 * into a DeviceFrame and then draws the vectors directly, a held picture, the clip's own last
 * picture or one from the shared cache. PrerenderFrame computes its key through the same
 * DeviceFrameFor, so work done ahead is found only if the later paint arrives at the same size,
 * frame and part. DrawFrame does the rasterising for all of these pictures, and its padding has to
 * be subtracted again wherever a picture is placed.
 */
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/TextNode.h"
#include "platform/Tracer.h"
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPixmap>
#include <QtMath>

namespace {
// Raised only in SharedPicture and PaintHeld, not by the drawing function a worker runs.
int s_renderCount = 0;

constexpr int PAD = ArtClip::PICTURE_PAD;

// The art's bounds are left out of the key because callers derive them from the same art and
// frame.
PictureKey FrameKey(const QString& name, int frame, int w, int h, const QRect& part = QRect())
{
    return {name, frame, QSize(w, h), PAD, {}, part};
}

// Draws a frame (or a part of it) as a clip shows it, on the UI thread or a worker.
PictureCache::Draw FrameDrawing(const SvgArt* art, int frame, const QRectF& bounds, int w, int h,
                                const QRect& part = QRect())
{
    // Everything is captured by value except the art, a bare pointer that must outlive any drawing
    // still waiting.
    return [art, frame, bounds, w, h, part](QSvgRenderer* renderer) {
        return PictureCache::Drawn{ArtClip::DrawFrame(art, frame, bounds, w, h, renderer, PAD, part), {}};
    };
}
}  // namespace

QImage ArtClip::DrawFrame(const SvgArt* art, int frame, const QRectF& bounds, int w, int h, QSvgRenderer* renderer,
                          int pad, const QRect& part)
{
    QImage image(w + 2 * pad, h + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    // A part is drawn under the whole picture's transform, clipped, and cut
    // out: each of its pixels comes out exactly as in the whole.
    const QRect kept = part.isEmpty() ? image.rect() : part.adjusted(0, 0, 2 * pad, 2 * pad);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        // With pad 1, a part at x 10 and 5 wide keeps columns 10 to 16 of the padded image: its
        // own pixels sit at 11 to 15, with one extra column on each side.
        if (!part.isEmpty())
            p.setClipRect(kept);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // These apply to the art in reverse order: its top left goes to the origin, it is scaled
        // to w x h, then moved in by the padding.
        p.translate(pad, pad);
        p.scale(w / bounds.width(), h / bounds.height());
        p.translate(-bounds.topLeft());
        if (renderer)
            art->Render(&p, frame, renderer);
        else
            art->Render(&p, frame);
    }
    return part.isEmpty() ? image : image.copy(kept);
}

ArtClip::ArtClip(const QString& artName, QGraphicsItem* parent) : Node(parent), m_name(artName)
{
    m_art = ArtLibrary::FindSvgArt(artName);
    // Without art the clip stays usable but empty: m_frame remains -1 and the other methods test
    // m_art.
    if (!m_art) {
        SuperTracer::Log("ArtClip: no drawn art " + artName, 100);
        return;
    }
    setFlag(ItemHasNoContents, false);
    if (!m_art->FrameLabels().isEmpty())
        m_frame = 0;
}

bool ArtClip::GoToFrame(const QString& label)
{
    if (!m_art)
        return false;
    const int frame = m_art->FrameIndex(label);
    if (frame < 0)
        return false;
    if (frame != m_frame) {
        // Bounds depend on the frame, so the scene must be told before m_frame changes. The old
        // picture needs no clearing, as its key no longer matches.
        prepareGeometryChange();
        m_frame = frame;
        update();
    }
    return true;
}

QStringList ArtClip::FrameLabels() const { return m_art ? m_art->FrameLabels() : QStringList(); }

// m_frame leaves -1 only when art was found, so m_art needs no test of its own here.
QString ArtClip::CurrentFrame() const { return m_frame >= 0 ? m_art->FrameLabels().at(m_frame) : QString(); }

bool ArtClip::HasField(const QString& name) const { return m_art && m_art->Field(name); }

QRectF ArtClip::FieldRect(const QString& name) const
{
    const ArtField* field = m_art ? m_art->Field(name) : nullptr;
    return field ? field->rect : QRectF();
}

QStringList ArtClip::FieldNames() const { return m_art ? m_art->FieldNames() : QStringList(); }

TextNode* ArtClip::TextField(const QString& name)
{
    if (TextNode* existing = m_textFields.value(name))
        return existing;
    const ArtField* field = m_art ? m_art->Field(name) : nullptr;
    if (!field) {
        SuperTracer::Log("ArtClip: " + m_name + " has no field " + name, 100);
        return nullptr;
    }
    // The clip owns the field as its child and the hash only remembers the pointer, so callers
    // must not delete it.
    auto* text = new TextNode(this);
    text->setPos(field->rect.topLeft());
    text->SetFieldSize(field->rect.width(), field->rect.height());
    text->SetDefaultTextFormat(field->format);
    text->SetTextFormat(field->format);
    text->SetMultiline(field->wrap);
    text->SetWordWrap(field->wrap);
    text->SetSelectable(false);
    if (!field->text.isEmpty())
        text->SetText(field->text);
    m_textFields.insert(name, text);
    return text;
}

QRectF ArtClip::ContentRect() const { return m_art ? m_art->Bounds(m_frame) : QRectF(); }

QRectF ArtClip::boundingRect() const
{
    // A little room for the pixel grid snapping and anti-aliased edges.
    return ContentRect().adjusted(-2, -2, 2, 2);
}

void ArtClip::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_art)
        return;
    const QRectF bounds = ContentRect();
    if (bounds.isEmpty())
        return;
    const QTransform world = painter->worldTransform();
    // A picture can only stand in for an upright, unmirrored view; rotation, shear and zero or
    // negative scales go to the vector renderer.
    if (world.type() > QTransform::TxScale || world.m11() <= 0 || world.m22() <= 0) {
        m_art->Render(painter, m_frame);
        return;
    }
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const DeviceFrame target = DeviceFrameFor(world, dpr);
    if (m_holdFactor > 0) {
        PaintHeld(painter, target, dpr);
        return;
    }
    // The clip keeps its own picture too, so a clip on screen never loses it
    // when others push it out of the shared cache.
    QPixmap pixmap = target.key == m_pixmapKey ? m_pixmap
                                               : SharedPicture(m_art, m_name, m_frame, target.w, target.h, target.part);
    m_pixmap = pixmap;
    m_pixmapKey = target.key;
    // Set on the local copy after m_pixmap was stored, so the kept picture retains its own ratio.
    pixmap.setDevicePixelRatio(dpr);
    painter->save();
    painter->setWorldTransform(QTransform());
    // Rounding to whole device pixels keeps the picture from being resampled. A left edge at 10.4
    // gives 10 - 1 = 9, which puts the art itself at pixel 10; at a ratio of 2 that is drawn at
    // 4.5.
    const QPointF at(qRound(target.device.left()) - PAD + target.part.x(),
                     qRound(target.device.top()) - PAD + target.part.y());
    painter->drawPixmap(at / dpr, pixmap);
    painter->restore();
}

QPixmap ArtClip::SharedPicture(const SvgArt* art, const QString& name, int frame, int w, int h, const QRect& part)
{
    bool made = false;
    QPixmap pixmap = PictureCache::Get(FrameKey(name, frame, w, h, part),
                                       FrameDrawing(art, frame, art->Bounds(frame), w, h, part), &made).pixmap;
    if (made)
        ++s_renderCount;
    return pixmap;
}

ArtClip::DeviceFrame ArtClip::DeviceFrameFor(const QTransform& world, qreal dpr, int frame) const
{
    const QRectF bounds = m_art ? m_art->Bounds(frame) : QRectF();
    DeviceFrame f;
    f.device = QRectF(world.map(bounds.topLeft()) * dpr,
                      QSizeF(bounds.width() * world.m11(), bounds.height() * world.m22()) * dpr);
    // The small subtraction absorbs floating-point noise: 100.0000004 stays 100 pixels instead of
    // becoming 101, while 50.2 still becomes 51. Tiny art gets at least one pixel.
    f.w = qMax(1, qCeil(f.device.width() - 1e-6));
    f.h = qMax(1, qCeil(f.device.height() - 1e-6));
    if (!m_shownPart.isEmpty() && !bounds.isEmpty()) {
        // The shown part in the picture's pixels, widened to whole pixels.
        const qreal kx = f.w / bounds.width();
        const qreal ky = f.h / bounds.height();
        const QRectF shown = m_shownPart.intersected(bounds).translated(-bounds.topLeft());
        // QRect corners are inclusive, hence the - 1. At 2.5 pixels per unit, a shown range of
        // 10.2 to 20.2 maps to 25.5 to 50.5 and gives pixels 25 to 50.
        const QRect part = QRect(QPoint(qFloor(shown.left() * kx), qFloor(shown.top() * ky)),
                                 QPoint(qCeil(shown.right() * kx) - 1, qCeil(shown.bottom() * ky) - 1))
                               .intersected(QRect(0, 0, f.w, f.h));
        // A part that covers the whole picture leaves f.part empty, so its key equals that of a
        // clip with no shown part and both share one picture.
        if (part.isEmpty())
            f.part = QRect(0, 0, 1, 1);  // nothing shows: one pixel stands in
        else if (part != QRect(0, 0, f.w, f.h))
            f.part = part;
    }
    f.key = FrameKey(m_name, frame, f.w, f.h, f.part);
    return f;
}

void ArtClip::SetShownPart(const QRectF& part)
{
    if (part == m_shownPart)
        return;
    // The bounding rectangle ignores the shown part, so a repaint is enough; the part is in the
    // key, which retires the old picture.
    m_shownPart = part;
    update();
}

void ArtClip::PaintHeld(QPainter* painter, const DeviceFrame& target, qreal dpr)
{
    const int heldW = m_heldPixmap.width() - 2 * PAD;
    // Only the width is compared. A clip 100 pixels wide held at 1.2 gets a 120 pixel picture,
    // reused while the target is 60 to 123 wide; at 124 a new one is made, 149 wide.
    const bool usable = !m_heldPixmap.isNull() && m_heldFrame == m_frame && target.w <= heldW * 1.03 &&
                        target.w >= heldW * 0.5;
    if (!usable) {
        const int w = qMax(1, qCeil(target.w * m_holdFactor));
        const int h = qMax(1, qCeil(target.h * m_holdFactor));
        // Held pictures belong to this clip alone: they bypass the shared cache and contain the
        // whole art, whatever the shown part is.
        m_heldPixmap = QPixmap::fromImage(DrawFrame(m_art, m_frame, ContentRect(), w, h, nullptr));
        m_heldFrame = m_frame;
        ++s_renderCount;
    }
    // The picture, padding included, scaled so that its art covers the device rect.
    const qreal kx = target.device.width() / (m_heldPixmap.width() - 2 * PAD);
    // The padding shrinks with the art, so it is scaled too: a 120 pixel picture shown at 60 has a
    // factor of 0.5 and starts half a pixel further out. The position is not rounded, unlike in
    // paint, which lets the size change smoothly.
    const qreal ky = target.device.height() / (m_heldPixmap.height() - 2 * PAD);
    const QRectF dest(target.device.left() - PAD * kx, target.device.top() - PAD * ky, m_heldPixmap.width() * kx,
                      m_heldPixmap.height() * ky);
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(QRectF(dest.topLeft() / dpr, dest.size() / dpr), m_heldPixmap, QRectF(m_heldPixmap.rect()));
    painter->restore();
}

void ArtClip::HoldPicture(qreal peakFactor)
{
    // The lower limit of 1 also keeps the factor above 0, the value that means not held. Each call
    // drops the present picture, even when the factor is unchanged.
    m_holdFactor = qMax<qreal>(1, peakFactor);
    m_heldPixmap = QPixmap();
    update();
}

void ArtClip::ReleasePicture()
{
    if (m_holdFactor <= 0)
        return;
    m_holdFactor = 0;
    m_heldPixmap = QPixmap();
    update();
}

void ArtClip::HoldPictures(QGraphicsItem* root, qreal peakFactor)
{
    if (!root)
        return;
    if (auto* clip = qobject_cast<ArtClip*>(root->toGraphicsObject()))
        clip->HoldPicture(peakFactor);
    // Children are visited whether or not this item is a clip, and hidden ones are included.
    for (QGraphicsItem* child : root->childItems())
        HoldPictures(child, peakFactor);
}

void ArtClip::ReleasePictures(QGraphicsItem* root)
{
    if (!root)
        return;
    if (auto* clip = qobject_cast<ArtClip*>(root->toGraphicsObject()))
        clip->ReleasePicture();
    for (QGraphicsItem* child : root->childItems())
        ReleasePictures(child);
}

void ArtClip::PrerenderAsync() { PrerenderFrame(m_frame); }

void ArtClip::PrerenderFrameAsync(const QString& label)
{
    if (m_art && m_art->FrameIndex(label) >= 0)
        PrerenderFrame(m_art->FrameIndex(label));
}

void ArtClip::PrerenderFrame(int frame)
{
    if (!m_art || !scene() || scene()->views().isEmpty() || m_art->Bounds(frame).isEmpty())
        return;
    const QGraphicsView* view = scene()->views().constFirst();
    // This has to reproduce the transform paint will see. If the clip is moved to another scale
    // afterwards, the key differs and paint does not use this picture.
    const QTransform world = sceneTransform() * view->viewportTransform();
    if (world.type() > QTransform::TxScale || world.m11() <= 0 || world.m22() <= 0)
        return;
    const DeviceFrame target = DeviceFrameFor(world, view->devicePixelRatioF(), frame);
    if (target.key == m_pixmapKey)
        return;
    // The art is measured here, on the UI thread.
    PictureCache::DrawAhead(target.key, m_art->SheetData(),
                            FrameDrawing(m_art, frame, m_art->Bounds(frame), target.w, target.h, target.part));
}

void ArtClip::PrerenderAllAsync(QGraphicsItem* root)
{
    if (!root)
        return;
    // The call is virtual, so a derived clip can prepare its pictures in its own way.
    if (auto* clip = qobject_cast<ArtClip*>(root->toGraphicsObject()))
        clip->PrerenderAsync();
    // What is hidden under the root (a button's other looks) waits for its turn.
    for (QGraphicsItem* child : root->childItems())
        if (child->isVisibleTo(root))
            PrerenderAllAsync(child);
}

int ArtClip::RenderCount() { return s_renderCount; }

int ArtClip::PendingCount() { return PictureCache::PendingCount(); }

// Clips keep their own last or held picture, so those on screen go on showing it until they need a
// different one.
void ArtClip::ClearCache() { PictureCache::Clear(); }
