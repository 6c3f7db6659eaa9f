#pragma once
#include "platform/audio/DecodedSound.h"
#include "platform/audio/PlaybackChannel.h"
#include "platform/audio/SoundLoader.h"
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class ArrivingSoundSource;

// One sound file, named by its sound file ID, loaded once and playable any
// number of times, each playback mixing over the others.
//
// An asset decoded on demand keeps no samples while nothing plays it: each
// playback decodes the file on a worker (or shares the samples of a playback
// still running) and starts as soon as they arrive. Its first successful
// decode makes it ready; a failed one makes it fail for good.
class SoundAsset : public QObject
{
    Q_OBJECT
public:
    // Sound kinds: how an ID becomes a URL.
    static inline const QString KIND_SOUND = QStringLiteral("sound");               // dir + "/" + ID + ".mp3"
    static inline const QString KIND_CUSTOM_SOUND = QStringLiteral("custom_sound"); // dir URL + ID + ".mp3"

    SoundAsset(const QString& soundsDir, const QString& fileID, const QString& type,
               QObject* parent = nullptr);
    ~SoundAsset() override;

    // Decoded on demand from now on (see above); set before the first load.
    void SetDecodedOnDemand() { m_onDemand = true; }
    bool IsDecodedOnDemand() const { return m_onDemand; }

    static QString BuildFileURL(const QString& soundsDir, const QString& fileID, const QString& type);

    // Starts loading unless the asset is already ready (or a load is under way).
    void PreloadAsset();

    bool IsReady() const { return m_bReady; }
    bool IsLoading() const { return m_loader.IsLoading(); }
    // True once a load has failed (missing, empty or not an MP3); never undone.
    bool HasFailed() const { return m_bFailed; }
    const QString& SoundsDir() const { return m_soundsDir; }
    const QString& FileID() const { return m_fileID; }
    const QString& Type() const { return m_type; }
    const QString& FileURL() const { return m_fileURL; }

    // The decoded sound (length in ms, samples); null until ready, and for an
    // asset decoded on demand while nothing plays it.
    DecodedSoundPtr Sound() const { return m_sound ? m_sound : m_playing.lock(); }
    double LengthMs() const { return m_sound ? m_sound->LengthMs() : 0.0; }

    // Starts one playback; null when not ready. An asset decoded on demand
    // plays whenever it has not failed, once its samples have arrived.
    PlaybackChannelPtr Play();

signals:
    void Loaded();
    void LoadFailed();

private:
    QString FileToOpen() const;
    void OnLoaded(DecodedSoundPtr sound);
    void OnFailed(SoundLoader::Failure failure);

    QString m_soundsDir;
    QString m_fileID;
    QString m_type;
    QString m_fileURL;
    bool m_bReady = false;
    bool m_bFailed = false;
    bool m_onDemand = false;
    DecodedSoundPtr m_sound;
    // On demand: the samples while a playback holds them, and the playbacks
    // waiting for the decode under way.
    std::weak_ptr<const DecodedSound> m_playing;
    std::vector<std::shared_ptr<ArrivingSoundSource>> m_waiting;
    SoundLoader m_loader;
};
