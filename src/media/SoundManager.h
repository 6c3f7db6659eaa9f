#pragma once
#include "media/SoundAsset.h"
#include <QList>
#include <QObject>
#include <QStringList>

// An ordered set of sounds built from a list of sound file IDs. Everything is
// requested at construction; callers poll the readiness percentage before they
// start and then play by ID.
class SoundManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int MAX_SOUNDS = 1000;

    SoundManager(const QString& soundsDir, const QStringList& soundNames, const QString& type,
                 QObject* parent = nullptr);

    // 100 when every asset is ready (so also with no assets), else the unrounded share.
    double GetCacheAssestsPercentageReady() const;
    // "*ID*" for each asset not ready, in asset order; empty when all are ready.
    QString GetCacheMissingAssests() const;

    // Plays the first asset holding the ID (one-character IDs name punctuation
    // sounds); null for the empty ID, an unknown ID or an asset not ready yet.
    PlaybackChannelPtr playSound(const QString& fileID);

    // The first asset holding the ID, or null.
    SoundAsset* GetAsset(const QString& fileID) const;
    const QList<SoundAsset*>& Assets() const { return m_soundAssets; }
    const QStringList& SoundNames() const { return m_soundNames; }
    int SoundsCacheSize() const { return m_nSoundsCacheSize; }
    // True once no sound is loading any more (each one ready or failed).
    bool IsSettled() const { return m_settled; }

signals:
    // Sent once, when no sound is loading any more; after the constructor
    // returns even when that is so from the start.
    void Settled();

private:
    void CheckSettled();

    QString m_soundsDir;
    QString m_type;
    QStringList m_soundNames;
    QList<SoundAsset*> m_soundAssets;
    int m_nSoundsCacheSize = MAX_SOUNDS;
    bool m_settled = false;
};
