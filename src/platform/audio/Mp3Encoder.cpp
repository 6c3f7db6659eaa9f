#include "platform/audio/Mp3Encoder.h"
#include "platform/WorkerLink.h"
#include "platform/audio/WavWriter.h"
#include <QElapsedTimer>
#include <QThreadPool>
#include <climits>
#include <cstring>
#include <lame/lame.h>

namespace {
// LAME's worst case for an output buffer: 1.25 x samples + 7200 bytes.
qsizetype OutputRoom(qsizetype samples) { return samples + samples / 4 + 7200; }

const QString STOPPED = QStringLiteral("The encoding was stopped.");
const QString ENCODER_FAILED = QStringLiteral("The MP3 encoder failed.");
const QString NOT_WAV = QStringLiteral("The sound is not a 16-bit PCM WAV stream.");

lame_t OpenLame(int channels, int sampleRate, int kbps)
{
    lame_t lame = lame_init();
    if (!lame)
        return nullptr;
    lame_set_num_channels(lame, channels);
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

// One encoding: the output written straight into one buffer sized for the
// worst case, chunk after chunk, then flushed and the information tag put in.
class Encoding
{
public:
    Encoding(int channels, int sampleRate, int kbps, qsizetype samples)
        : m_lame(OpenLame(channels, sampleRate, kbps)), m_channels(channels)
    {
        if (m_lame)
            m_out.resize(OutputRoom(samples) + 7200);
    }
    ~Encoding()
    {
        if (m_lame)
            lame_close(m_lame);
    }
    bool IsOpen() const { return m_lame != nullptr; }

    // `samples` per channel, interleaved when stereo.
    bool Add(const qint16* pcm, int samples)
    {
        const int n = m_channels == 1
            ? lame_encode_buffer(m_lame, pcm, pcm, samples, At(), Room())
            : lame_encode_buffer_interleaved(m_lame, const_cast<short*>(pcm), samples, At(), Room());
        return Took(n);
    }
    // Mono float samples, full scale +-1.0, handed to LAME as they are (its
    // float path is also quicker than its 16-bit one).
    bool Add(const float* mono, int samples)
    {
        return Took(lame_encode_buffer_ieee_float(m_lame, mono, mono, samples, At(), Room()));
    }

    // The finished stream; empty when the encoder failed.
    QByteArray Finish()
    {
        if (!Took(lame_encode_flush(m_lame, At(), Room())))
            return QByteArray();
        m_out.resize(m_used);
        // The stream began with a blank frame held for the information tag.
        unsigned char tag[7200];
        const size_t size = lame_get_lametag_frame(m_lame, tag, sizeof tag);
        if (size > 0 && size <= size_t(m_out.size()))
            std::memcpy(m_out.data(), tag, size);
        return m_out;
    }

private:
    unsigned char* At() { return reinterpret_cast<unsigned char*>(m_out.data()) + m_used; }
    int Room() const { return int(std::min<qsizetype>(m_out.size() - m_used, INT_MAX)); }
    bool Took(int bytes)
    {
        if (bytes < 0)
            return false;
        m_used += bytes;
        return true;
    }

    lame_t m_lame;
    int m_channels;
    QByteArray m_out;
    qsizetype m_used = 0;
};

QByteArray Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return QByteArray();
}

// Feeds `frames` frames of `channels` samples to the encoding, `chunk`
// frames at a time, reporting progress after each chunk and at the end;
// `chunkDone` answering false stops it.
template <typename Sample>
QByteArray EncodeChunks(Encoding& encoding, const Sample* pcm, qsizetype frames, int channels, qsizetype chunk,
                        const std::function<bool(int)>& chunkDone, QString* error)
{
    for (qsizetype done = 0; done < frames;) {
        const int n = int(std::min(chunk, frames - done));
        if (!encoding.Add(pcm + done * channels, n))
            return Fail(error, ENCODER_FAILED);
        done += n;
        if (done < frames && chunkDone && !chunkDone(int(qint64(done) * 100 / frames)))
            return Fail(error, STOPPED);
    }
    QByteArray mp3 = encoding.Finish();
    if (mp3.isEmpty())
        return Fail(error, ENCODER_FAILED);
    if (chunkDone && !chunkDone(100))
        return Fail(error, STOPPED);
    return mp3;
}

// Encodes a WAV stream chunk by chunk (all at once without `chunkDone`).
QByteArray EncodeWav(const QByteArray& wav, int kbps, const std::function<bool(int)>& chunkDone, QString* error)
{
    const WavWriter::Info info = WavWriter::Parse(wav);
    if (!info.valid)
        return Fail(error, NOT_WAV);
    const int total = info.dataBytes / (2 * info.channels);
    Encoding encoding(info.channels, info.sampleRate, kbps, total);
    if (!encoding.IsOpen())
        return Fail(error, QStringLiteral("The MP3 encoder could not be set up."));
    const auto* pcm = reinterpret_cast<const qint16*>(wav.constData() + info.dataOffset);
    const int chunk = chunkDone ? Mp3Encoder::CHUNK_SAMPLES : std::max(total, 1);
    return EncodeChunks(encoding, pcm, total, info.channels, chunk, chunkDone, error);
}
}

