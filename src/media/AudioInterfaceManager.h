#pragma once
#include "media/SoundManager.h"
#include <QObject>
#include <QStringList>

// The app-wide interface effects ("r", "w", "score", "start", "wordDrop"), each
// with a number of variants that depends on the effects folder; triggering an
// effect plays one variant at random. The effects are decoded on demand (see
// SoundManager): an effect not decoded yet still plays, and the set is fully
// ready while no effect file has failed.
class AudioInterfaceManager : public QObject
{
    Q_OBJECT
public:
    explicit AudioInterfaceManager(const QString& soundsDirectory, QObject* parent = nullptr);

    // Plays one variant of the kind; nothing (null) for "rollover", unknown
    // kinds and variants whose file failed.
    PlaybackChannelPtr triggerSound(const QString& kind);
    // The variant triggerSound would play for one random draw; empty when none.
    QString ChooseEffectID(const QString& kind) const;
    // Number of variants of a kind; 0 for kinds without effect files.
    int EffectCount(const QString& kind) const;

    double GetCacheAssestsPercentageReady() const { return m_soundManager->GetCacheAssestsPercentageReady(); }
    QString GetCacheMissingAssests() const { return m_soundManager->GetCacheMissingAssests(); }

    const QString& SoundsDirectory() const { return m_soundsDirectory; }
    const QStringList& SoundEffectNames() const { return m_soundEffectNames; }
    SoundManager* Sounds() const { return m_soundManager; }

private:
    QString m_soundsDirectory;
    int m_nRightSounds = 0;
    int m_nWrongSounds = 0;
    int m_nScoreSounds = 0;
    int m_nStartSounds = 0;
    int m_nWordDropSounds = 0;
    QStringList m_soundEffectNames;
    SoundManager* m_soundManager = nullptr;
};
