#pragma once
#include "platform/audio/DecodedSound.h"
#include <QByteArray>
#include <QString>

// Decodes a whole MP3 file held in memory to 44,100 Hz stereo float with
// libmpg123, which also converts the channel count and resamples other rates.
// Synchronous and thread-safe: each call uses its own decoder handle.
class Mp3Decoder
{
public:
    struct Result
    {
        DecodedSoundPtr sound; // null when the bytes are not a playable MP3
        QString error;         // why, when sound is null
    };

    static Result Decode(const QByteArray& bytes);

    // The decoder resynchronises over junk and will turn almost any bytes into a
    // few garbage frames. Bytes count as MP3 only when the frames it decoded span
    // at least this share of the file (tags excluded).
    static constexpr double MIN_FRAME_COVERAGE = 0.5;
};
