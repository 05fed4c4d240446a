/*
 * Specialises the shared agent list for paying premiums on behalf of persons: paymentSettings
 * supplies the two tabs, and only a row of the 待缴费 tab starts a payment. A payment road checks the
 * person's payment state, asks for the grades, works out a starting amount with paymentStart and
 * pushes the payment screen built from a PaymentContext. goPayCost runs the same road for the
 * signed-in user after account and level checks. There, the residents' pension takes its amount
 * from the verification record and skips the grade request. m_road lets one road run at a time,
 * and each request path ends it once.
 */
#include "business/reporting/ResidentsEndowmentInsuranceViewController.h"

#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "business/reporting/PaymentChecks.h"
#include "models/KTFUtilityClass.h"
#include "models/PaymentContext.h"
#include "platform/ProgressHud.h"
#include "service/GetApiHelper.h"
#include "service/NetWorkStatusMonitor.h"
#include "service/ServiceAnswer.h"

namespace {

constexpr int pendingTag = 100;
// The level goPayCost requires on the residents' and flexible roads; the medical road checks no
// level.
const QString contributorLevel = QStringLiteral("0");
const QString residentsType = QStringLiteral("0");
const QString flexibleType = QStringLiteral("1");
const QString medicalType = QStringLiteral("2");

const QString cannotPayText = QStringLiteral("该用户当前不能缴费！");
const QString personGradeFailureText = QStringLiteral("获取该用户缴费档次出错，请稍后再试！");
const QString ownGradeFailureText = QStringLiteral("获取缴费档次出错，请稍后再试！");
const QString paidThisMonthText = QStringLiteral("本月保费已缴纳，请下个月再来！");
const QString recipientText = QStringLiteral("您是待遇申报人员，不能使用此功能！");
const QString noFlexibleText = QStringLiteral("您当前账户没有灵活就业养老保险信息，请与相关单位核实！");
const QString noMedicalText = QStringLiteral("您当前账户没有医疗保险信息，请与相关单位核实！");

// Two tabs, 100 and 101, and listKind "0" for persons paid for; every search answer sets the
// search's empty text, and the view and tab strip take the page colour too.
AgentListSettings paymentSettings()
{
    AgentListSettings settings;
    settings.listKind = QStringLiteral("0");
    settings.tabs = {
        {100, QStringLiteral("待缴费"), QStringLiteral("代缴"), QStringLiteral("您没有代缴人员，点右上方的“＋”去添加吧！"), 16},
        {101, QStringLiteral("已缴费"), QStringLiteral("已缴"), QStringLiteral("您的代缴人员中没有已缴费人员！"), 17},
    };
    settings.searchEmptyText = QStringLiteral("未搜索到相关人员信息，快去添加吧！");
    settings.searchAlwaysSetsEmptyText = true;
    settings.appearClip = 16;
    settings.addIconX = 0;
    settings.tintsWholePage = true;
    return settings;
}

struct PaymentStart {
    QString amount;
    QStringList grades;
};

// The amount a payment starts from and, for flexible employment, the grades on offer, from an
// accepted grade answer; nothing when it offers no amount. The residents' pension always starts
// at its lowest grade, whatever the answer lists.
std::optional<PaymentStart> paymentStart(const QString& type, const std::optional<PaymentChecks::GradeOffer>& offer)
{
    PaymentStart start;
    // The type is read as a number, so "2" and any other number fall to the default branch, while
    // text that does not parse gives 0 and takes the residents' branch.
    switch (type.toInt()) {
    case 1:
        if (!offer || offer->count() == 0)
            return std::nullopt;
        // Flexible employment starts at the first item's money; its grades are moneyGrades() of
        // the whole offer.
        start.amount = offer->money(0);
        start.grades = offer->moneyGrades();
        break;
    case 0:
        start.amount = PaymentChecks::residentsAmount;
        break;
    default:
        // Other types take an amount only from an offer of exactly one item; no offer or several
        // items leave the amount null.
        if (offer && offer->count() == 1)
            start.amount = offer->money(0);
        break;
    }
    if (!KTFUtilityClass::stringIsNil(start.amount))
        return std::nullopt;
    return start;
}

PayOrderModel newPayment(const QString& amount)
{
    PayOrderModel pom;
    // A fresh payment carries only this year and the amount; every other field keeps
    // PayOrderModel's defaults.
    pom.setYears(PaymentChecks::currentYear());
    pom.setActualMoney(amount);
    return pom;
}

// Shows why the user cannot pay for themselves now; false when the payment may start. A failed
// check is not taken for a month already paid.
bool refusesOwnPayment(const PaymentChecks::Verification& check, ViewController* screen)
{
    using Outcome = PaymentChecks::Verification::Outcome;
    switch (check.outcome) {
    case Outcome::NetworkFailure:
        ProgressHud::showErrorWithStatus(NetWorkStatusMonitor::networkBadMessage, screen);
        return true;
    case Outcome::Refused:
        // The message already holds the fallback when the service sent none.
        ProgressHud::showErrorWithStatus(check.message, screen);
        return true;
    case Outcome::Paid:
        ProgressHud::showInfoWithStatus(paidThisMonthText, screen);
        return true;
    case Outcome::Open:
        break;
    }
    return false;
}

AgentUserModel ownPerson(const QString& idNumber)
{
    // The signed-in user travels the same road as a listed person, identified by id number alone.
    AgentUserModel person;
    person.setIdNumber(idNumber);
    return person;
}

} // namespace

