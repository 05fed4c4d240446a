#pragma once

#include "DevService.h"

class DemoData;

// The local service's answers about the persons in an agent's charge: their lists (and the
// search in them), adding and deleting a person, and the lookup of a person before a payment.
namespace AgentRoutes {

ScriptedAnswer myDbUserList(DemoData& data, const RecordedRequest& request);
ScriptedAnswer addDbUser(DemoData& data, const RecordedRequest& request);
ScriptedAnswer deleteDbUser(DemoData& data, const RecordedRequest& request);
// Without a token, as the service has it.
ScriptedAnswer findUser(DemoData& data, const RecordedRequest& request);

} // namespace AgentRoutes
