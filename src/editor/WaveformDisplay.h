#pragma once
#include "platform/Node.h"
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QVector>

// A sound drawn as one vertical bar per pixel column on an opaque picture,
// with a play-position bar along the bottom that fills from left to right.
class WaveformDisplay : public Node
{
    Q_OBJECT
public:
    static constexpr int N_CHANNELS = 1;
    static constexpr int BYTES_PER_SAMPLE = 4;
    static inline const QColor WAVE_COLOUR = QColor(0x00FF00);

    explicit WaveformDisplay(QGraphicsItem* parent = nullptr);

    // A new picture of the size filled with the background, the play-position
    // bar reset to the track colour. Keeps IsWaveformShown.
    void Init(int width, int height, const QColor& background, const QColor& track);
    // Draws the samples (raw 32-bit floats, or a vector) from the start; the
    // play-position bar is reset.
    void DisplaySound(const QByteArray& floatSamples);
    void DisplaySound(const QVector<float>& samples);
    void DisplaySound(const float* samples, qsizetype count);
    bool IsWaveformShown() const { return m_bWaveformShown; }

    // Fills the bar from its left end over width x fraction pixels; the
    // fraction is kept within 0 ... 1 and a non-number draws nothing.
    void ShowPlayPosition(double fraction, const QColor& colour);
    // The position of a playback: drawn only for a positive duration; false otherwise.
    bool ShowPlayPosition(double positionMs, double durationMs, const QColor& colour);
    void ResetPlayPosition();

    const QImage& Image() const { return m_image; }
    // The bar's rows in the picture.
    QRect PlayPositionRect() const;

    QRectF boundingRect() const override;
    QRectF ContentRect() const override { return boundingRect(); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QImage m_image;
    QColor m_background;
    QColor m_track;
    bool m_bWaveformShown = false;
};
