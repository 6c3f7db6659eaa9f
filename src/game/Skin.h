#pragma once
#include <QString>

// A skin: the art names a game combines. Of these the game consults only the
// progress-meter element art.
struct Skin
{
    static inline const QString RANDOM_SET = QStringLiteral("RandomSet_1");
    static constexpr int N_PROGRESS_METER_ELEMENTS = 13;

    // The meter element art: the named one, or for the random set one of
    // "ProgressMeterElement_1" ... "_13" picked anew at every call.
    QString getProgressMeterElementClass() const;

    QString m_name;
    QString m_bkgClassName;
    QString m_wordPadClassName;
    QString m_wordFunShapeClassName;
    QString m_progressMeterElementClassName;  // or "RandomSet_1" for a random pick per meter
};
