#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class Timer;

// One GET of a small answer, as a job with a result. It reports progress, then
// exactly one Finished: done (Answer() holds the bytes), failed (Reason() says
// why: no answer in time, a network error, an HTTP error status, an answer
// larger than allowed) or cancelled. After Cancel() nothing the network does
// later reaches the caller. The time-out runs on animation time (see Timer),
// so tests fire it exactly.
class HttpGet : public QObject
{
    Q_OBJECT

public:
    enum class Result { Pending, Done, Failed, Cancelled };
    static constexpr qint64 DEFAULT_MAX_BYTES = 64 * 1024;

    // `network` is shared and outlives the job (nullptr: the app's one manager).
    explicit HttpGet(QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);
    ~HttpGet() override;

    // The app's one network access manager.
    static QNetworkAccessManager* SharedNetwork();

    // Starts the request once; a job is not restarted.
    void Start(const QUrl& url, int timeoutMs, qint64 maxBytes = DEFAULT_MAX_BYTES);
    // Stops the request; Finished(Cancelled) follows at once unless it had already finished.
    void Cancel();

    bool IsRunning() const;
    Result GetResult() const { return m_result; }
    const QString& Reason() const { return m_reason; }
    const QByteArray& Answer() const { return m_answer; }
    const QUrl& RequestUrl() const { return m_url; }

signals:
    void Progress(qint64 received, qint64 total);
    void Finished(HttpGet::Result result);

private:
    void OnReadyRead();
    void OnReplyFinished();
    void Finish(Result result, const QString& reason = QString());

    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    Timer* m_timeout = nullptr;
    QUrl m_url;
    qint64 m_maxBytes = DEFAULT_MAX_BYTES;
    Result m_result = Result::Pending;
    QString m_reason;
    QByteArray m_answer;
};
