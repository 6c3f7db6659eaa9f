/*
 * Builds a WAV file from float samples behind a fixed 44-byte header, and finds the format and
 * sample data in an existing one by walking its chunks. Numbers pass through little-endian
 * helpers, so the machine's own byte order does not matter. Parse copies no samples: it returns
 * offsets into the caller's bytes, with `valid` set only once a usable format and a data chunk
 * have been found.
 */
#include "platform/audio/WavWriter.h"
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {
void PutU32(char* at, quint32 v) { qToLittleEndian(v, at); }
void PutU16(char* at, quint16 v) { qToLittleEndian(v, at); }
quint32 GetU32(const char* at) { return qFromLittleEndian<quint32>(at); }
quint16 GetU16(const char* at) { return qFromLittleEndian<quint16>(at); }
}

qint16 WavWriter::ToPcm16(float sample)
{
    // Only NaN differs from itself. It would pass through the clamp, and converting it to an
    // integer is undefined.
    if (!(sample == sample))
        return 0; // NaN
    const float scaled = std::round(sample * 32767.0f);
    // Clipped while still a float, because converting an out-of-range value is undefined. 0.5
    // gives 16384, -1.0 gives -32767 and 1.2 is held at 32767.
    return qint16(std::clamp(scaled, -32768.0f, 32767.0f));
}

QByteArray WavWriter::FromFloat(const QVector<float>& mono, int sampleRate)
{
    const quint32 dataBytes = quint32(mono.size()) * 2u;
    QByteArray wav(HEADER_BYTES + int(dataBytes), Qt::Uninitialized);
    char* p = wav.data();
    std::memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data. One second at
    // 44,100 gives 88,236.
    PutU32(p + 4, 36u + dataBytes);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    PutU32(p + 16, 16);                         // fmt chunk size
    PutU16(p + 20, 1);                          // PCM
    PutU16(p + 22, 1);                          // channels
    PutU32(p + 24, quint32(sampleRate));
    PutU32(p + 28, quint32(sampleRate) * 2u);   // byte rate
    PutU16(p + 32, 2);                          // block align
    PutU16(p + 34, 16);                         // bits per sample
    std::memcpy(p + 36, "data", 4);
    PutU32(p + 40, dataBytes);
    char* out = p + HEADER_BYTES;
    for (float s : mono) {
        qToLittleEndian(ToPcm16(s), out);
        out += 2;
    }
    return wav;
}

WavWriter::Info WavWriter::Parse(const QByteArray& wav)
{
    Info info;
    const char* p = wav.constData();
    const qsizetype size = wav.size();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return info;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= size) {
        const quint32 chunkSize = GetU32(p + at + 4);
        const qsizetype body = at + 8;
        if (std::memcmp(p + at, "fmt ", 4) == 0) {
            // A longer format chunk is accepted, but only its first 16 bytes are read.
            if (chunkSize < 16 || body + 16 > size)
                return info;
            if (GetU16(p + body) != 1 || GetU16(p + body + 14) != 16)
                return info; // only 16-bit PCM
            info.channels = GetU16(p + body + 2);
            info.sampleRate = int(GetU32(p + body + 4));
            if (info.channels < 1 || info.channels > 2 || info.sampleRate <= 0)
                return info;
            haveFormat = true;
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            // The format has to come first, since the frame size used below depends on the channel
            // count.
            if (!haveFormat)
                return info;
            info.dataOffset = int(body);
            // A stream cut short keeps the whole frames it has.
            const qsizetype available = size - body;
            qsizetype bytes = std::min<qsizetype>(chunkSize, available);
            // If a stereo chunk claims 2000 bytes but 1003 are there, 1003 % 4 = 3 are dropped and
            // 1000 are kept.
            bytes -= bytes % (2 * info.channels);
            info.dataBytes = int(bytes);
            info.valid = true;
            return info;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte chunk
        // with its body at 20 puts the next one at 26.
        at = body + chunkSize + (chunkSize & 1u);
    }
    return info;
}
