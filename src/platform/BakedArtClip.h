#pragma once
#include "platform/ArtClip.h"
#include <QColor>
#include <QPointer>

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
// reference's scale never causes a new picture. Pictures are shared by all
// clips (by art, frame, pixel size and effects).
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

    explicit BakedArtClip(const QString& artName, QGraphicsItem* parent = nullptr);

    void SetRestReference(const Node* reference, qreal restScaleX, qreal restScaleY);
    void SetRestScale(qreal restScaleX, qreal restScaleY) { SetRestReference(this, restScaleX, restScaleY); }

    void SetShadow(const Shadow& shadow);
    void ClearShadow();
    bool HasShadow() const { return m_hasShadow; }

    // Motion blur along y: 0 (none) to 1 (the whole smear), over `length` art units.
    void SetMotionBlur(qreal amount, qreal length = 12);
    qreal MotionBlur() const { return m_blurAmount; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Pictures made by all baked clips so far; the shared cache.
    static int BakeCount();
    static void ClearCache();

private:
    struct Picture
    {
        QPixmap pixmap;
        QRectF rect;  // the clip-space rectangle the picture covers
    };
    QRectF Margins() const;  // extra room around the art for shadow and smear
    Picture PictureFor(qreal sx, qreal sy, qreal dpr, bool smeared);

    QPointer<const Node> m_reference;
    qreal m_restScaleX = 1;
    qreal m_restScaleY = 1;
    bool m_hasShadow = false;
    Shadow m_shadow;
    qreal m_blurAmount = 0;
    qreal m_blurLength = 12;
    QString m_sharpKey;
    Picture m_sharp;
    QString m_smearKey;
    Picture m_smear;
};
