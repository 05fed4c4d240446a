#pragma once

#include "DevService.h"

class QTcpSocket;

// Answers that misuse the connection: dropped before any byte, cut off inside the body, trickled
// a byte at a time, or of a length told only by the connection's end, if ever. They bypass the HTTP
// server's responder and act on the socket itself.
namespace ConnectionFaults {

// Acts after the answer's delay; nothing happens if the client has hung up by then.
void deliver(QTcpSocket* socket, const ScriptedAnswer& answer);

} // namespace ConnectionFaults
