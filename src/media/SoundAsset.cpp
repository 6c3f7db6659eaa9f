#include "media/SoundAsset.h"
#include "media/ArrivingSoundSource.h"
#include "platform/Paths.h"
#include "platform/Tracer.h"
#include "platform/audio/AudioOutput.h"
#include <QDir>
#include <QUrl>

SoundAsset::SoundAsset(const QString& soundsDir, const QString& fileID, const QString& type, QObject* parent)
    : QObject(parent)
    , m_soundsDir(soundsDir)
    , m_fileID(fileID)
    , m_type(type)
    , m_fileURL(BuildFileURL(soundsDir, fileID, type))
{
    connect(&m_loader, &SoundLoader::Loaded, this, &SoundAsset::OnLoaded);
    connect(&m_loader, &SoundLoader::Failed, this, &SoundAsset::OnFailed);
}

SoundAsset::~SoundAsset()
{
    // A playback still waiting would otherwise wait for good.
    for (const auto& source : m_waiting)
        source->Fail();
}

QString SoundAsset::BuildFileURL(const QString& soundsDir, const QString& fileID, const QString& type)
{
    // A custom sound's directory URL already ends with a separator. In a
    // file: URL the ID is a path segment: its own "%" (recorded words are
    // named percent-encoded) must not be read as an escape.
    if (type == KIND_CUSTOM_SOUND) {
        if (soundsDir.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            return soundsDir + QString::fromLatin1(QUrl::toPercentEncoding(fileID)) + QStringLiteral(".mp3");
        return soundsDir + fileID + QStringLiteral(".mp3");
    }
    return soundsDir + QLatin1Char('/') + fileID + QStringLiteral(".mp3");
}

QString SoundAsset::FileToOpen() const
{
    // Packaged folders are named relative to the packaged files ("audio/Interface").
    if (QUrl(m_fileURL).scheme().size() <= 1 && QDir::isRelativePath(m_fileURL))
        return Paths::PackagedFile(m_fileURL);
    return m_fileURL;
}

PlaybackChannelPtr SoundAsset::Play()
{
    if (!m_onDemand)
        return m_bReady ? AudioOutput::Instance().Play(m_sound) : nullptr;
    if (m_bFailed)
        return nullptr;
    if (DecodedSoundPtr playing = m_playing.lock())
        return AudioOutput::Instance().Play(playing);
    // Not decoded now: the playback starts when the samples arrive.
    auto source = std::make_shared<ArrivingSoundSource>();
    m_waiting.push_back(source);
    PreloadAsset();
    return AudioOutput::Instance().PlayStream(source);
}

void SoundAsset::PreloadAsset()
{
    if (m_loader.IsLoading() || m_bFailed)
        return;
    // On demand, ready only says the file decodes; a playback still decodes it.
    if (m_bReady && (!m_onDemand || m_waiting.empty()))
        return;
    m_loader.Start(FileToOpen());
}

void SoundAsset::OnLoaded(DecodedSoundPtr sound)
{
    if (m_onDemand) {
        for (const auto& source : m_waiting)
            source->Arrive(sound);
        m_waiting.clear();
        m_playing = sound;  // held by the playbacks only
    } else {
        m_sound = std::move(sound);
    }
    m_bReady = true;
    emit Loaded();
}

void SoundAsset::OnFailed(SoundLoader::Failure failure)
{
    // A file with no bytes completes without being usable; anything else is a failed load.
    if (failure != SoundLoader::Failure::Empty)
        SuperTracer::Log(QStringLiteral("SoundAsset class ioErrorHandler - url not found: ") + m_fileURL, 100);
    m_bFailed = true;
    for (const auto& source : m_waiting)
        source->Fail();
    m_waiting.clear();
    emit LoadFailed();
}
