#include "platform/audio/Mp3Encoder.h"
#include "platform/audio/WavWriter.h"
#include <QPointer>
#include <QTimer>
#include <cstring>
#include <lame/lame.h>
#include <vector>

namespace {
// LAME's worst case for an output buffer: 1.25 x samples + 7200 bytes.
int OutputRoom(int samples) { return samples + samples / 4 + 7200; }

lame_t OpenLame(const WavWriter::Info& info, int kbps)
{
    lame_t lame = lame_init();
    if (!lame)
        return nullptr;
    lame_set_num_channels(lame, info.channels);
    lame_set_in_samplerate(lame, info.sampleRate);
    lame_set_out_samplerate(lame, info.sampleRate);
    lame_set_mode(lame, info.channels == 1 ? MONO : JOINT_STEREO);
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

// Encodes `samples` per channel from `pcm`; false on an encoder error.
bool EncodeChunk(lame_t lame, const qint16* pcm, int samples, int channels, QByteArray& out)
{
    std::vector<unsigned char> buffer(size_t(OutputRoom(samples)));
    const int n = channels == 1
        ? lame_encode_buffer(lame, pcm, pcm, samples, buffer.data(), int(buffer.size()))
        : lame_encode_buffer_interleaved(lame, const_cast<short*>(pcm), samples, buffer.data(), int(buffer.size()));
    if (n < 0)
        return false;
    out.append(reinterpret_cast<const char*>(buffer.data()), n);
    return true;
}

bool Flush(lame_t lame, QByteArray& out)
{
    std::vector<unsigned char> buffer(7200);
    const int n = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
    if (n < 0)
        return false;
    out.append(reinterpret_cast<const char*>(buffer.data()), n);
    // The stream began with a blank frame held for the information tag.
    const size_t tag = lame_get_lametag_frame(lame, buffer.data(), buffer.size());
    if (tag > 0 && tag <= size_t(out.size()))
        std::memcpy(out.data(), buffer.data(), tag);
    return true;
}
}

Mp3Encoder::Mp3Encoder(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &Mp3Encoder::RunSlice);
}

Mp3Encoder::~Mp3Encoder()
{
    Release();
}

void Mp3Encoder::Start(const QByteArray& wav, int kbps)
{
    Cancel();
    ++m_job;
    m_mp3.clear();
    m_percent = 0;
    m_doneSamples = 0;
    m_longestSliceNs = 0;
    m_slices = 0;
    m_pendingError.clear();
    m_wav = wav;
    const WavWriter::Info info = WavWriter::Parse(m_wav);
    if (!info.valid) {
        m_pendingError = QStringLiteral("The sound is not a 16-bit PCM WAV stream.");
    } else {
        m_lame = OpenLame(info, kbps);
        if (!m_lame)
            m_pendingError = QStringLiteral("The MP3 encoder could not be set up.");
        m_channels = info.channels;
        m_dataOffset = info.dataOffset;
        m_totalSamples = info.dataBytes / (2 * info.channels);
    }
    m_timer->start();
}

void Mp3Encoder::Cancel()
{
    ++m_job;
    m_timer->stop();
    Release();
    m_pendingError.clear();
}

bool Mp3Encoder::IsRunning() const
{
    return m_timer->isActive();
}

void Mp3Encoder::Release()
{
    if (m_lame)
        lame_close(m_lame);
    m_lame = nullptr;
}

void Mp3Encoder::Fail(const QString& error)
{
    m_timer->stop();
    Release();
    m_mp3.clear();
    emit Finished(false, error);
}

void Mp3Encoder::RunSlice()
{
    if (!m_pendingError.isEmpty() || !m_lame) {
        const QString error = m_pendingError.isEmpty() ? QStringLiteral("The encoder stopped.") : m_pendingError;
        m_pendingError.clear();
        Fail(error);
        return;
    }
    QElapsedTimer slice;
    slice.start();
    const auto* pcm = reinterpret_cast<const qint16*>(m_wav.constData() + m_dataOffset);
    const qint64 budgetNs = qint64(SLICE_BUDGET_US) * 1000;
    while (m_doneSamples < m_totalSamples && slice.nsecsElapsed() < budgetNs) {
        const int n = std::min(SAMPLES_PER_CALL, m_totalSamples - m_doneSamples);
        if (!EncodeChunk(m_lame, pcm + qsizetype(m_doneSamples) * m_channels, n, m_channels, m_mp3)) {
            Fail(QStringLiteral("The MP3 encoder failed."));
            return;
        }
        m_doneSamples += n;
    }
    const bool last = m_doneSamples >= m_totalSamples;
    if (last && !Flush(m_lame, m_mp3)) {
        Fail(QStringLiteral("The MP3 encoder failed."));
        return;
    }
    ++m_slices;
    m_longestSliceNs = std::max(m_longestSliceNs, slice.nsecsElapsed());
    if (last) {
        m_timer->stop();
        Release();
        m_wav.clear();
    }
    m_percent = last ? 100 : (m_totalSamples > 0 ? int(qint64(m_doneSamples) * 100 / m_totalSamples) : 0);
    // Receivers may cancel, restart or delete the encoder from Progress.
    QPointer<Mp3Encoder> alive(this);
    const int job = m_job;
    emit Progress(m_percent);
    if (last && alive && job == m_job)
        emit Finished(true, QString());
}

QByteArray Mp3Encoder::EncodeNow(const QByteArray& wav, int kbps, QString* error)
{
    const WavWriter::Info info = WavWriter::Parse(wav);
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (!info.valid)
        return fail(QStringLiteral("The sound is not a 16-bit PCM WAV stream."));
    lame_t lame = OpenLame(info, kbps);
    if (!lame)
        return fail(QStringLiteral("The MP3 encoder could not be set up."));
    QByteArray out;
    const int samples = info.dataBytes / (2 * info.channels);
    const auto* pcm = reinterpret_cast<const qint16*>(wav.constData() + info.dataOffset);
    const bool ok = EncodeChunk(lame, pcm, samples, info.channels, out) && Flush(lame, out);
    lame_close(lame);
    return ok ? out : fail(QStringLiteral("The MP3 encoder failed."));
}
