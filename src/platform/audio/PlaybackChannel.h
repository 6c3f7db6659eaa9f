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

    // Ends the playback at once; Finished is not emitted.
    void Stop() { m_stopped = true; }

signals:
    // Emitted once, from the event loop, after the last frame went to the output.
    void Finished();

private:
    friend class AudioMixer;
    long long m_frames = 0;
    bool m_finished = false;
    bool m_stopped = false;
};

using PlaybackChannelPtr = std::shared_ptr<PlaybackChannel>;
