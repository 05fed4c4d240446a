#pragma once

#include "DemoData.h"
#include "DevService.h"

// Registration and password recovery at the local service. Every road begins with an SMS code (see
// CheckCodeBook); a checked code allows one registration of a new number or one new password.
namespace AccountRoutes {

// "/user/registrationCheckCode": a registration code for an eleven-digit phone number.
ScriptedAnswer registrationCode(DemoData& data, const RecordedRequest& request);
// "/user/forgetpwd": a recovery code, when the phone is the one the account was registered with.
ScriptedAnswer recoveryCode(DemoData& data, const RecordedRequest& request);
// "/user/verifyCheckCode": the code against the last one sent to the phone for the action.
ScriptedAnswer verifyCode(DemoData& data, const RecordedRequest& request);
// "/user/applyRegistration": a new account for a valid number that has none, logged in at once.
ScriptedAnswer applyRegistration(DemoData& data, const RecordedRequest& request);
// "/user/setPassWord": the new password of the number a checked recovery code was sent for.
ScriptedAnswer setPassword(DemoData& data, const RecordedRequest& request);

} // namespace AccountRoutes
