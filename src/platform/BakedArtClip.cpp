#include "platform/BakedArtClip.h"
#include "platform/ArtLibrary.h"
#include <QCache>
#include <QPainter>
#include <QtMath>

namespace {
int s_bakeCount = 0;

struct CachedPicture
{
    QPixmap pixmap;
    QRectF rect;
};

QCache<QString, CachedPicture>& Cache()
{
    static QCache<QString, CachedPicture> cache(16 * 1024);  // KiB
    return cache;
}

// One pass of a box blur of premultiplied ARGB, `r` pixels each side, along
// x (horizontal) or y. Running sums: cost is independent of the radius.
void BoxPass(QImage& image, int r, bool horizontal)
{
    if (r <= 0)
        return;
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    const int window = 2 * r + 1;
    QList<quint32> line(length);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> quint32& {
            return horizontal ? reinterpret_cast<quint32*>(image.scanLine(l))[i]
                              : reinterpret_cast<quint32*>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i)
            line[i] = at(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const quint32 p = line[i];
            sum[0] += sign * int(p >> 24);
            sum[1] += sign * int((p >> 16) & 0xFF);
            sum[2] += sign * int((p >> 8) & 0xFF);
            sum[3] += sign * int(p & 0xFF);
        };
        for (int i = -r; i < r; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + r, 1);
            at(i) = (quint32(sum[0] / window) << 24) | (quint32(sum[1] / window) << 16) |
                    (quint32(sum[2] / window) << 8) | quint32(sum[3] / window);
            add(i - r, -1);
        }
    }
}

// A soft blur close to a Gaussian: two box passes each way.
void SoftBlur(QImage& image, qreal rx, qreal ry)
{
    const int bx = qMax(0, qRound(rx / 2));
    const int by = qMax(0, qRound(ry / 2));
    for (int pass = 0; pass < 2; ++pass) {
        BoxPass(image, bx, true);
        BoxPass(image, by, false);
    }
}
}  // namespace

BakedArtClip::BakedArtClip(const QString& artName, QGraphicsItem* parent) : ArtClip(artName, parent) {}

void BakedArtClip::SetRestReference(const Node* reference, qreal restScaleX, qreal restScaleY)
{
    m_reference = reference;
    m_restScaleX = restScaleX;
    m_restScaleY = restScaleY;
    update();
}

void BakedArtClip::SetShadow(const Shadow& shadow)
{
    if (m_hasShadow && m_shadow == shadow)
        return;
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
    if (qFuzzyCompare(amount + 1, m_blurAmount + 1) && length == m_blurLength)
        return;
    if ((amount > 0) != (m_blurAmount > 0) || length != m_blurLength)
        prepareGeometryChange();
    m_blurAmount = amount;
    m_blurLength = length;
    update();
}

QRectF BakedArtClip::Margins() const
{
    QRectF m;  // left, top, right, bottom as x, y, width, height
    if (m_hasShadow) {
        const qreal spread = m_shadow.blur;
        m = QRectF(qMax<qreal>(0, spread - m_shadow.offset.x()), qMax<qreal>(0, spread - m_shadow.offset.y()),
                   spread + qMax<qreal>(0, m_shadow.offset.x()), spread + qMax<qreal>(0, m_shadow.offset.y()));
    }
    return m;
}

QRectF BakedArtClip::boundingRect() const
{
    const QRectF m = Margins();
    QRectF r = ContentRect().adjusted(-m.x() - 2, -m.y() - 2, m.width() + 2, m.height() + 2);
    if (m_blurAmount > 0)
        r.adjust(0, -m_blurLength / 2, 0, m_blurLength / 2);
    return r;
}

