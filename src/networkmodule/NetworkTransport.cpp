#include "NetworkTransport.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {
class ReplyTransfer : public HttpTransfer
{
public:
    ReplyTransfer(QNetworkReply* reply, std::shared_ptr<bool> live) : m_reply(reply), m_live(std::move(live)) {}
    ~ReplyTransfer() override
    {
        *m_live = false;
        if (!m_reply)
            return;
        // Nothing the reply does from here on reaches the callbacks.
        m_reply->disconnect();
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
    }

private:
    QPointer<QNetworkReply> m_reply;
    std::shared_ptr<bool> m_live;  // false once the transfer has gone
};
}  // namespace

std::unique_ptr<HttpTransfer> NetworkTransport::Get(const QUrl& url, HttpTransferEvents events)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = m_network->get(request);
    // Each connection holds its own callback, so a transfer destroyed from
    // inside one leaves the callback running intact.
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [reply, arrived = events.arrived] { arrived(reply->readAll()); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, events.progress);
    auto live = std::make_shared<bool>(true);
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, live, arrived = events.arrived, ended = events.ended] {
        const QByteArray rest = reply->readAll();
        if (!rest.isEmpty())
            arrived(rest);
        if (!*live)  // ended from inside that callback
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        ended(status, reply->error() == QNetworkReply::NoError ? QString() : reply->errorString());
    });
    return std::make_unique<ReplyTransfer>(reply, std::move(live));
}
