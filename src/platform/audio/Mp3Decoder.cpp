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
    // 16-bit at the output rate (the decoder resamples any other rate; forcing
    // the rate makes that explicit), mono files kept mono.
    mpg123_param(h.mh, MPG123_FORCE_RATE, AudioFormat::SAMPLE_RATE, 0);
    mpg123_format_none(h.mh);
    mpg123_format(h.mh, AudioFormat::SAMPLE_RATE, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(h.mh) != MPG123_OK
        || mpg123_feed(h.mh, reinterpret_cast<const unsigned char*>(bytes.constData()),
                       size_t(bytes.size())) != MPG123_OK)
        return Fail(QString::fromUtf8(mpg123_strerror(h.mh)));

    // Growing the buffer frame by frame costs more than the decoding itself:
    // reserve the length the stream announces (or the decoder estimates).
    mpg123_set_filesize(h.mh, off_t(bytes.size()));
    std::vector<qint16> samples;
    int channels = 0;  // of the samples so far; a stream turning stereo widens them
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
        long rate = 0;
        int frameChannels = 0;
        int encoding = 0;
        if (mpg123_getformat(h.mh, &rate, &frameChannels, &encoding) != MPG123_OK)
            frameChannels = channels > 0 ? channels : 2;
        frameChannels = frameChannels == 1 ? 1 : 2;
        if (channels == 0) {
            channels = frameChannels;
            const off_t length = mpg123_length(h.mh);
            if (length > 0 && length < off_t(AudioFormat::SAMPLE_RATE) * 3600)
                samples.reserve(size_t(length + 1152) * size_t(channels));
        } else if (frameChannels > channels) {
            std::vector<qint16> stereo(samples.size() * 2);
            for (size_t i = 0; i < samples.size(); ++i)
                stereo[2 * i] = stereo[2 * i + 1] = samples[i];
            samples = std::move(stereo);
            channels = 2;
        }
        const auto* decoded = reinterpret_cast<const qint16*>(audio);
        const size_t count = audioBytes / sizeof(qint16);
        if (frameChannels == channels) {
            samples.insert(samples.end(), decoded, decoded + count);
        } else {  // a mono frame in a stereo stream
            for (size_t i = 0; i < count; ++i) {
                samples.push_back(decoded[i]);
                samples.push_back(decoded[i]);
            }
        }
    }

    const qsizetype payload = AudioPayloadSize(bytes);
    if (channels == 0 || samples.size() < size_t(channels))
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
    return {std::make_shared<const DecodedSound>(std::move(samples), channels), QString()};
}
