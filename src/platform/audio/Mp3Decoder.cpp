#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/AudioFormat.h"
#include <mpg123.h>
#include <cstring>
#include <mutex>

namespace {

// Size of a leading ID3v2 tag (header, body and optional footer), 0 if none.
qsizetype Id3v2Size(const QByteArray& bytes)
{
    if (bytes.size() < 10 || !bytes.startsWith("ID3"))
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype body = (qsizetype(b[6] & 0x7f) << 21) | (qsizetype(b[7] & 0x7f) << 14)
                           | (qsizetype(b[8] & 0x7f) << 7) | qsizetype(b[9] & 0x7f);
    const qsizetype footer = (b[5] & 0x10) ? 10 : 0;
    return qMin(bytes.size(), 10 + body + footer);
}

// Bytes that should be audio frames: the file without its ID3v2 and ID3v1 tags.
qsizetype AudioPayloadSize(const QByteArray& bytes)
{
    qsizetype size = bytes.size() - Id3v2Size(bytes);
    if (size >= 128 && std::memcmp(bytes.constData() + bytes.size() - 128, "TAG", 3) == 0)
        size -= 128;
    return size;
}

struct Handle
{
    mpg123_handle* mh = nullptr;
    ~Handle()
    {
        if (mh)
            mpg123_delete(mh);
    }
};

Mp3Decoder::Result Fail(const QString& error) { return {nullptr, error}; }

} // namespace

Mp3Decoder::Result Mp3Decoder::Decode(const QByteArray& bytes)
{
    static std::once_flag initOnce;
    std::call_once(initOnce, [] { mpg123_init(); });

    if (bytes.isEmpty())
        return Fail(QStringLiteral("empty file"));

    Handle h;
    int err = MPG123_OK;
    h.mh = mpg123_new(nullptr, &err);
    if (!h.mh)
        return Fail(QString::fromUtf8(mpg123_plain_strerror(err)));
    mpg123_param(h.mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Only one output format is allowed; the decoder mixes mono up to stereo
    // and resamples any other rate (forcing the rate makes that explicit).
    mpg123_param(h.mh, MPG123_FORCE_RATE, AudioFormat::SAMPLE_RATE, 0);
    mpg123_format_none(h.mh);
    mpg123_format(h.mh, AudioFormat::SAMPLE_RATE, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open_feed(h.mh) != MPG123_OK
        || mpg123_feed(h.mh, reinterpret_cast<const unsigned char*>(bytes.constData()),
                       size_t(bytes.size())) != MPG123_OK)
        return Fail(QString::fromUtf8(mpg123_strerror(h.mh)));

    // Growing the buffer frame by frame costs more than the decoding itself:
    // reserve the length the stream announces (or the decoder estimates).
    mpg123_set_filesize(h.mh, off_t(bytes.size()));
    std::vector<float> samples;
    qsizetype frameBytes = 0;
    QString error;
    for (;;) {
        off_t frameNumber = 0;
        unsigned char* audio = nullptr;
        size_t audioBytes = 0;
        const int rc = mpg123_decode_frame(h.mh, &frameNumber, &audio, &audioBytes);
        if (rc == MPG123_NEW_FORMAT)
            continue;
        if (rc == MPG123_NEED_MORE || rc == MPG123_DONE)
            break; // all of the file has been fed at once: this is its end
        if (rc != MPG123_OK) {
            error = QString::fromUtf8(mpg123_strerror(h.mh));
            break;
        }
        mpg123_frameinfo info {};
        if (mpg123_info(h.mh, &info) == MPG123_OK)
            frameBytes += info.framesize;
        if (samples.capacity() == 0) {
            const off_t length = mpg123_length(h.mh);
            if (length > 0 && length < off_t(AudioFormat::SAMPLE_RATE) * 3600)
                samples.reserve(size_t(length + 1152) * AudioFormat::CHANNELS);
        }
        const auto* decoded = reinterpret_cast<const float*>(audio);
        samples.insert(samples.end(), decoded, decoded + audioBytes / sizeof(float));
    }

    const qsizetype payload = AudioPayloadSize(bytes);
    if (samples.size() < size_t(AudioFormat::CHANNELS))
        return Fail(error.isEmpty() ? QStringLiteral("no audio frames") : error);
    // Bytes still waiting in the decoder's input once everything was fed are
    // a frame the file cut off: a truncated file is not a sound to play.
    long waiting = 0;
    double unused = 0;
    if (error.isEmpty() && mpg123_getstate(h.mh, MPG123_BUFFERFILL, &waiting, &unused) == MPG123_OK && waiting > 0)
        return Fail(QStringLiteral("truncated: the file ends inside a frame (%1 bytes left)").arg(waiting));
    if (payload <= 0 || double(frameBytes) < MIN_FRAME_COVERAGE * double(payload))
        return Fail(QStringLiteral("not an MP3 stream (%1 of %2 bytes in frames)")
                        .arg(frameBytes)
                        .arg(payload));
    return {std::make_shared<const DecodedSound>(std::move(samples)), QString()};
}
