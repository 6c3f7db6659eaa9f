#pragma once
#include "platform/ArtClip.h"

class FrameTicker;

// The glowing star: a star whose halo swells and fades on a timeline of its
// own, one frame per display frame. On reaching frame 140 it jumps back to a
// random frame below 100 and plays on, so several stars glow out of step.
// Only the halo's opacity changes, so each frame draws finished pictures.
class GlowingStar : public ArtClip
{
    Q_OBJECT
public:
    static inline const QString NAME = QStringLiteral("GlowingStar");
    static inline const QString HALO_ART = QStringLiteral("GlowingStar_halo");
    static constexpr int JUMP_FRAME = 140;
    static constexpr int JUMP_RANGE = 100;
    static constexpr int GLOW_PERIOD_FRAMES = 70;

    explicit GlowingStar(QGraphicsItem* parent = nullptr);

    int TimelineFrame() const { return m_timelineFrame; }
    // One step of the timeline (the ticker calls it every display frame).
    void AdvanceFrame();
    // The halo's opacity at a timeline frame.
    static qreal GlowAt(int frame);
    ArtClip* Halo() const { return m_halo; }

private:
    void ShowFrame();

    ArtClip* m_halo = nullptr;
    FrameTicker* m_ticker = nullptr;
    int m_timelineFrame = 0;
};
