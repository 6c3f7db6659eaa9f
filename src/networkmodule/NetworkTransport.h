#pragma once
#include "platform/HttpTransport.h"
#include <QObject>

class QNetworkAccessManager;

// The network module's entry: HTTP through the network library, one access
// manager for the whole run.
class NetworkTransport : public QObject, public HttpTransport
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PELLORIN_HTTP_TRANSPORT_IID)
    Q_INTERFACES(HttpTransport)
public:
    std::unique_ptr<HttpTransfer> Get(const QUrl& url, HttpTransferEvents events) override;

private:
    QNetworkAccessManager* m_network = nullptr;
};
