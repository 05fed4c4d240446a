/*
 * Each function allocates a new screen, passes what the opener hands over through that screen's
 * setters, and returns it as a plain ViewController. Callers therefore include only this
 * namespace's header, not the screen's own. Nothing here keeps a pointer to the screen; what
 * happens to it is up to the caller.
 */
#include "app/ScreenFactory.h"

#include "account/PersonalViewController.h"
#include "account/RegisteredViewController.h"
#include "business/records/EndowmentInsurancePayListViewController.h"
#include "business/records/EndowmentInsuranceViewController.h"
#include "business/records/PaymentEndowmentViewController.h"
#include "business/payment/NoLoginPayViewController.h"
#include "business/payment/PaymentOperationViewController.h"
#include "business/enrolment/InsuranceToldViewController.h"
#include "business/reporting/DbrReportingViewController.h"
#include "business/reporting/ResidentsEndowmentInsuranceViewController.h"

namespace ScreenFactory {

ViewController* registration(const QString& cead, const QString& type, const QString& userName)
{
    // All three values are set before the screen is returned, so they are in place before the
    // caller can show it. userName defaults to an empty string in the header.
    auto* screen = new RegisteredViewController;
    screen->setCead(cead);
    screen->setType(type);
    screen->setUserName(userName);
    return screen;
}

ViewController* enrolmentNotice()
{
    return new InsuranceToldViewController;
}

ViewController* paymentOperation(const PaymentContext& context)
{
    auto* screen = new PaymentOperationViewController;
    screen->setPaymentContext(context);
    return screen;
}

ViewController* paymentRecords(const QString& getType)
{
    // getType is passed on unchanged: "0" selects the payment records, any other value the grant
    // records.
    auto* screen = new PaymentEndowmentViewController;
    screen->setGetType(getType);
    return screen;
}

ViewController* recordsMenu()
{
    return new EndowmentInsuranceViewController;
}

ViewController* recordsList(const QString& type, bool isPay)
{
    // type and isPay reach the list unchanged; this function checks neither of them.
    auto* screen = new EndowmentInsurancePayListViewController;
    screen->setType(type);
    screen->setIsPay(isPay);
    return screen;
}

ViewController* personalPage()
{
    return new PersonalViewController;
}

ViewController* agentPaymentList(const QString& type)
{
    auto* list = new ResidentsEndowmentInsuranceViewController;
    list->setType(type);
    return list;
}

// The insurance type is an int here, while the two agent lists take a string.
ViewController* noLoginPay(int type)
{
    auto* screen = new NoLoginPayViewController;
    screen->setType(type);
    return screen;
}

ViewController* agentReportingList(const QString& type)
{
    auto* list = new DbrReportingViewController;
    list->setType(type);
    return list;
}

} // namespace ScreenFactory
