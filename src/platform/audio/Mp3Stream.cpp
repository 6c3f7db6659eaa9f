/*
 * Runs one LAME encoding whose output gathers in a single growing buffer. An Add first makes room
 * behind the bytes already written, lets LAME write there and then moves m_used on. Finish
 * flushes, trims the buffer, writes the information tag over the first frame and hands the buffer
 * out. It also closes the encoder, so a later Add answers false and a second Finish returns empty
 * bytes.
 */
#include "platform/audio/Mp3Stream.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <lame/lame.h>

namespace {
// LAME's worst case for an output buffer: 1.25 x samples + 7200 bytes.
qsizetype OutputRoom(qsizetype samples) { return samples + samples / 4 + 7200; }

lame_t OpenLame(int channels, int sampleRate, int kbps)
{
    lame_t lame = lame_init();
    if (!lame)
        return nullptr;
    lame_set_num_channels(lame, channels);
    // Both rates are set alike so that LAME does not resample; left to itself it may choose a
    // lower output rate for a low bitrate.
    lame_set_in_samplerate(lame, sampleRate);
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    lame_set_write_id3tag_automatic(lame, 0);
    // The first frame carries the encoder delay and padding, so a decoder can
    // trim them and the file plays exactly as long as the take.
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return nullptr;
    }
    return lame;
}
}

Mp3Stream::Mp3Stream(int channels, int sampleRate, int kbps, qsizetype expectedSamples)
    : m_lame(OpenLame(channels, sampleRate, kbps)), m_channels(channels)
{
    // The extra 7200 bytes leave space for the final flush. For 44,100 expected samples this is
    // 44,100 + 11,025 + 7200 + 7200 = 69,525 bytes.
    if (m_lame)
        m_out.resize(OutputRoom(expectedSamples) + 7200);
}

Mp3Stream::~Mp3Stream()
{
    if (m_lame)
        lame_close(m_lame);
}

// Must be asked for again after each MakeRoom, since a resize can move the buffer.
unsigned char* Mp3Stream::At()
{
    return reinterpret_cast<unsigned char*>(m_out.data()) + m_used;
}

int Mp3Stream::Room() const
{
    return int(std::min<qsizetype>(m_out.size() - m_used, INT_MAX));
}

void Mp3Stream::MakeRoom(qsizetype samples)
{
    // With 60,000 bytes used of 69,525, adding 11,025 samples needs 60,000 + 20,981 + 7200 =
    // 88,181. The buffer then doubles to 139,050, so many small pieces do not each cause a copy.
    const qsizetype needed = m_used + OutputRoom(samples) + 7200;
    if (m_out.size() < needed)
        m_out.resize(std::max(needed, m_out.size() * 2));
}

bool Mp3Stream::Took(int bytes)
{
    // LAME reports errors as negative numbers. Zero is normal: it holds samples back until a frame
    // is full.
    if (bytes < 0)
        return false;
    m_used += bytes;
    return true;
}

bool Mp3Stream::Add(const qint16* pcm, int samples)
{
    if (!m_lame)
        return false;
    MakeRoom(samples);
    // Mono passes the same samples as left and right. The interleaved call reads two values per
    // sample, so it is kept for stereo.
    const int n = m_channels == 1
        ? lame_encode_buffer(m_lame, pcm, pcm, samples, At(), Room())
        : lame_encode_buffer_interleaved(m_lame, const_cast<short*>(pcm), samples, At(), Room());
    m_added += samples;
    return Took(n);
}

bool Mp3Stream::Add(const float* mono, int samples)
{
    if (!m_lame)
        return false;
    MakeRoom(samples);
    m_added += samples;
    return Took(lame_encode_buffer_ieee_float(m_lame, mono, mono, samples, At(), Room()));
}

QByteArray Mp3Stream::Finish()
{
    if (!m_lame)
        return QByteArray();
    MakeRoom(0);
    if (!Took(lame_encode_flush(m_lame, At(), Room())))
        return QByteArray();
    // Trimmed first, so that the tag's size is compared with the bytes really written and not with
    // the spare room.
    m_out.resize(m_used);
    // The stream began with a blank frame held for the information tag.
    unsigned char tag[7200];
    const size_t size = lame_get_lametag_frame(m_lame, tag, sizeof tag);
    if (size > 0 && size <= size_t(m_out.size()))
        std::memcpy(m_out.data(), tag, size);
    lame_close(m_lame);
    m_lame = nullptr;
    QByteArray out = std::move(m_out);
    m_out = QByteArray();
    m_used = 0;
    return out;
}
