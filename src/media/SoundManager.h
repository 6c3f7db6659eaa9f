#pragma once
#include "media/SoundAsset.h"
#include <QList>
#include <QObject>
#include <QStringList>

// An ordered set of sounds built from a list of sound file IDs. Everything is
// requested at construction; callers poll the readiness percentage before they
// start and then play by ID.
//
// Decoded on demand, nothing is decoded at construction: each sound decodes
// when it is played, and CheckOneByOne() decodes each in turn, one at a time
// on a worker, only to learn which files fail (their samples are dropped).
// Every sound that has not failed counts as ready, since it plays.
class SoundManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int MAX_SOUNDS = 1000;
    enum class Decoding { Ahead, OnDemand };

    SoundManager(const QString& soundsDir, const QStringList& soundNames, const QString& type,
                 QObject* parent = nullptr);
    SoundManager(const QString& soundsDir, const QStringList& soundNames, const QString& type, Decoding decoding,
                 QObject* parent = nullptr);

    // On demand: decodes the sounds in turn, one at a time, to find the
    // files that fail; Settled follows the last. Later calls do nothing.
    void CheckOneByOne();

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
    // True once every sound is ready or has failed (on demand: once each
    // has been decoded, by CheckOneByOne() or a playback).
    bool IsSettled() const { return m_settled; }

signals:
    // Sent once, when no sound is loading any more; after the constructor
    // returns even when that is so from the start.
    void Settled();

private:
    void CheckSettled();
    void CheckNext();

    QString m_soundsDir;
    QString m_type;
    QStringList m_soundNames;
    QList<SoundAsset*> m_soundAssets;
    int m_nSoundsCacheSize = MAX_SOUNDS;
    bool m_settled = false;
    Decoding m_decoding = Decoding::Ahead;
    int m_nextToCheck = -1;  // CheckOneByOne's next asset; -1 before it starts
};
