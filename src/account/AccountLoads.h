#pragma once

#include "app/SessionWriter.h"
#include "platform/HttpClient.h"

#include <QJsonValue>
#include <QPointer>
#include <functional>
#include <optional>

class QVBasisViewController;

// The insurance accounts of a session, loaded into it (the session holder and the store "user")
// after a login or a registration, or again later. The loads are bound to the session holder, not
// to a screen, so an answer is written even when the screen that asked has gone; a load answered
// after its session has ended writes nothing and runs nothing.
namespace AccountLoads {

using Step = std::function<void()>;

// Loads one account; `loaded` runs once it is written, `failed` when the service has none to give.
void load(SessionWriter::Account account, const SessionWriter& session, Step loaded = {}, Step failed = {});

// What a missing residents' pension account leads to: the enrolment notice, pushed on the screen's
// road while the user is still on it; nothing once they have moved on or the screen is gone.
Step offerEnrolment(QVBasisViewController* screen);

} // namespace AccountLoads
