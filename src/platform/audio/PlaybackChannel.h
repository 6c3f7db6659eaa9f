#pragma once
#include <QObject>
#include <memory>

// One playback in progress: where it is, and a notice when it has played out.
// Shared between the caller and the output, so a caller may drop it and the
// sound still plays to its end.
class PlaybackChannel : public QObject
{
    Q_OBJECT
public:
    PlaybackChannel() = default;

    // Frames handed to the output so far, in milliseconds.
    double PositionMs() const;
    long long PositionFrames() const { return m_frames; }
    bool IsFinished() const { return m_finished; }
    bool IsStopped() const { return m_stopped; }

    // Milliseconds from the play call to the first frames handed to the
    // output; negative until they have been.
    double StartLatencyMs() const { return m_firstFrameNs < 0 ? -1.0 : (m_firstFrameNs - m_createdNs) / 1e6; }

    // Ends the playback at once; Finished is not emitted.
    void Stop() { m_stopped = true; }

signals:
    // Emitted once, from the event loop, after the last frame went to the output.
    void Finished();

private:
    friend class AudioMixer;
    long long m_frames = 0;
    long long m_createdNs = SteadyNowNs();
    long long m_firstFrameNs = -1;
    static long long SteadyNowNs();
    bool m_finished = false;
    bool m_stopped = false;
};

using PlaybackChannelPtr = std::shared_ptr<PlaybackChannel>;
