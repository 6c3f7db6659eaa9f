/*
 * Draws the volume gauge by stretching the bar's art in tenths, over the tube's art.
 */
#include "editor/VolumeGage.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include <cmath>

VolumeGage::VolumeGage(QGraphicsItem* parent) : Node(parent)
{
    m_tube = qobject_cast<ArtClip*>(ArtLibrary::Create(TUBE_ART));
    if (m_tube)
        AddChild(m_tube);
    m_bar = qobject_cast<ArtClip*>(ArtLibrary::Create(BAR_ART));
    if (m_bar) {
        m_bar->setPos(0, -2);
        AddChild(m_bar);
    }
    SetVolume(0);
}

void VolumeGage::SetVolume(double level)
{
    if (!m_bar)
        return;
    // NaN and infinite levels show an empty bar; 0.37 becomes 0.3 and 1.5 becomes 1.
    const double v = std::isfinite(level) ? qBound(0.0, level, 1.0) : 0.0;
    // A small epsilon keeps 0.3 x 10 from flooring to 2.
    m_bar->SetScaleY(std::floor(v * 10 + 1e-9) / 10);
}

double VolumeGage::BarScale() const { return m_bar ? m_bar->GetScaleY() : 0; }

void VolumeGage::RegisterArt()
{
    // A name that is already registered is left alone, so repeated calls change nothing.
    if (!ArtLibrary::Has(ART_NAME))
        ArtLibrary::Register(ART_NAME, [] { return new VolumeGage; });
}
