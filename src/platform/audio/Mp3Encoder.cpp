/*
 * Cuts PCM samples into chunks, feeds them to an Mp3Stream and returns the finished bytes, either
 * on the calling thread or on a pool thread. In the pool case the worker sends its reports through
 * a WorkerLink, and the answer from Post doubles as the signal to go on or stop. OnChunk and
 * OnDone take those reports in and update the state that callers read. Empty bytes mean failure
 * all the way through, with the reason carried beside them in `error`.
 */
#include "platform/audio/Mp3Encoder.h"
#include "platform/WorkerLink.h"
#include "platform/audio/Mp3Stream.h"
#include "platform/audio/WavWriter.h"
#include <QElapsedTimer>
#include <QThreadPool>

namespace {
const QString STOPPED = QStringLiteral("The encoding was stopped.");
const QString ENCODER_FAILED = QStringLiteral("The MP3 encoder failed.");
const QString NOT_WAV = QStringLiteral("The sound is not a 16-bit PCM WAV stream.");

// Lets a caller record the reason and return the empty result in one statement; a null `error`
// just drops the reason.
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
QByteArray EncodeChunks(Mp3Stream& encoding, const Sample* pcm, qsizetype frames, int channels, qsizetype chunk,
                        const std::function<bool(int)>& chunkDone, QString* error)
{
    for (qsizetype done = 0; done < frames;) {
        // The last piece is whatever remains: 30,000 frames in chunks of 11,025 go in as 11,025,
        // 11,025 and 7,950.
        const int n = int(std::min(chunk, frames - done));
        if (!encoding.Add(pcm + done * channels, n))
            return Fail(error, ENCODER_FAILED);
        done += n;
        // The last chunk is not reported here because the flush is still to come; 100 is sent only
        // after Finish has worked. For 30,000 frames the reports are 36, 73 and then 100.
        if (done < frames && chunkDone && !chunkDone(int(qint64(done) * 100 / frames)))
            return Fail(error, STOPPED);
    }
    QByteArray mp3 = encoding.Finish();
    if (mp3.isEmpty())
        return Fail(error, ENCODER_FAILED);
    // Answering false even to this last report throws the finished bytes away and counts as
    // stopped.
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
    // Frames, not samples: 176,400 data bytes in stereo are 176,400 / 4 = 44,100 frames.
    const int total = info.dataBytes / (2 * info.channels);
    Mp3Stream encoding(info.channels, info.sampleRate, kbps, total);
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
    // The old job is cut off before the fields are reset, so none of its reports can land in the
    // new job's figures.
    Cancel();
    m_mp3.clear();
    m_percent = 0;
    m_longestSliceNs = 0;
    m_slices = 0;
    m_bRunning = true;
    m_link = std::make_shared<WorkerLink>(this);
    // The worker holds its own references to the link and the WAV bytes, so both outlast a Cancel.
    // `self` is used only inside the posted calls, never directly on the pool thread.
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
    // Dropping m_link alone would not stop the worker, which has its own reference; the cut is
    // what it notices. With no job running this does nothing, so Start and the destructor call it
    // freely.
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
    // Noted before the signal goes out, so time spent in the receivers' slots is not counted.
    NoteSlice(held.nsecsElapsed());
    emit Progress(percent);
}

void Mp3Encoder::OnDone(const QByteArray& mp3, const QString& error)
{
    QElapsedTimer held;
    held.start();
    // The job is fully put away before Finished is emitted, so a slot can read Bytes or call Start
    // again at once.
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

// In mono one sample is one frame, so `count` serves as both. Unlike EncodeWav, this cuts the
// input into chunks even when `chunkDone` is empty.
QByteArray Mp3Encoder::EncodeSamples(const float* samples, qsizetype count, int sampleRate, int kbps,
                                     const std::function<bool(int)>& chunkDone, QString* error)
{
    Mp3Stream encoding(1, sampleRate, kbps, count);
    if (!encoding.IsOpen())
        return Fail(error, QStringLiteral("The MP3 encoder could not be set up."));
    return EncodeChunks(encoding, samples, count, 1, CHUNK_SAMPLES, chunkDone, error);
}
