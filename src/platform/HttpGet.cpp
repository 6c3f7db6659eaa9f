#include "platform/HttpGet.h"
#include "platform/Timer.h"
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

HttpGet::HttpGet(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), m_network(network ? network : SharedNetwork())
{
}

HttpGet::~HttpGet()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QNetworkAccessManager* HttpGet::SharedNetwork()
{
    static QPointer<QNetworkAccessManager> shared;
    if (!shared)
        shared = new QNetworkAccessManager(QCoreApplication::instance());
    return shared;
}

void HttpGet::Start(const QUrl& url, int timeoutMs, qint64 maxBytes)
{
    if (m_reply || m_result != Result::Pending)
        return;
    m_url = url;
    m_maxBytes = maxBytes;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpGet::OnReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpGet::OnReplyFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpGet::Progress);
    if (timeoutMs > 0) {
        m_timeout = new Timer(this);
        m_timeout->SetSingleShot(true);
        connect(m_timeout, &Timer::Timeout, this,
                [this, timeoutMs] { Finish(Result::Failed, QStringLiteral("no answer within %1 ms").arg(timeoutMs)); });
        m_timeout->Start(timeoutMs);
    }
}

void HttpGet::Cancel()
{
    if (m_result == Result::Pending)
        Finish(Result::Cancelled, QStringLiteral("cancelled"));
}

void HttpGet::OnReadyRead()
{
    if (!m_reply || m_result != Result::Pending)
        return;
    m_answer += m_reply->readAll();
    if (m_answer.size() > m_maxBytes) {
        m_answer.clear();
        Finish(Result::Failed, QStringLiteral("the answer is larger than %1 bytes").arg(m_maxBytes));
    }
}

void HttpGet::OnReplyFinished()
{
    if (!m_reply || m_result != Result::Pending)
        return;
    OnReadyRead();
    if (m_result != Result::Pending)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400)
        Finish(Result::Failed, QStringLiteral("HTTP status %1").arg(status));
    else if (m_reply->error() != QNetworkReply::NoError)
        Finish(Result::Failed, m_reply->errorString());
    else
        Finish(Result::Done);
}

void HttpGet::Finish(Result result, const QString& reason)
{
    m_result = result;
    m_reason = reason;
    if (m_timeout)
        m_timeout->Stop();
    if (m_reply) {
        // Nothing the reply does from here on reaches this job.
        m_reply->disconnect(this);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (result != Result::Done)
        m_answer.clear();
    emit Finished(result);
}

bool HttpGet::IsRunning() const { return m_result == Result::Pending && !m_reply.isNull(); }
