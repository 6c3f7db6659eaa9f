#pragma once
#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <memory>

class HttpTransfer;
class ModuleLoader;
class Timer;

// One GET of a small answer, as a job with a result. It reports progress, then
// exactly one Finished: done (Answer() holds the bytes), failed (Reason() says
// why: no answer in time, a network error, an HTTP error status, an answer
// larger than allowed, no network module) or cancelled. After Cancel() nothing
// the network does later reaches the caller. The time-out runs on animation
// time (see Timer), so tests fire it exactly. The network itself is reached
// through the network module (HttpTransport), loaded on a worker at the
// first request of the run; the request goes out once it has loaded.
class HttpGet : public QObject
{
    Q_OBJECT

public:
    enum class Result { Pending, Done, Failed, Cancelled };
    static constexpr qint64 DEFAULT_MAX_BYTES = 64 * 1024;

    explicit HttpGet(QObject* parent = nullptr);
    ~HttpGet() override;

    // The network module's loader (tests point it at another file).
    static ModuleLoader& Module();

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
    void SendRequest();
    void OnArrived(const QByteArray& bytes);
    void OnEnded(int status, const QString& error);
    void Finish(Result result, const QString& reason = QString());

    std::unique_ptr<HttpTransfer> m_transfer;
    bool m_started = false;
    Timer* m_timeout = nullptr;
    QUrl m_url;
    qint64 m_maxBytes = DEFAULT_MAX_BYTES;
    Result m_result = Result::Pending;
    QString m_reason;
    QByteArray m_answer;
};
