/*
 * Serves requests on the event loop of the test's own thread, so replies go out only while the
 * test lets events run. Bytes gather per socket until the blank line after the headers; then the
 * target is recorded and the mode decides whether to answer, hold or drop. The system picks a free
 * port, so a test takes the address from Site().
 */
#pragma once
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP/1.1 server on 127.0.0.1 for tests: it records each request's
// target ("/path?query") and answers with the reply set at that moment, holds
// the request unanswered, or drops the connection without a word.
class LoopbackHttpServer
{
public:
    enum class Mode { Answer, Hold, Drop };
    struct Reply
    {
        int status = 200;
        QByteArray body;
    };

    LoopbackHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { OnReadyRead(socket); });
        });
    }

    // "http://127.0.0.1:<port>"
    QString Site() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void SetReply(int status, const QByteArray& body) { m_reply = {status, body}; }
    void SetMode(Mode mode) { m_mode = mode; }
    const QList<QByteArray>& Targets() const { return m_targets; }
    int HeldCount() const { return int(m_held.size()); }
    // Answers every held request with the present reply.
    void AnswerHeld()
    {
        // The list is emptied before the first reply, so HeldCount() starts again from 0; a socket
        // deleted in the meantime has become null and is passed over.
        for (const QPointer<QTcpSocket>& socket : std::exchange(m_held, {}))
            if (socket)
                Answer(socket);
    }

private:
    void OnReadyRead(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        // Recorded before the mode is looked at, so held and dropped requests count too: "GET
        // /a?b=1 HTTP/1.1" gives "/a?b=1".
        m_targets << (requestLine.size() >= 2 ? requestLine[1] : QByteArray());
        // `buffer` refers into this entry, so it must not be used from here on.
        m_buffers.remove(socket);
        switch (m_mode) {
        case Mode::Answer: Answer(socket); break;
        case Mode::Hold: m_held << socket; break;
        case Mode::Drop: socket->abort(); break;
        }
    }
    void Answer(QTcpSocket* socket)
    {
        socket->write("HTTP/1.1 " + QByteArray::number(m_reply.status) +
                      (m_reply.status < 400 ? " OK" : " Error") +
                      "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(m_reply.body.size()) + "\r\n\r\n" + m_reply.body);
        // Closes only once the pending bytes are written, whereas abort() would discard them.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    Reply m_reply;
    Mode m_mode = Mode::Answer;
    QList<QByteArray> m_targets;
    QList<QPointer<QTcpSocket>> m_held;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