BakedArtClip::Picture BakedArtClip::PictureFor(qreal sx, qreal sy, qreal dpr, bool smeared)
{
    const QString base = QString("%1|%2|%3x%4")
                             .arg(ArtName())
                             .arg(CurrentFrameIndex())
                             .arg(sx * dpr, 0, 'f', 3)
                             .arg(sy * dpr, 0, 'f', 3);
    const QString shadowKey = m_hasShadow ? QString("|s%1,%2,%3,%4")
                                                .arg(m_shadow.offset.x())
                                                .arg(m_shadow.offset.y())
                                                .arg(m_shadow.blur)
                                                .arg(m_shadow.color.rgba())
                                          : QString();
    const QString key = base + shadowKey + (smeared ? QString("|m%1").arg(m_blurLength) : QString());
    QString& ownKey = smeared ? m_smearKey : m_sharpKey;
    Picture& own = smeared ? m_smear : m_sharp;
    if (key == ownKey)
        return own;
    if (CachedPicture* cached = Cache().object(key)) {
        ownKey = key;
        own = {cached->pixmap, cached->rect};
        return own;
    }

    Picture picture;
    if (!smeared) {
        const QRectF m = Margins();
        const QRectF rect = ContentRect().adjusted(-m.x(), -m.y(), m.width(), m.height());
        const qreal px = sx * dpr;
        const qreal py = sy * dpr;
        const int w = qMax(1, qCeil(rect.width() * px - 1e-6));
        const int h = qMax(1, qCeil(rect.height() * py - 1e-6));
        QImage art(w, h, QImage::Format_ARGB32_Premultiplied);
        art.fill(Qt::transparent);
        {
            QPainter p(&art);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.scale(w / rect.width(), h / rect.height());
            p.translate(-rect.topLeft());
            Art()->Render(&p, CurrentFrameIndex());
        }
        QImage result = art;
        if (m_hasShadow) {
            QImage shadow(art.size(), QImage::Format_ARGB32_Premultiplied);
            shadow.fill(Qt::transparent);
            {
                QPainter p(&shadow);
                p.drawImage(QPointF(m_shadow.offset.x() * px, m_shadow.offset.y() * py), art);
                p.setCompositionMode(QPainter::CompositionMode_SourceIn);
                p.fillRect(shadow.rect(), m_shadow.color);
            }
            SoftBlur(shadow, m_shadow.blur * px, m_shadow.blur * py);
            QPainter p(&shadow);
            p.drawImage(0, 0, art);
            p.end();
            result = shadow;
        }
        picture.rect = rect;
        picture.pixmap = QPixmap::fromImage(result);
    } else {
        const Picture sharp = PictureFor(sx, sy, dpr, false);
        const qreal py = sy * dpr;
        const int extra = qCeil(m_blurLength / 2 * py);
        const QImage src = sharp.pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage smear(src.width(), src.height() + 2 * extra, QImage::Format_ARGB32_Premultiplied);
        smear.fill(Qt::transparent);
        {
            QPainter p(&smear);
            p.drawImage(0, extra, src);
        }
        BoxPass(smear, extra, false);
        picture.rect = sharp.rect.adjusted(0, -extra / py, 0, extra / py);
        picture.pixmap = QPixmap::fromImage(smear);
    }
    ++s_bakeCount;
    Cache().insert(key, new CachedPicture{picture.pixmap, picture.rect},
                   qMax<qsizetype>(1, qsizetype(picture.pixmap.width()) * picture.pixmap.height() / 256));
    ownKey = key;
    own = picture;
    return picture;
}

void BakedArtClip::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!Art() || ContentRect().isEmpty())
        return;
    const QTransform world = painter->worldTransform();
    const qreal wsx = std::hypot(world.m11(), world.m12());
    const qreal wsy = std::hypot(world.m21(), world.m22());
    const Node* ref = m_reference ? m_reference.data() : this;
    const qreal rx = ref->GetScaleX();
    const qreal ry = ref->GetScaleY();
    if (wsx <= 0 || wsy <= 0 || qFuzzyIsNull(rx) || qFuzzyIsNull(ry))
        return;
    // Rounded so that float noise in a chain of transforms makes no new picture.
    const qreal restX = std::round(wsx * m_restScaleX / std::abs(rx) * 1000) / 1000;
    const qreal restY = std::round(wsy * m_restScaleY / std::abs(ry) * 1000) / 1000;
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // A turn by a whole circle leaves float noise in the matrix; it counts as none.
    const bool upright = world.type() <= QTransform::TxShear && std::abs(world.m12()) < 1e-9 &&
                         std::abs(world.m21()) < 1e-9 && world.m11() > 0 && world.m22() > 0;
    const bool atRest = upright &&
                        std::abs(wsx - restX) < 1e-3 && std::abs(wsy - restY) < 1e-3;

    auto draw = [&](Picture picture, qreal opacity) {
        if (opacity <= 0)
            return;
        painter->save();
        painter->setOpacity(painter->opacity() * opacity);
        if (atRest) {
            // Pixel-aligned, one to one: as sharp as the vector art.
            const QPointF device = world.map(picture.rect.topLeft()) * dpr;
            picture.pixmap.setDevicePixelRatio(dpr);
            painter->setWorldTransform(QTransform());
            painter->drawPixmap(QPointF(qRound(device.x()), qRound(device.y())) / dpr, picture.pixmap);
        } else {
            painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter->drawPixmap(picture.rect, picture.pixmap, QRectF(picture.pixmap.rect()));
        }
        painter->restore();
    };
    if (m_blurAmount > 0) {
        draw(PictureFor(restX, restY, dpr, true), m_blurAmount);
        draw(PictureFor(restX, restY, dpr, false), 1 - 0.7 * m_blurAmount);
    } else {
        draw(PictureFor(restX, restY, dpr, false), 1);
    }
}

int BakedArtClip::BakeCount() { return s_bakeCount; }

void BakedArtClip::ClearCache() { Cache().clear(); }
