#pragma once
#include "platform/audio/DecodedSound.h"
#include "platform/audio/PlaybackChannel.h"
#include "platform/audio/SoundLoader.h"
#include <QObject>
#include <QString>

// One sound file, named by its sound file ID, loaded once and playable any
// number of times, each playback mixing over the others.
class SoundAsset : public QObject
{
    Q_OBJECT
public:
    // Sound kinds: how an ID becomes a URL.
    static inline const QString KIND_SOUND = QStringLiteral("sound");               // dir + "/" + ID + ".mp3"
    static inline const QString KIND_CUSTOM_SOUND = QStringLiteral("custom_sound"); // dir URL + ID + ".mp3"

    SoundAsset(const QString& soundsDir, const QString& fileID, const QString& type,
               QObject* parent = nullptr);

    static QString BuildFileURL(const QString& soundsDir, const QString& fileID, const QString& type);

    // Starts loading unless the asset is already ready (or a load is under way).
    void PreloadAsset();

    bool IsReady() const { return m_bReady; }
    bool IsLoading() const { return m_loader.IsLoading(); }
    const QString& SoundsDir() const { return m_soundsDir; }
    const QString& FileID() const { return m_fileID; }
    const QString& Type() const { return m_type; }
    const QString& FileURL() const { return m_fileURL; }

    // The decoded sound (length in ms, samples); null until ready.
    DecodedSoundPtr Sound() const { return m_sound; }
    double LengthMs() const { return m_sound ? m_sound->LengthMs() : 0.0; }

    // Starts one playback; null when not ready.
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
    DecodedSoundPtr m_sound;
    SoundLoader m_loader;
};
