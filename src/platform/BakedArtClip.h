#pragma once
#include "platform/ArtClip.h"
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QStringList>

class QSvgRenderer;

// An art clip for art that moves, swells and squashes: its current frame is
// drawn once into a picture at the size it has at rest, together with its
// drop shadow (and, on demand, a vertically smeared copy for motion blur),
// and every paint after that only draws that picture transformed. Moving,
// scaling or rotating the clip therefore costs one bitmap draw a frame
// instead of a vector render plus a blur.
//
// "At rest" is told by a reference node (the clip itself unless set) and the
// scale that node has when still: the picture is made for the device size the
// clip shows at when the reference is at that scale, so a tween of the
// reference's scale causes no new picture (but for one larger picture, made
// once, for swells well past the rest size). Pictures are kept in the picture
// cache shared by all art (by art, frame, pixel size and effects).
class BakedArtClip : public ArtClip
{
    Q_OBJECT
public:
    // A shadow in the art's own units: offset, blur size (box width) and colour.
    struct Shadow
    {
        QPointF offset{1.414, 1.414};
        qreal blur = 5;
        QColor color = QColor(0x33, 0x33, 0x33);
        bool operator==(const Shadow&) const = default;
    };

    // Shown larger than LARGE_FROM x its rest size, the clip draws a larger
    // picture, made once, at the level nearest its size (2, 3 or 5 x), pixel
    // for pixel: a swelling clip stays sharp, and its frames cost a plain
    // blit instead of a filtered scale, which is slow at large sizes.
    static constexpr qreal LARGE_FROM = 1.5;
    static qreal LargeLevel(qreal factor) { return factor <= 2.5 ? 2 : factor <= 3.8 ? 3 : 5; }

    explicit BakedArtClip(const QString& artName, QGraphicsItem* parent = nullptr);

    void SetRestReference(const Node* reference, qreal restScaleX, qreal restScaleY);
    void SetRestScale(qreal restScaleX, qreal restScaleY) { SetRestReference(this, restScaleX, restScaleY); }

    void SetShadow(const Shadow& shadow);
    void ClearShadow();
    bool HasShadow() const { return m_hasShadow; }

    // Motion blur along y: 0 (none) to 1 (the whole smear), over `length` art
    // units (a negative length keeps the one set before; 12 at first).
    void SetMotionBlur(qreal amount, qreal length = -1);
    qreal MotionBlur() const { return m_blurAmount; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Has the pictures of these frames (at rest, and smeared and larger if
    // asked) made on worker threads as soon as the clip's rest size on screen
    // is known (its next paint), so that showing them later costs no frame.
    void PrepareAhead(const QStringList& frames, bool withShadow, const Shadow& shadow, bool smear, bool large);
    // Its pictures are made ahead by PrepareAhead, not as a plain clip's.
    void PrerenderAsync() override {}

    // What one picture is made from, and the picture; made on any thread.
    struct Request
    {
        const SvgArt* art = nullptr;
        int frame = -1;
        QRectF content;  // the frame's bounds in art units
        qreal px = 1;    // device pixels per art unit
        qreal py = 1;
        bool hasShadow = false;
        Shadow shadow;
        qreal smearLength = 0;  // 0: sharp
        qreal blurLevel = 0;    // smeared: how much smear over the sharp picture (0.25 ... 1)
        QRectF Rect() const;    // the frame's bounds with room for the shadow
        PictureKey Key() const;
    };
    // The picture and the clip-space rectangle it covers.
    using Baked = PictureCache::Drawn;
    static Baked Bake(const Request& request, QSvgRenderer* renderer);

    // Pictures made by all baked clips so far.
    static int BakeCount();

private:
    using Picture = PictureCache::Picture;
    struct Ahead
    {
        QString frame;
        bool withShadow;
        Shadow shadow;
        bool smear;
        bool large;
    };
    static QRectF MarginsFor(bool hasShadow, const Shadow& shadow);
    QRectF Margins() const { return MarginsFor(m_hasShadow, m_shadow); }  // room for the shadow
    Request RequestFor(int frame, qreal px, qreal py, bool hasShadow, const Shadow& shadow, qreal smearLength,
                       qreal blurLevel = 0) const;
    // The picture at rest, or with motion blur at a level (0.25, 0.5, 0.75 or 1).
    Picture PictureFor(qreal sx, qreal sy, qreal dpr, qreal blurLevel = 0);
    void StartAhead(qreal restX, qreal restY, qreal dpr);

    QPointer<const Node> m_reference;
    qreal m_restScaleX = 1;
    qreal m_restScaleY = 1;
    bool m_hasShadow = false;
    Shadow m_shadow;
    qreal m_blurAmount = 0;
    qreal m_blurLength = 12;
    PictureKey m_sharpKey;
    Picture m_sharp;
    PictureKey m_smearKey;
    Picture m_smear;
    static constexpr int BLUR_LEVELS = 4;
    QList<Ahead> m_ahead;
};
