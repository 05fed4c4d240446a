#pragma once

#include "models/PaymentContext.h"

#include <QString>
#include <optional>

class ViewController;

// The screens that one folder opens in another, set up with what their opener hands over. The
// account screens and the business screens open each other; going through here keeps their
// folders from including each other's headers.
namespace ScreenFactory {

// Registration ("0") or password recovery (any other type) for a social-security number.
ViewController* registration(const QString& cead, const QString& type, const QString& userName = {});
ViewController* enrolmentNotice();
ViewController* paymentOperation(const PaymentContext& context);
// "0" the payment records, otherwise the grant records.
ViewController* paymentRecords(const QString& getType);
ViewController* recordsMenu();
ViewController* recordsList(const QString& type, bool isPay);
ViewController* personalPage();
// The agent's payment list for an insurance type ("0", "1", "2").
ViewController* agentPaymentList(const QString& type);
// Preparing a payment without a login, for an insurance type (0, 1, 2).
ViewController* noLoginPay(int type);
// The agent's reporting list: "0" reporting, "1" the review-state lists.
ViewController* agentReportingList(const QString& type);

} // namespace ScreenFactory
