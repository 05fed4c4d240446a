#include "ConnectionFaults.h"

#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace ConnectionFaults {

namespace {

QByteArray headOf(const ScriptedAnswer& answer)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Scripted\r\n";
    if (!answer.contentType.isEmpty())
        head += "Content-Type: " + answer.contentType + "\r\n";
    for (const auto& [name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    const bool announced = answer.delivery != ScriptedAnswer::Delivery::Unannounced
                           && answer.delivery != ScriptedAnswer::Delivery::Endless;
    if (announced)
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

// One byte of the body per tick, then the connection closes; stops when the client hangs up.
void trickle(QTcpSocket* socket, const ScriptedAnswer& answer)
{
    socket->write(headOf(answer));
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = answer.body] {
        if (socket->state() != QAbstractSocket::ConnectedState || *sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
    });
    timer->start(qMax(1, answer.trickleIntervalMs));
}

// The body again per tick, never ending; stops when the client hangs up. A client that reads
// slowly is not buried: nothing is added while the last body is still on its way.
void repeat(QTcpSocket* socket, const ScriptedAnswer& answer)
{
    socket->write(headOf(answer));
    auto* timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body = answer.body] {
        if (socket->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            return;
        }
        if (socket->bytesToWrite() == 0)
            socket->write(body);
    });
    timer->start(qMax(1, answer.trickleIntervalMs));
}

void act(QTcpSocket* socket, const ScriptedAnswer& answer)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    switch (answer.delivery) {
    case ScriptedAnswer::Delivery::DropConnection:
        socket->abort();
        return;
    case ScriptedAnswer::Delivery::Trickle:
        trickle(socket, answer);
        return;
    case ScriptedAnswer::Delivery::Endless:
        repeat(socket, answer);
        return;
    case ScriptedAnswer::Delivery::Unannounced:
    case ScriptedAnswer::Delivery::CutOff:
    case ScriptedAnswer::Delivery::Whole:
        break;
    }
    const bool cutOff = answer.delivery == ScriptedAnswer::Delivery::CutOff;
    const qsizetype sent = cutOff ? qMax<qsizetype>(0, answer.cutOffBytes) : answer.body.size();
    socket->write(headOf(answer) + answer.body.left(sent));
    // Closes once the written bytes are out: the end of an unannounced body, or a body shorter
    // than promised.
    socket->disconnectFromHost();
}

} // namespace

void deliver(QTcpSocket* socket, const ScriptedAnswer& answer)
{
    // Never inside the server's own read handler, and never after the socket is gone.
    QTimer::singleShot(qMax(0, answer.delayMs), socket, [socket, answer] { act(socket, answer); });
}

} // namespace ConnectionFaults
