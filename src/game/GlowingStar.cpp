/*
 * Draws a star with a halo behind it; its own ticker moves a frame counter on, and the halo's
 * opacity follows from that counter.
 */
#include "game/GlowingStar.h"
#include "platform/FrameTicker.h"
#include "platform/Random.h"
#include <QtMath>

GlowingStar::GlowingStar(QGraphicsItem* parent) : ArtClip(NAME, parent)
{
    m_halo = new ArtClip(HALO_ART, this);
    m_halo->setFlag(ItemStacksBehindParent);
    ShowFrame();
    m_ticker = new FrameTicker(this);
    connect(m_ticker, &FrameTicker::Tick, this, &GlowingStar::AdvanceFrame);
    m_ticker->Start();
}

void GlowingStar::AdvanceFrame()
{
    ++m_timelineFrame;
    if (m_timelineFrame >= JUMP_FRAME)
        m_timelineFrame = int(std::floor(JUMP_RANGE * Random::Uniform()));
    ShowFrame();
}

qreal GlowingStar::GlowAt(int frame)
{
    // A cosine wave: frame 0 gives 0.25, frame 35 gives 1 and frame 70 is back at 0.25.
    return 0.25 + 0.75 * (0.5 - 0.5 * std::cos(2 * M_PI * frame / GLOW_PERIOD_FRAMES));
}

void GlowingStar::ShowFrame()
{
    if (m_halo)
        m_halo->setOpacity(GlowAt(m_timelineFrame));
}
