#pragma once
#include "platform/audio/DecodedSound.h"
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

// Loads one MP3 by file path or file: URL. Reading and decoding run on a worker
// thread; the outcome (Loaded or Failed, exactly one per Start) is delivered on
// the thread that owns the loader. Destroying the loader abandons its load.
class SoundLoader : public QObject
{
    Q_OBJECT
public:
    enum class Failure { NotFound, Empty, NotMp3 };
    Q_ENUM(Failure)

    explicit SoundLoader(QObject* parent = nullptr);
    ~SoundLoader() override;

    // Starts a load; a load still in flight is abandoned first.
    void Start(const QString& pathOrUrl);
    bool IsLoading() const { return m_loading; }

    // The local file a path or file: URL names; empty for any other URL.
    static QString LocalPath(const QString& pathOrUrl);

signals:
    void Loaded(DecodedSoundPtr sound);
    void Failed(SoundLoader::Failure failure, const QString& detail);

private:
    struct Outcome
    {
        DecodedSoundPtr sound;
        Failure failure = Failure::NotFound;
        QString detail;
    };
    static Outcome Run(const QString& path, const std::atomic_bool& abandoned);
    void Abandon();
    void OnFinished();

    QFutureWatcher<Outcome>* m_watcher = nullptr;
    std::shared_ptr<std::atomic_bool> m_abandoned;
    bool m_loading = false;
};
