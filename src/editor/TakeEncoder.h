#pragma once
#include <QObject>
#include <QString>
#include <QVector>
#include <memory>

class Mp3Stream;
class Take;

// A take's MP3 encoding as far as it has gone. Made, fed and finished only
// by jobs on the save thread (SaveThread), which run in the order started.
class EncodedTake
{
public:
    EncodedTake();
    ~EncodedTake();

    // The save thread: sets LAME up with the saved words' settings.
    void Open();
    void Add(const QVector<float>& samples);
    qsizetype SamplesAdded() const;
    // Ends the encoding (no more samples): the MP3 is made and kept.
    void Seal();
    // The whole MP3 (sealed first when it is not yet); empty (and `error`
    // says why) when the encoder failed.
    QByteArray Finish(QString* error);

    // Lets go of `encoding` on the save thread, after the jobs already
    // started there (LAME's state is not freed on the caller's thread).
    static void Release(std::shared_ptr<EncodedTake>& encoding);

private:
    std::unique_ptr<Mp3Stream> m_stream;
    bool m_bFailed = false;
    bool m_bSealed = false;
    qsizetype m_sealedSamples = 0;
    QByteArray m_mp3;
};

// Encodes the take while it is recorded: LAME is set up on the save thread
// when recording starts, and the kept samples follow there as they arrive, a
// twentieth of a second at a time, so that a save has only the tail left to
// encode.
class TakeEncoder : public QObject
{
    Q_OBJECT
public:
    static constexpr int BATCH_SAMPLES = 2205;

    explicit TakeEncoder(const Take* take, QObject* parent = nullptr);
    ~TakeEncoder() override;

    // For a save of `samples`: the take's encoding with every sample handed
    // to it and sealed (what is still on its way is encoded, and the MP3
    // made, before any job started later), or nullptr when `samples` are not
    // the take as it stands (the save then encodes them itself). The encoder
    // lets go of it; another take gets a new one.
    std::shared_ptr<EncodedTake> HandOver(const QVector<float>& samples);

private:
    void OnSamplesKept();
    void OnCleared();
    void OpenAhead();
    void FeedAll();

    const Take* m_take;
    std::shared_ptr<EncodedTake> m_encoding;
    qsizetype m_fed = 0; // samples of the take handed to m_encoding
};
