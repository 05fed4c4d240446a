/*
 * A QTcpServer that gives each accepted socket a Counter child, which adds up the bytes arriving
 * for the current request. When the total passes the limit, the counter drains the socket, writes
 * a 413 reply with Connection: close, and drains any later data too. requestRead must be called
 * once a request has been read, to reset the count so the limit applies to each request and not to
 * the whole connection.
 */
#include "RequestSizeLimit.h"

#include <QTcpSocket>

namespace {

const char* const kCounterName = "requestSizeCounter";

// What one connection has sent for the request being read.
class Counter : public QObject {
public:
    Counter(QTcpSocket* socket, qint64 maximumBytes)
        : QObject(socket)
        , m_maximumBytes(maximumBytes)
    {
        // The object name lets requestRead find the counter later without keeping a pointer to it.
        setObjectName(QLatin1String(kCounterName));
        // Connected before the HTTP server's own reader, so it sees each chunk first.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    }

    void reset() { m_received = 0; }

private:
    void onReadyRead(QTcpSocket* socket)
    {
        if (m_refused) {
            socket->read(socket->bytesAvailable());
            return;
        }
        m_received += socket->bytesAvailable();
        // Reaching exactly the limit is still allowed; one byte more is refused.
        if (m_received <= m_maximumBytes)
            return;
        m_refused = true;
        // The pending bytes are read and dropped, so the server's reader, which runs next, gets
        // none of the oversized request.
        socket->read(socket->bytesAvailable());
        static const QByteArray body = R"({"resultCode":"1","message":"request too large","data":null})";
        socket->write("HTTP/1.1 413 Payload Too Large\r\nContent-Type: application/json;charset=UTF-8\r\n"
                      "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    }

    qint64 m_maximumBytes;
    qint64 m_received = 0;
    bool m_refused = false;
};

} // namespace

RequestSizeLimit::RequestSizeLimit(qint64 maximumBytes, QObject* parent)
    : QTcpServer(parent)
    , m_maximumBytes(maximumBytes)
{
}

void RequestSizeLimit::requestRead(QTcpSocket* socket)
{
    if (!socket)
        return;
    // Only a Counter carries the name.
    if (QObject* counter = socket->findChild<QObject*>(QLatin1String(kCounterName), Qt::FindDirectChildrenOnly))
        static_cast<Counter*>(counter)->reset();
}

void RequestSizeLimit::incomingConnection(qintptr descriptor)
{
    // The socket is parented to the server, and a failed descriptor hand-over deletes it at once.
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // The Counter is the socket's child and goes with it. It is attached before
    // addPendingConnection so its readyRead slot runs ahead of whoever takes the connection.
    new Counter(socket, m_maximumBytes);
    addPendingConnection(socket);
}
