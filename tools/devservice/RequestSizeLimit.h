#pragma once

#include <QTcpServer>

class QTcpSocket;

// The listening socket of the local service. It counts what each connection sends for the request
// being read; one that grows past the cap is answered 413 at once, and whatever else the client
// sends is read and dropped, so the HTTP server never holds more than the cap.
class RequestSizeLimit : public QTcpServer {
    Q_OBJECT
public:
    RequestSizeLimit(qint64 maximumBytes, QObject* parent = nullptr);

    // The server has read a request whole: the next one is counted from nothing.
    static void requestRead(QTcpSocket* socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    qint64 m_maximumBytes;
};
