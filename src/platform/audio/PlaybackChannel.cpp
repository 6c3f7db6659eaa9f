#include "platform/audio/PlaybackChannel.h"
#include "platform/audio/AudioFormat.h"

double PlaybackChannel::PositionMs() const { return AudioFormat::FramesToMs(m_frames); }
