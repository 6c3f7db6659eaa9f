#pragma once
#include <QString>

// A skin: the art names a game combines. Of these the game consults only the
// progress-meter element art.
struct Skin
{
    static inline const QString RANDOM_SET = QStringLiteral("RandomSet_1");
    static inline const QString ELEMENT_ART_PREFIX = QStringLiteral("ProgressMeterElement_");
    static constexpr int N_ELEMENT_ARTS = 13;

    QString m_name;
    QString m_bkgClassName;
    QString m_wordPadClassName;
    QString m_wordFunShapeClassName;
    QString m_progressMeterElementClassName;  // or "RandomSet_1" for a random pick per meter

    // The element art of a new meter: the named art, or for "RandomSet_1" one
    // of the thirteen element looks, picked anew at every call.
    QString getProgressMeterElementClass() const;
};
