/*
 * Builds one asset per ID and follows their loads until each has succeeded or failed. Both outcome
 * signals of each asset lead to CheckSettled, which first lets the one-by-one check go on and then
 * sends Settled if nothing is left open. Decoded ahead, the loads start in the constructor; on
 * demand, they start from CheckOneByOne or from a playback.
 */
#include "media/SoundManager.h"
#include "data/Word.h"
#include <algorithm>

SoundManager::SoundManager(const QString& soundsDir, const QStringList& soundNames, const QString& type,
                           QObject* parent)
    : SoundManager(soundsDir, soundNames, type, Decoding::Ahead, parent)
{
}

SoundManager::SoundManager(const QString& soundsDir, const QStringList& soundNames, const QString& type,
                           Decoding decoding, QObject* parent)
    : QObject(parent)
    , m_soundsDir(soundsDir)
    , m_type(type)
    , m_soundNames(soundNames)
    , m_decoding(decoding)
{
    // IDs past the cap are never loaded.
    m_nSoundsCacheSize = int(std::min<qsizetype>(MAX_SOUNDS, m_soundNames.size()));
    for (int i = 0; i < m_nSoundsCacheSize; ++i) {
        const QString& id = m_soundNames.at(i);
        if (id.isEmpty())
            continue;
        if (const SoundAsset* existing = GetAsset(id); existing && existing->IsReady())
            continue;
        auto* asset = new SoundAsset(m_soundsDir, id, m_type, this);
        connect(asset, &SoundAsset::Loaded, this, &SoundManager::CheckSettled);
        connect(asset, &SoundAsset::LoadFailed, this, &SoundManager::CheckSettled);
        if (m_decoding == Decoding::OnDemand)
            asset->SetDecodedOnDemand();
        else
            asset->PreloadAsset();
        m_soundAssets.append(asset);
    }
    // Queued, so that the creator can connect to Settled first. With no assets, this call is the
    // only one that leads to the signal.
    QMetaObject::invokeMethod(this, &SoundManager::CheckSettled, Qt::QueuedConnection);
}

void SoundManager::CheckOneByOne()
{
    // The index leaves -1 on the first call, which makes later calls return here; sounds decoded
    // ahead need no check.
    if (m_decoding != Decoding::OnDemand || m_nextToCheck >= 0)
        return;
    m_nextToCheck = 0;
    CheckNext();
}

void SoundManager::CheckNext()
{
    // The next asset not decoded yet starts; the rest wait for its outcome.
    while (m_nextToCheck < m_soundAssets.size()) {
        SoundAsset* asset = m_soundAssets.at(m_nextToCheck);
        // A playback may already be decoding this asset. The index stays on it, and the signal at
        // the end of that load brings control back here.
        if (asset->IsLoading())
            return;
        ++m_nextToCheck;
        if (asset->IsReady() || asset->HasFailed())
            continue;
        asset->PreloadAsset();
        return;
    }
}

void SoundManager::CheckSettled()
{
    // Goes before the test below, so that a load it starts counts as still open.
    if (m_nextToCheck >= 0)
        CheckNext();
    // The flag keeps Settled to a single emission: on demand, each later decode for a playback
    // sends Loaded again and comes through here.
    if (m_settled || !std::all_of(m_soundAssets.cbegin(), m_soundAssets.cend(),
                                  [](const SoundAsset* a) { return !a->IsLoading() && (a->IsReady() || a->HasFailed()); }))
        return;
    m_settled = true;
    emit Settled();
}

double SoundManager::GetCacheAssestsPercentageReady() const
{
    const bool onDemand = m_decoding == Decoding::OnDemand;
    const auto ready = std::count_if(m_soundAssets.begin(), m_soundAssets.end(), [onDemand](const SoundAsset* a) {
        // On demand, an asset not decoded yet counts as ready because it can still be played; only
        // a failure lowers the share.
        return onDemand ? !a->HasFailed() : a->IsReady();
    });
    // Also catches the empty list, which would otherwise divide 0 by 0. With 6 of 8 ready the
    // result is 75.
    if (ready == m_soundAssets.size())
        return 100.0;
    return double(ready) / double(m_soundAssets.size()) * 100.0;
}

QString SoundManager::GetCacheMissingAssests() const
{
    QString missing;
    const bool onDemand = m_decoding == Decoding::OnDemand;
    // Two missing sounds "r0" and "w2" give "*r0**w2*", with no separator between the entries.
    for (const SoundAsset* asset : m_soundAssets)
        if (onDemand ? asset->HasFailed() : !asset->IsReady())
            missing += QLatin1Char('*') + asset->FileID() + QLatin1Char('*');
    return missing;
}

SoundAsset* SoundManager::GetAsset(const QString& fileID) const
{
    for (SoundAsset* asset : m_soundAssets)
        if (asset->FileID() == fileID)
            return asset;
    return nullptr;
}

PlaybackChannelPtr SoundManager::playSound(const QString& fileID)
{
    if (fileID.isEmpty())
        return nullptr;
    // The lookup needs the punctuation sound's file ID, so a single character is translated first.
    const QString id = fileID.size() == 1 ? Word::GetPunctuationSoundFileID(fileID) : fileID;
    SoundAsset* asset = GetAsset(id);
    // On demand, an asset that is not ready passes on to Play, which waits for the samples or
    // returns null after a failure.
    if (!asset || (!asset->IsReady() && m_decoding == Decoding::Ahead))
        return nullptr;
    return asset->Play();
}
