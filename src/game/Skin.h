#pragma once
#include <QString>

// A skin: the art names a game combines. Of these the game consults only the
// progress-meter element art.
struct Skin
{
    QString m_name;
    QString m_bkgClassName;
    QString m_wordPadClassName;
    QString m_wordFunShapeClassName;
    QString m_progressMeterElementClassName;  // or "RandomSet_1" for a random pick per meter
};
