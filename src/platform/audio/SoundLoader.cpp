/*
 * Reads and decodes a file on a pool thread and turns the outcome into one signal on the loader's
 * own thread. A load gets its own watcher and its own shared flag. Abandoning it sets the flag,
 * which the worker looks at between its slow steps, and disconnects the watcher, so a replaced
 * load ends unheard.
 */
#include "platform/audio/SoundLoader.h"
#include "platform/audio/Mp3Decoder.h"
#include <QFile>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent>

SoundLoader::SoundLoader(QObject* parent) : QObject(parent) {}

SoundLoader::~SoundLoader() { Abandon(); }

QString SoundLoader::LocalPath(const QString& pathOrUrl)
{
    if (pathOrUrl.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(pathOrUrl).toLocalFile();
    // A scheme of two letters or more makes it a URL of a kind we do not fetch;
    // a single letter would be a drive.
    const QUrl url(pathOrUrl);
    if (url.isValid() && url.scheme().size() > 1)
        return QString();
    return pathOrUrl;
}

void SoundLoader::Start(const QString& pathOrUrl)
{
    Abandon();
    m_abandoned = std::make_shared<std::atomic_bool>(false);
    m_watcher = new QFutureWatcher<Outcome>(this);
    // Connected before setFuture, so that a load which finishes very quickly is not missed.
    connect(m_watcher, &QFutureWatcherBase::finished, this, &SoundLoader::OnFinished);
    m_loading = true;
    const QString path = LocalPath(pathOrUrl);
    // The worker captures this copy and not `this`: the flag stays alive after m_abandoned is
    // reset, and the loader itself may be gone by then.
    auto abandoned = m_abandoned;
    m_watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                           [path, abandoned] { return Run(path, *abandoned); }));
}

void SoundLoader::Abandon()
{
    if (m_abandoned)
        *m_abandoned = true;
    m_abandoned.reset();
    if (m_watcher) {
        // A finished notice may already be waiting in the event loop; without the disconnect it
        // would reach OnFinished after m_watcher was cleared.
        m_watcher->disconnect(this);
        m_watcher->deleteLater();
        m_watcher = nullptr;
    }
    m_loading = false;
}

SoundLoader::Outcome SoundLoader::Run(const QString& path, const std::atomic_bool& abandoned)
{
    if (abandoned)
        return {};
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {nullptr, Failure::NotFound, file.errorString()};
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return {nullptr, Failure::Empty, QStringLiteral("no bytes")};
    // Asked again because reading can take a while, and decoding is wasted once nobody is waiting.
    if (abandoned)
        return {};
    Mp3Decoder::Result decoded = Mp3Decoder::Decode(bytes);
    if (!decoded.sound)
        return {nullptr, Failure::NotMp3, decoded.error};
    // The failure value is only a filler here, since OnFinished looks at `sound` first.
    return {std::move(decoded.sound), Failure::NotFound, QString()};
}

void SoundLoader::OnFinished()
{
    const Outcome outcome = m_watcher->result();
    // Deleted later, not now, because this slot is running inside the watcher's own signal. The
    // state is cleared before the emits so that a slot can call Start again.
    m_watcher->deleteLater();
    m_watcher = nullptr;
    m_abandoned.reset();
    m_loading = false;
    if (outcome.sound)
        emit Loaded(outcome.sound);
    else
        emit Failed(outcome.failure, outcome.detail);
}
