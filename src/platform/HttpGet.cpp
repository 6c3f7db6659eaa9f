/*
 * Takes one GET from its start to a single result. Start arms the time-out and waits for the
 * network module, SendRequest hands the transport its callbacks, and the end, an oversized answer,
 * the time-out and Cancel all meet in Finish. m_result is the shared guard: once it leaves
 * Pending, later bytes or ends are ignored.
 */
#include "platform/HttpGet.h"
#include "platform/HttpTransport.h"
#include "platform/ModuleLoader.h"
#include "platform/Timer.h"

HttpGet::HttpGet(QObject* parent) : QObject(parent) {}

// Defined here because the unique_ptr needs the whole HttpTransfer type to delete it, and the
// header only declares it.
HttpGet::~HttpGet() = default;

ModuleLoader& HttpGet::Module()
{
    static ModuleLoader loader(QStringLiteral(PELLORIN_NETWORK_MODULE));
    return loader;
}

void HttpGet::Start(const QUrl& url, int timeoutMs, qint64 maxBytes)
{
    // A job cancelled before it was started stays cancelled.
    if (m_started || m_result != Result::Pending)
        return;
    m_started = true;
    m_url = url;
    m_maxBytes = maxBytes;
    // Zero or less means no time limit. The wait for the module counts towards the limit.
    if (timeoutMs > 0) {
        m_timeout = new Timer(this);
        m_timeout->SetSingleShot(true);
        connect(m_timeout, &Timer::Timeout, this,
                [this, timeoutMs] { Finish(Result::Failed, QStringLiteral("no answer within %1 ms").arg(timeoutMs)); });
        m_timeout->Start(timeoutMs);
    }
    // Goes out once the module is there (at once after the first request of the run).
    Module().WhenLoaded(this, [this] { SendRequest(); });
}

void HttpGet::SendRequest()
{
    // The time-out or Cancel may have ended the job while the module was loading.
    if (m_result != Result::Pending)
        return;
    HttpTransport* transport = Module().Interface<HttpTransport>();
    if (!transport) {
        Finish(Result::Failed, QStringLiteral("no network module: %1").arg(Module().Error()));
        return;
    }
    HttpTransferEvents events;
    events.arrived = [this](const QByteArray& bytes) { OnArrived(bytes); };
    events.progress = [this](qint64 received, qint64 total) { emit Progress(received, total); };
    events.ended = [this](int status, const QString& error) { OnEnded(status, error); };
    m_transfer = transport->Get(m_url, std::move(events));
}

void HttpGet::Cancel()
{
    if (m_result == Result::Pending)
        Finish(Result::Cancelled, QStringLiteral("cancelled"));
}

void HttpGet::OnArrived(const QByteArray& bytes)
{
    if (m_result != Result::Pending)
        return;
    m_answer += bytes;
    if (m_answer.size() > m_maxBytes) {
        m_answer.clear();
        Finish(Result::Failed, QStringLiteral("the answer is larger than %1 bytes").arg(m_maxBytes));
    }
}

void HttpGet::OnEnded(int status, const QString& error)
{
    if (m_result != Result::Pending)
        return;
    // The status goes first, so a 404 that also carries an error text is reported by its number.
    if (status >= 400)
        Finish(Result::Failed, QStringLiteral("HTTP status %1").arg(status));
    else if (!error.isEmpty())
        Finish(Result::Failed, error);
    else
        Finish(Result::Done);
}

void HttpGet::Finish(Result result, const QString& reason)
{
    m_result = result;
    m_reason = reason;
    if (m_timeout)
        m_timeout->Stop();
    // Nothing the network does from here on reaches this job.
    m_transfer.reset();
    if (result != Result::Done)
        m_answer.clear();
    // Last, so that slots see the final result, reason and answer.
    emit Finished(result);
}

bool HttpGet::IsRunning() const { return m_result == Result::Pending && m_started; }