ResidentsEndowmentInsuranceViewController::ResidentsEndowmentInsuranceViewController(QObject* parent)
    : AgentListController(paymentSettings(), parent)
{
}

QString ResidentsEndowmentInsuranceViewController::titleForType() const
{
    switch (type().toInt()) {
    case 0:
        return QStringLiteral("养老保险代缴");
    case 1:
        return QStringLiteral("灵活就业保费代缴");
    default:
        // Type "2" and every other value get the medical title.
        return QStringLiteral("医疗保险代缴");
    }
}

void ResidentsEndowmentInsuranceViewController::rowTapped(const AgentUserModel& person)
{
    // Rows of tab 101 do nothing.
    if (tag() == pendingTag)
        premiumIsPayWithAgentUserModel(person);
}

void ResidentsEndowmentInsuranceViewController::premiumIsPayWithAgentUserModel(const AgentUserModel& person)
{
    // A tap while a road is running is dropped.
    if (m_road.isWaiting())
        return;
    startRoad();
    GetApiHelper::getInsurancePaymentWithIdNumber(person.idNumber(), type(), this,
        [this, person](const QJsonValue& answer, const std::optional<NetError>& error) {
            // Whether the person paid already is the grade screen's concern, not this list's.
            using Outcome = PaymentChecks::Verification::Outcome;
            const Outcome outcome = PaymentChecks::verification(answer, error).outcome;
            // A refusal shows cannotPayText rather than the service's own message; Paid and Open
            // both go on to the grades, with the road still running.
            if (outcome == Outcome::NetworkFailure || outcome == Outcome::Refused) {
                ProgressHud::showErrorWithStatus(
                    outcome == Outcome::Refused ? cannotPayText : NetWorkStatusMonitor::networkBadMessage, this);
                endRoad();
                return;
            }
            requestGradesAndPay(person, personGradeFailureText);
        });
}

void ResidentsEndowmentInsuranceViewController::requestGradesAndPay(const AgentUserModel& person,
                                                                     const QString& failureText)
{
    GetApiHelper::getPayCateGoryWithIdNumber(person.idNumber(), type(), this,
        [this, person, failureText](const QJsonValue& answer, const std::optional<NetError>& error) {
            // The road ends before the answer is read, so any outcome frees the next tap.
            endRoad();
            const std::optional<PaymentStart> start =
                ServiceAnswer::isAccepted(answer, error)
                    ? paymentStart(type(), PaymentChecks::GradeOffer::from(answer, error))
                    : std::nullopt;
            if (!start) {
                // failureText tells a listed person's grade failure apart from the user's own.
                ProgressHud::showErrorWithStatus(failureText, this);
                return;
            }
            if (type() == flexibleType)
                m_gradeArray = start->grades;
            openPayment(newPayment(start->amount), person, start->grades);
        });
}

