/*
 * Keeps a list of voices and sums them into the caller's buffer on each Mix. A voice reads either
 * a decoded sound, positioned by its channel's frame count, or a frame source through a block of
 * pending frames that is refilled when used up. Stopped voices leave the list without a report,
 * while those that run out report through a queued call. Adding and mixing share the list without
 * a lock, so both belong on one thread.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioFormat.h"
#include <QMetaObject>
#include <algorithm>

PlaybackChannelPtr AudioMixer::AddSound(DecodedSoundPtr sound)
{
    Voice voice;
    voice.channel = std::make_shared<PlaybackChannel>();
    voice.sound = std::move(sound);
    PlaybackChannelPtr channel = voice.channel;
    // A null or empty sound never becomes a voice, yet its channel still reports completion. The
    // report is queued, so the caller can connect to the returned channel first.
    if (!voice.sound || voice.sound->Frames() == 0)
        ReportFinished(channel);
    else
        m_voices.push_back(std::move(voice));
    return channel;
}

PlaybackChannelPtr AudioMixer::AddStream(std::shared_ptr<FrameSource> source)
{
    Voice voice;
    voice.channel = std::make_shared<PlaybackChannel>();
    voice.source = std::move(source);
    voice.pending.resize(size_t(STREAM_REQUEST_FRAMES * AudioFormat::CHANNELS));
    PlaybackChannelPtr channel = voice.channel;
    if (!voice.source || !Refill(voice))
        ReportFinished(channel);
    else
        m_voices.push_back(std::move(voice));
    return channel;
}

bool AudioMixer::Refill(Voice& voice)
{
    if (voice.sourceEnded)
        return false;
    const long long got = voice.source->ReadFrames(voice.pending.data(), STREAM_REQUEST_FRAMES);
    // A negative count is taken as zero, and zero marks the end, after which the source is not
    // asked again.
    voice.pendingFrames = std::clamp(got, 0LL, STREAM_REQUEST_FRAMES);
    voice.pendingPos = 0;
    voice.sourceEnded = voice.pendingFrames == 0;
    return !voice.sourceEnded;
}

bool AudioMixer::MixVoice(Voice& voice, float* out, long long frames)
{
    if (voice.channel->m_firstFrameNs < 0)
        voice.channel->m_firstFrameNs = PlaybackChannel::SteadyNowNs();
    long long done = 0;
    while (done < frames) {
        float* to = out + done * AudioFormat::CHANNELS;
        long long n = 0;
        if (voice.sound) {
            // With 900 of 1000 frames played and 441 asked for, n is 100; the next round finds
            // nothing left and the rest of the buffer gets nothing from this voice.
            n = std::min(frames - done, voice.sound->Frames() - voice.channel->m_frames);
            if (n <= 0)
                break;
            voice.sound->MixInto(to, voice.channel->m_frames, n);
        } else {
            if (voice.pendingPos == voice.pendingFrames && !Refill(voice))
                break;
            n = std::min(frames - done, voice.pendingFrames - voice.pendingPos);
            if (n <= 0)
                break;
            const float* from = voice.pending.data() + voice.pendingPos * AudioFormat::CHANNELS;
            voice.pendingPos += n;
            for (long long i = 0; i < n * AudioFormat::CHANNELS; ++i)
                to[i] += from[i];
        }
        done += n;
        voice.channel->m_frames += n;
    }
    if (voice.sound)
        return voice.channel->m_frames >= voice.sound->Frames();
    // Asks for the next block as soon as the last is used up, so a stream ending exactly at the
    // buffer's edge completes in this Mix and not the next.
    return voice.pendingPos == voice.pendingFrames && (voice.sourceEnded || !Refill(voice));
}

void AudioMixer::Mix(float* out, long long frames)
{
    std::fill(out, out + frames * AudioFormat::CHANNELS, 0.0f);
    std::vector<PlaybackChannelPtr> ended;
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        if (it->channel->IsStopped()) {
            it = m_voices.erase(it);
        } else if (MixVoice(*it, out, frames)) {
            ended.push_back(it->channel);
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
    // Clamped only after all voices are added: two at 0.8 sum to 1.6 and leave as 1.0.
    for (long long i = 0; i < frames * AudioFormat::CHANNELS; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    for (const auto& channel : ended)
        ReportFinished(channel);
}

void AudioMixer::ReportFinished(const PlaybackChannelPtr& channel)
{
    // Queued, so a listener that starts another sound never runs inside Mix.
    QMetaObject::invokeMethod(
        channel.get(),
        [channel] {
            // Checked on arrival, since the channel may have been stopped after the call was
            // queued. The captured pointer keeps it alive until then.
            if (channel->m_stopped || channel->m_finished)
                return;
            channel->m_finished = true;
            emit channel->Finished();
        },
        Qt::QueuedConnection);
}
