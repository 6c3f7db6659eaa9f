#pragma once
#include "platform/Node.h"

class ArtClip;

// The microphone's volume gauge: a tube with a bar that grows from its foot.
// SetVolume(v) sets the bar's vertical scale to floor(v x 10) / 10, so the bar
// moves in eleven steps from empty to full, rounding down.
class VolumeGage : public Node
{
    Q_OBJECT
public:
    static inline const QString ART_NAME = QStringLiteral("VolumeGage");
    static inline const QString TUBE_ART = QStringLiteral("VolumeGage_tube");
    static inline const QString BAR_ART = QStringLiteral("VolumeGage_bar");

    explicit VolumeGage(QGraphicsItem* parent = nullptr);

    void SetVolume(double level);
    double BarScale() const;
    ArtClip* Bar() const { return m_bar; }
    // Makes ArtLibrary::Create("VolumeGage") build this class.
    static void RegisterArt();

private:
    ArtClip* m_tube = nullptr;
    ArtClip* m_bar = nullptr;
};
