#pragma once
#include "platform/Node.h"
#include "platform/PictureCache.h"
#include <QHash>
#include <QPixmap>

class QSvgRenderer;
class SvgArt;
class TextNode;

// The generic clip for drawn art: shows one art item of the art library
// (background plus the current frame), with its named fields. The current
// frame label is a property, so it can be set by name from data.
//
// It draws at its on-screen size: the frame is rendered to a pixmap of the
// exact device size, kept in the picture cache shared by all art (by art,
// frame and pixel size), and rendered again only when that size changes.
// Rotated or mirrored clips are drawn straight from the vector art.
//
// Art with behaviour derives from this class and is registered in the art
// library under its art name.
class ArtClip : public Node
{
    Q_OBJECT
    Q_PROPERTY(QString frameLabel READ CurrentFrame WRITE SetFrameLabel)

public:
    explicit ArtClip(const QString& artName, QGraphicsItem* parent = nullptr);

    QString ArtName() const { return m_name; }
    bool IsValid() const { return m_art != nullptr; }
    const SvgArt* Art() const { return m_art; }

    // Frames. An unknown label leaves the frame as it is and returns false.
    bool GoToFrame(const QString& label);
    void SetFrameLabel(const QString& label) { GoToFrame(label); }
    QStringList FrameLabels() const;
    QString CurrentFrame() const;  // "" for art without frames
    int CurrentFrameIndex() const { return m_frame; }

    // Named fields and areas, in the clip's own units.
    bool HasField(const QString& name) const;
    QRectF FieldRect(const QString& name) const;
    QStringList FieldNames() const;
    // The text field on that field's rect, made on first use with the art's
    // format for it; nullptr (logged) when the art has no such field.
    TextNode* TextField(const QString& name);

    QRectF ContentRect() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Starts drawing the current frame at the size the clip will show at on
    // the first view of its scene, on a worker thread; the next paint at that
    // size takes the picture instead of drawing it. For large art of a first
    // screen, so that drawing overlaps the rest of start-up.
    virtual void PrerenderAsync();
    // The same for every clip at or below `root` that shows when the root
    // does (the root may be hidden still): for a screen about to be shown.
    static void PrerenderAllAsync(QGraphicsItem* root);
    // The same for another frame than the current one (one the clip will go
    // to, such as a button's feedback look), at the size the clip shows at
    // now. An unknown label does nothing.
    void PrerenderFrameAsync(const QString& label);

    // For a clip whose size changes every frame (an endless pulse): while
    // held, the clip draws one picture, made on its next paint at `peakFactor`
    // times the size it shows at then, scaled to whatever size it shows at,
    // instead of drawing the art anew at each new size. Made at the largest
    // size, the picture is only ever drawn smaller and stays sharp; one that
    // has become too small for the clip's size on screen is made again.
    void HoldPicture(qreal peakFactor);
    void ReleasePicture();
    bool IsPictureHeld() const { return m_holdFactor > 0; }
    // The same for every clip at or below `root`.
    static void HoldPictures(QGraphicsItem* root, qreal peakFactor);
    static void ReleasePictures(QGraphicsItem* root);

    // For art larger than the screen (a background that covers it): the part
    // of the clip, in its own units, that can ever show. Its pictures then
    // hold only that part, pixel for pixel as the whole would show it. An
    // empty rect (as made) draws the whole art.
    void SetShownPart(const QRectF& part);
    QRectF ShownPart() const { return m_shownPart; }

    // Transparent padding around every drawn picture, in pixels on each side.
    static constexpr int PICTURE_PAD = 1;
    // Draws one frame of the art, its `bounds` scaled to w x h pixels, into a
    // picture of that size plus `pad` pixels each side; or, given `part` (in
    // the pixels of that w x h picture), only that part of it, plus the pad.
    // Without a renderer the art's own (UI-thread) renderer draws; a worker
    // passes one of its own.
    static QImage DrawFrame(const SvgArt* art, int frame, const QRectF& bounds, int w, int h,
                            QSvgRenderer* renderer = nullptr, int pad = PICTURE_PAD, const QRect& part = QRect());

    // The frame drawn at w x h pixels (or the part given of those), plus the
    // padding, from the picture cache, from a picture drawn ahead, or drawn now.
    static QPixmap SharedPicture(const SvgArt* art, const QString& artName, int frame, int w, int h,
                                 const QRect& part = QRect());

    // Pixmaps rendered by all clips so far, and the shared cache.
    static int RenderCount();
    // Pictures being drawn ahead (PrerenderAsync, baked clips' PrepareAhead)
    // that no paint has taken yet.
    static int PendingCount();
    // Drops every picture of the picture cache and every picture still being
    // drawn ahead.
    static void ClearCache();

private:
    // The device pixel size and cache key of the current frame under `world`.
    struct DeviceFrame
    {
        QRectF device;
        int w = 0;
        int h = 0;
        QRect part;  // of the w x h picture drawn (empty: all)
        PictureKey key;
    };
    DeviceFrame DeviceFrameFor(const QTransform& world, qreal dpr) const { return DeviceFrameFor(world, dpr, m_frame); }
    DeviceFrame DeviceFrameFor(const QTransform& world, qreal dpr, int frame) const;
    // Draws `frame` on a worker at the size the clip shows at on its view.
    void PrerenderFrame(int frame);
    void PaintHeld(QPainter* painter, const DeviceFrame& target, qreal dpr);

    QString m_name;
    const SvgArt* m_art = nullptr;
    int m_frame = -1;
    QRectF m_shownPart;
    QHash<QString, TextNode*> m_textFields;
    QPixmap m_pixmap;  // the picture last drawn, and its cache key
    PictureKey m_pixmapKey;
    qreal m_holdFactor = 0;  // 0: not held
    QPixmap m_heldPixmap;    // with its padding
    int m_heldFrame = -1;
};