void ResidentsEndowmentInsuranceViewController::openPayment(const PayOrderModel& pom, const AgentUserModel& person,
                                                            const QStringList& grades)
{
    PaymentContext context;
    context.type = type();
    context.pom = pom;
    context.aum = person;
    // Grades go into the context only for flexible employment, matching what paymentStart offers.
    if (type() == flexibleType)
        context.gradeArray = grades;
    // The road ends here in answer to its requests: only if the user is still on this list.
    pushInAnswer(m_roadSession, ScreenFactory::paymentOperation(context));
}

void ResidentsEndowmentInsuranceViewController::goPayCost()
{
    const AppDelegate* app = AppDelegate::sharedApplicationDelegate();
    // Without a delegate, or while a road is running, the tap has no effect.
    if (!app || m_road.isWaiting())
        return;
    const QString ownNumber = app->userInfo() ? app->userInfo()->idNumber() : QString();
    if (type() == residentsType) {
        // A residents' user without an account is offered enrolment, and one whose level is not
        // "0" is told they are a recipient.
        if (!app->accountInfo())
            addNewUser();
        else if (app->accountInfo()->userLevel() != contributorLevel)
            ProgressHud::showInfoWithStatus(recipientText, this);
        else
            verifyOwnResidentsPayment(ownNumber);
    } else if (type() == flexibleType) {
        if (!app->employmentAccountInfo())
            ProgressHud::showInfoWithStatus(noFlexibleText, this);
        else if (app->employmentAccountInfo()->userLevel() != contributorLevel)
            ProgressHud::showInfoWithStatus(recipientText, this);
        else
            verifyOwnPayment(ownNumber);
    } else if (type() == medicalType) {
        // The medical road needs only a medical account; a type outside the three does nothing.
        if (!app->medicalAccountInfo())
            ProgressHud::showInfoWithStatus(noMedicalText, this);
        else
            verifyOwnPayment(ownNumber);
    }
}

void ResidentsEndowmentInsuranceViewController::verifyOwnResidentsPayment(const QString& ownNumber)
{
    startRoad();
    GetApiHelper::getInsurancePaymentWithIdNumber(ownNumber, residentsType, this,
        [this, ownNumber](const QJsonValue& answer, const std::optional<NetError>& error) {
            // The road ends at once, because the residents' own payment needs no grade request:
            // its amount comes from the record or the lowest grade.
            endRoad();
            const PaymentChecks::Verification check = PaymentChecks::verification(answer, error);
            if (!refusesOwnPayment(check, this))
                openPayment(PaymentChecks::residentsPayment(check.record), ownPerson(ownNumber), {});
        });
}

void ResidentsEndowmentInsuranceViewController::verifyOwnPayment(const QString& ownNumber)
{
    startRoad();
    GetApiHelper::getInsurancePaymentWithIdNumber(ownNumber, type(), this,
        [this, ownNumber](const QJsonValue& answer, const std::optional<NetError>& error) {
            // A HUD left on the screen is dismissed before any message or the grade request.
            ProgressHud::dismiss(this);
            if (refusesOwnPayment(PaymentChecks::verification(answer, error), this)) {
                endRoad();
                return;
            }
            // The road stays running into the grade request, which ends it.
            requestGradesAndPay(ownPerson(ownNumber), ownGradeFailureText);
        });
}

void ResidentsEndowmentInsuranceViewController::addNewUser()
{
    // The notice screen is built only when the lambda runs.
    offerEnrolment([] { return ScreenFactory::enrolmentNotice(); });
}
