#pragma once

#include "DemoData.h"
#include "DevService.h"

// The enrolment of a new insured person at the local service.
namespace EnrolmentRoutes {

// A national identity number with its check digit right (ISO 7064 MOD 11-2), in capitals.
bool validIdNumber(const QString& number);

// "/user/updateUserInfo": stores the enrolment and opens the person's residents' pension account.
// A number already enrolled, a malformed number or a form without its required values is refused
// with a message.
ScriptedAnswer enrol(DemoData& data, const RecordedRequest& request);

// Whose card a photo shows when its name holds no number: the person who logged in last when they
// are still to be enrolled (they photograph their own card on the enrolment form); else none.
const DemoPerson* cardHolderAwaitingEnrolment(DemoData& data);

} // namespace EnrolmentRoutes
