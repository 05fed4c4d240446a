#pragma once

#include "models/PaymentContext.h"

#include <QString>

class ViewController;

// The screens that one folder opens in another before that screen is built. Until then each
// entry gives a plain titled screen, so the roads that lead there already run.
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

} // namespace ScreenFactory
