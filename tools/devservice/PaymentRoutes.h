#pragma once

#include "DevService.h"

class DemoData;

// The premium payment at the local service: the grades on offer, the verification whether a person
// has paid this year, the payment page that opens a payment, and the bank page's "pay" button that
// completes it.
namespace PaymentRoutes {

// Where the bank page's form posts its order.
inline const QString bankPayPath = QStringLiteral("/bank/pay");

ScriptedAnswer payCategory(DemoData& data, const RecordedRequest& request);
ScriptedAnswer verifyPay(DemoData& data, const RecordedRequest& request);
ScriptedAnswer payPension(DemoData& data, const RecordedRequest& request);
ScriptedAnswer bankPay(DemoData& data, const RecordedRequest& request);

} // namespace PaymentRoutes
