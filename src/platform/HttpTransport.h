#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <functional>
#include <memory>

// One GET in flight. Destroying it aborts the request, and nothing it does
// later reaches its callbacks (it may be destroyed from inside one of them).
class HttpTransfer
{
public:
    virtual ~HttpTransfer() = default;
};

// What a GET tells while it runs, on the UI thread.
struct HttpTransferEvents
{
    std::function<void(const QByteArray& bytes)> arrived;          // more of the answer
    std::function<void(qint64 received, qint64 total)> progress;
    // The end: the HTTP status (0 when none came) and, on a network error, its words.
    std::function<void(int status, const QString& error)> ended;
};

// What the network module offers: HTTP through the network library, which
// start-up never maps (HttpGet loads the module on its first request).
class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    // Starts a GET of `url` from the network, never from a cache.
    virtual std::unique_ptr<HttpTransfer> Get(const QUrl& url, HttpTransferEvents events) = 0;
};

#define PELLORIN_HTTP_TRANSPORT_IID "example.pellorin.HttpTransport/1"
Q_DECLARE_INTERFACE(HttpTransport, PELLORIN_HTTP_TRANSPORT_IID)
