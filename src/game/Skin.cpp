#include "game/Skin.h"
#include "shell/Utils.h"

QString Skin::getProgressMeterElementClass() const
{
    if (m_progressMeterElementClassName != RANDOM_SET)
        return m_progressMeterElementClassName;
    return ELEMENT_ART_PREFIX + QString::number(Utils::RandomFromRange(1, N_ELEMENT_ARTS));
}
