#include "ConnectionFaults.h"

#include <QTcpSocket>
#include <QTimer>

namespace ConnectionFaults {

namespace {

QByteArray headOf(const ScriptedAnswer& answer)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Scripted\r\n";
    if (!answer.contentType.isEmpty())
        head += "Content-Type: " + answer.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
    return head;
}

void act(QTcpSocket* socket, const ScriptedAnswer& answer)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (answer.delivery == ScriptedAnswer::Delivery::DropConnection) {
        socket->abort();
        return;
    }
    socket->write(headOf(answer) + answer.body.left(qMax<qsizetype>(0, answer.cutOffBytes)));
    // Closes once the written bytes are out, so the client sees a body shorter than promised.
    socket->disconnectFromHost();
}

} // namespace

void deliver(QTcpSocket* socket, const ScriptedAnswer& answer)
{
    // Never inside the server's own read handler, and never after the socket is gone.
    QTimer::singleShot(qMax(0, answer.delayMs), socket, [socket, answer] { act(socket, answer); });
}

} // namespace ConnectionFaults