Mp3Encoder::Mp3Encoder(QObject* parent) : QObject(parent) {}

Mp3Encoder::~Mp3Encoder()
{
    Cancel();
}

void Mp3Encoder::Start(const QByteArray& wav, int kbps)
{
    QElapsedTimer held;
    held.start();
    Cancel();
    m_mp3.clear();
    m_percent = 0;
    m_longestSliceNs = 0;
    m_slices = 0;
    m_bRunning = true;
    m_link = std::make_shared<WorkerLink>(this);
    QThreadPool::globalInstance()->start([link = m_link, wav, kbps, self = this] {
        QString error;
        const QByteArray mp3 = EncodeWav(
            wav, kbps,
            [&](int percent) { return link->Post([self, percent] { self->OnChunk(percent); }); }, &error);
        link->Post([self, mp3, error] { self->OnDone(mp3, error); });
    });
    NoteSlice(held.nsecsElapsed());
}

void Mp3Encoder::Cancel()
{
    if (m_link)
        m_link->Cut();
    m_link.reset();
    m_bRunning = false;
}

void Mp3Encoder::NoteSlice(qint64 ns)
{
    m_longestSliceNs = std::max(m_longestSliceNs, ns);
}

void Mp3Encoder::OnChunk(int percent)
{
    QElapsedTimer held;
    held.start();
    m_percent = percent;
    ++m_slices;
    NoteSlice(held.nsecsElapsed());
    emit Progress(percent);
}

void Mp3Encoder::OnDone(const QByteArray& mp3, const QString& error)
{
    QElapsedTimer held;
    held.start();
    m_link.reset();
    m_bRunning = false;
    m_mp3 = mp3;
    NoteSlice(held.nsecsElapsed());
    if (mp3.isEmpty())
        emit Finished(false, error.isEmpty() ? ENCODER_FAILED : error);
    else
        emit Finished(true, QString());
}

QByteArray Mp3Encoder::EncodeNow(const QByteArray& wav, int kbps, QString* error)
{
    return EncodeWav(wav, kbps, {}, error);
}

QByteArray Mp3Encoder::EncodeSamples(const float* samples, qsizetype count, int sampleRate, int kbps,
                                     const std::function<bool(int)>& chunkDone, QString* error)
{
    Encoding encoding(1, sampleRate, kbps, count);
    if (!encoding.IsOpen())
        return Fail(error, QStringLiteral("The MP3 encoder could not be set up."));
    return EncodeChunks(encoding, samples, count, 1, CHUNK_SAMPLES, chunkDone, error);
}
