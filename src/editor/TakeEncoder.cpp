/*
 * Turns a take into MP3 while it is still being recorded. TakeEncoder follows the take's signals
 * and queues jobs; the EncodedTake those jobs share does the encoding on the save thread. The
 * order of the queue matters: Open, then Add in batches, then Seal, with Finish to fetch the
 * bytes.
 */
#include "editor/TakeEncoder.h"
#include "editor/CustomWordStorage.h"
#include "editor/Take.h"
#include "platform/SaveThread.h"
#include "platform/audio/Mp3Stream.h"
#include <utility>

EncodedTake::EncodedTake() = default;
EncodedTake::~EncodedTake() = default;

void EncodedTake::Open()
{
    m_stream = std::make_unique<Mp3Stream>(1, Take::SAMPLE_RATE, CustomWordStorage::BIT_RATE_KBPS, Take::MAX_SAMPLES);
    m_bFailed = !m_stream->IsOpen();
}

void EncodedTake::Add(const QVector<float>& samples)
{
    if (m_stream && !m_bFailed)
        m_bFailed = !m_stream->Add(samples.constData(), int(samples.size()));
}

qsizetype EncodedTake::SamplesAdded() const
{
    if (m_bSealed)
        return m_sealedSamples;
    return m_stream ? m_stream->SamplesAdded() : 0;
}

void EncodedTake::Seal()
{
    if (m_bSealed)
        return;
    // Taken before the stream is freed, as the count cannot be read from it afterwards.
    m_sealedSamples = SamplesAdded();
    if (m_stream && !m_bFailed)
        m_mp3 = m_stream->Finish();
    m_stream.reset();
    m_bSealed = true;
}

QByteArray EncodedTake::Finish(QString* error)
{
    Seal();
    if (m_mp3.isEmpty() && error)
        *error = QStringLiteral("The MP3 encoder failed.");
    // The bytes are moved out, so they can be fetched once.
    return std::exchange(m_mp3, QByteArray());
}

void EncodedTake::Release(std::shared_ptr<EncodedTake>& encoding)
{
    if (encoding)
        SaveThread::Pool().start([gone = std::move(encoding)] {});
    encoding.reset();
}

// ---------------------------------------------------------------------------

TakeEncoder::TakeEncoder(const Take* take, QObject* parent) : QObject(parent), m_take(take)
{
    connect(take, &Take::SamplesKept, this, &TakeEncoder::OnSamplesKept);
    connect(take, &Take::Cleared, this, &TakeEncoder::OnCleared);
}

TakeEncoder::~TakeEncoder()
{
    EncodedTake::Release(m_encoding);
}

void TakeEncoder::OpenAhead()
{
    EncodedTake::Release(m_encoding);
    m_encoding = std::make_shared<EncodedTake>();
    m_fed = 0;
    SaveThread::Pool().start([encoding = m_encoding] { encoding->Open(); });
}

// An encoding that has been fed nothing is still fresh and is kept for the new take.
void TakeEncoder::OnCleared()
{
    // A new take: LAME is set up while the recorder waits to record.
    if (!m_encoding || m_fed > 0)
        OpenAhead();
}

void TakeEncoder::OnSamplesKept()
{
    if (!m_encoding)
        OpenAhead();
    // Blocks of 1,024 samples wait at 1,024 and 2,048 and go out together at 3,072.
    if (m_take->SampleCount() - m_fed >= BATCH_SAMPLES)
        FeedAll();
}

void TakeEncoder::FeedAll()
{
    const QVector<float>& samples = m_take->Samples();
    if (samples.size() <= m_fed)
        return;
    // A copy, because the take can grow or be cleared while the job is waiting.
    QVector<float> batch(samples.constBegin() + m_fed, samples.constEnd());
    m_fed = samples.size();
    SaveThread::Pool().start([encoding = m_encoding, batch = std::move(batch)] { encoding->Add(batch); });
}

std::shared_ptr<EncodedTake> TakeEncoder::HandOver(const QVector<float>& samples)
{
    const QVector<float>& kept = m_take->Samples();
    // Same size and same storage mean an unchanged copy: Qt vectors share their data until one is
    // written to.
    if (samples.isEmpty() || samples.size() != kept.size() || samples.constData() != kept.constData())
        return nullptr;
    if (!m_encoding)
        OpenAhead();
    FeedAll();
    // Sealed at once, while the save's own checks run on this thread.
    SaveThread::Pool().start([encoding = m_encoding] { encoding->Seal(); });
    // With the count at 0 and m_encoding moved out, the next signal from the take opens a new
    // encoding that starts at the first sample.
    m_fed = 0;
    return std::move(m_encoding);
}
