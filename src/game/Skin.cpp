/*
 * Turns the skin's stored meter art name into a usable one, drawing a number for the random set.
 */
#include "game/Skin.h"
#include "ui/Utils.h"

QString Skin::getProgressMeterElementClass() const
{
    if (m_progressMeterElementClassName == RANDOM_SET)
        return QStringLiteral("ProgressMeterElement_%1").arg(Utils::RandomFromRange(1, N_PROGRESS_METER_ELEMENTS));
    return m_progressMeterElementClassName;
}
