#pragma once

#include "DevService.h"

class QTcpSocket;

// Answers that break the connection: dropped before any byte, or cut off inside the body. They
// bypass the HTTP server's responder and act on the socket itself.
namespace ConnectionFaults {

// Acts after the answer's delay; nothing happens if the client has hung up by then.
void deliver(QTcpSocket* socket, const ScriptedAnswer& answer);

} // namespace ConnectionFaults
