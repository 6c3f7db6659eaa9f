/*
 * Renders a sound into an image that paint then just copies to the screen. Init must come first,
 * since it makes the image and the drawing calls do nothing without one. DisplaySound redraws the
 * wave and the empty position bar, and ShowPlayPosition then fills that bar, which covers the
 * picture's lowest rows.
 */
#include "editor/WaveformDisplay.h"
#include <QPainter>
#include <cmath>

WaveformDisplay::WaveformDisplay(QGraphicsItem* parent) : Node(parent)
{
    setFlag(ItemHasNoContents, false);  // it paints its picture itself
}

void WaveformDisplay::Init(int width, int height, const QColor& background, const QColor& track)
{
    // boundingRect follows the image size, so Qt has to be told before the image is replaced.
    prepareGeometryChange();
    m_background = background;
    m_track = track;
    m_image = QImage(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
    m_image.fill(m_background);
    ResetPlayPosition();
}

QRect WaveformDisplay::PlayPositionRect() const
{
    const int h = qMax(1, m_image.height() / 15);
    return QRect(0, m_image.height() - h, m_image.width(), h);
}

void WaveformDisplay::DisplaySound(const QByteArray& floatSamples)
{
    DisplaySound(reinterpret_cast<const float*>(floatSamples.constData()), floatSamples.size() / BYTES_PER_SAMPLE);
}

void WaveformDisplay::DisplaySound(const QVector<float>& samples)
{
    DisplaySound(samples.constData(), samples.size());
}

void WaveformDisplay::DisplaySound(const float* samples, qsizetype count)
{
    if (m_image.isNull())
        return;
    m_image.fill(m_background);
    const int columns = m_image.width();
    const int height = m_image.height();
    // Whole samples per column: 132,300 over 400 columns gives 330, and the last 300 samples are
    // not drawn. Fewer samples than columns gives 0 and a flat line.
    const qsizetype perColumn = count / columns;
    const double scale = (height / 2.0) / 1.1;
    const double centre = height / 2.0;
    const QRgb wave = WAVE_COLOUR.rgb();
    for (int x = 0; x < columns; ++x) {
        float hi = 0.0f, lo = 0.0f;
        if (perColumn > 0) {
            const float* s = samples + qsizetype(x) * perColumn;
            hi = lo = s[0];
            for (qsizetype i = 1; i < perColumn; ++i) {
                hi = std::max(hi, s[i]);
                lo = std::min(lo, s[i]);
            }
        }
        // At a height of 110 the scale is 50, so a swing from -0.5 to 0.5 makes a bar of 50
        // starting at row 30. Silence still gets one pixel, and the upper bound keeps the rows
        // inside the image.
        const int bar = qBound(1, int(std::lround((double(hi) - lo) * scale)), height);
        const int top = qBound(0, int(std::floor(centre - bar / 2.0)), height - bar);
        for (int y = top; y < top + bar; ++y)
            reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = wave;
    }
    m_bWaveformShown = true;
    ResetPlayPosition();
}

void WaveformDisplay::ShowPlayPosition(double fraction, const QColor& colour)
{
    if (m_image.isNull() || std::isnan(fraction))
        return;
    const QRect bar = PlayPositionRect();
    // This only paints, so a smaller fraction than before leaves the longer fill until
    // ResetPlayPosition.
    const int width = int(std::lround(bar.width() * std::clamp(fraction, 0.0, 1.0)));
    if (width > 0) {
        QPainter painter(&m_image);
        painter.fillRect(QRect(bar.left(), bar.top(), width, bar.height()), colour);
    }
    update();
}

bool WaveformDisplay::ShowPlayPosition(double positionMs, double durationMs, const QColor& colour)
{
    // The negated test also turns away a NaN duration.
    if (!(durationMs > 0.0) || std::isnan(positionMs))
        return false;
    ShowPlayPosition(positionMs / durationMs, colour);
    return true;
}

void WaveformDisplay::ResetPlayPosition()
{
    if (m_image.isNull())
        return;
    QPainter painter(&m_image);
    painter.fillRect(PlayPositionRect(), m_track);
    painter.end();
    update();
}

QRectF WaveformDisplay::boundingRect() const
{
    return QRectF(0, 0, m_image.width(), m_image.height());
}

void WaveformDisplay::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_image.isNull())
        painter->drawImage(QPointF(0, 0), m_image);
}
