#include "media/AudioInterfaceManager.h"
#include "platform/Random.h"
#include <cmath>

AudioInterfaceManager::AudioInterfaceManager(const QString& soundsDirectory, QObject* parent)
    : QObject(parent)
    , m_soundsDirectory(soundsDirectory)
{
    struct Counts { int right, wrong, score, start, wordDrop; };
    Counts counts {8, 15, 3, 1, 2};
    if (m_soundsDirectory == QLatin1String("audio/Interface_adult"))
        counts = {8, 4, 3, 1, 2};
    else if (m_soundsDirectory == QLatin1String("audio/Interface_adult_noTalking"))
        counts = {3, 2, 3, 1, 2};
    m_nRightSounds = counts.right;
    m_nWrongSounds = counts.wrong;
    m_nScoreSounds = counts.score;
    m_nStartSounds = counts.start;
    m_nWordDropSounds = counts.wordDrop;

    // "rollover" has no effect files, so it contributes no IDs.
    for (const char* kind : {"r", "w", "score", "start", "wordDrop"}) {
        const QString name = QString::fromLatin1(kind);
        for (int i = 0; i < EffectCount(name); ++i)
            m_soundEffectNames.append(name + QString::number(i));
    }
    // Effects are short and played one at a time: each is decoded when
    // played, and its samples go when it has played out. Meanwhile they are
    // decoded once in turn, in the background, to learn which files fail.
    m_soundManager = new SoundManager(m_soundsDirectory, m_soundEffectNames, SoundAsset::KIND_SOUND,
                                      SoundManager::Decoding::OnDemand, this);
    m_soundManager->CheckOneByOne();
}

int AudioInterfaceManager::EffectCount(const QString& kind) const
{
    if (kind == QLatin1String("r"))
        return m_nRightSounds;
    if (kind == QLatin1String("w"))
        return m_nWrongSounds;
    if (kind == QLatin1String("score"))
        return m_nScoreSounds;
    if (kind == QLatin1String("start"))
        return m_nStartSounds;
    if (kind == QLatin1String("wordDrop"))
        return m_nWordDropSounds;
    return 0;
}

QString AudioInterfaceManager::ChooseEffectID(const QString& kind) const
{
    const int n = EffectCount(kind);
    if (n <= 0)
        return QString();
    // Rounding makes the two end variants half as likely as each inner one.
    const int index = int(std::lround(Random::Uniform() * (n - 1)));
    return kind + QString::number(index);
}

PlaybackChannelPtr AudioInterfaceManager::triggerSound(const QString& kind)
{
    const QString id = ChooseEffectID(kind);
    if (id.isEmpty())
        return nullptr;
    return m_soundManager->playSound(id);
}
