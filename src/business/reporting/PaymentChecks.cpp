/*
 * Reads service answers for the payment roads. verification turns a payment-check answer into an
 * outcome, a message and an optional PayOrderModel. GradeOffer keeps the "data" list of a grade
 * answer and reads money and category by index, and residentsPayment fills a record's gaps with
 * currentYear and residentsAmount. ServiceAnswer classifies every answer, so no answer, a refusal
 * and an acceptance are decided the same way for each reader.
 */
#include "business/reporting/PaymentChecks.h"

#include "models/KTFUtilityClass.h"
#include "models/ModelMapper.h"
#include "models/TextForm.h"
#include "service/ServiceAnswer.h"

#include <QDate>
#include <QJsonObject>

namespace PaymentChecks {

namespace {

const QString paidStatus = QStringLiteral("1");
const QString yuan = QStringLiteral("元");

} // namespace

Verification verification(const QJsonValue& answer, const std::optional<NetError>& error)
{
    Verification result;
    switch (ServiceAnswer::outcome(answer, error)) {
    case ServiceAnswer::Outcome::NoAnswer:
        // No answer keeps the defaults: NetworkFailure, an empty message and no record.
        return result;
    case ServiceAnswer::Outcome::Refused:
        result.outcome = Verification::Outcome::Refused;
        result.message = ServiceAnswer::failureText(answer, error, refusedFallbackText);
        return result;
    case ServiceAnswer::Outcome::Accepted:
        break;
    }
    const QJsonObject object = answer.toObject();
    result.record = ModelMapper::map<PayOrderModel>(object.value(QStringLiteral("data")));
    // Paid needs a mapped record whose status is "1"; an accepted answer whose "data" maps to no
    // record, or whose status is anything else, counts as Open.
    const bool paid = result.record && result.record->status() == paidStatus;
    result.outcome = paid ? Verification::Outcome::Paid : Verification::Outcome::Open;
    return result;
}

std::optional<GradeOffer> GradeOffer::from(const QJsonValue& answer, const std::optional<NetError>& error)
{
    if (!ServiceAnswer::isAccepted(answer, error))
        return std::nullopt;
    const QJsonValue data = answer.toObject().value(QStringLiteral("data"));
    // An accepted answer with an empty list still gives an offer, with count() 0.
    if (!data.isArray())
        return std::nullopt;
    GradeOffer offer;
    offer.m_items = data.toArray();
    return offer;
}

QString GradeOffer::money(int index) const
{
    // For an offer of 3 items, indexes 0 to 2 read the item, while -1 or 3 give a null string.
    if (index < 0 || index >= count())
        return {};
    return TextForm::of(m_items.at(index).toObject().value(QStringLiteral("money")));
}

QString GradeOffer::category(int index) const
{
    if (index < 0 || index >= count())
        return {};
    return TextForm::of(m_items.at(index).toObject().value(QStringLiteral("cateGory")));
}

QStringList GradeOffer::moneyGrades() const
{
    QStringList grades;
    grades.reserve(count());
    // Skipped items shift positions, so a grade's index in this list can differ from its item's
    // index in the offer.
    for (int i = 0; i < count(); ++i) {
        // Chosen, it would send a payment without an amount.
        if (KTFUtilityClass::stringIsNil(money(i)))
            grades.append(money(i) + yuan);
    }
    return grades;
}

QString currentYear()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy"));
}

PayOrderModel residentsPayment(const std::optional<PayOrderModel>& record)
{
    // Without a record the payment starts from a default PayOrderModel and passes the same two
    // checks as a record would.
    PayOrderModel payment = record.value_or(PayOrderModel());
    if (!KTFUtilityClass::stringIsNil(payment.years()))
        payment.setYears(currentYear());
    if (!KTFUtilityClass::stringIsNil(payment.actualMoney()))
        payment.setActualMoney(residentsAmount);
    return payment;
}

} // namespace PaymentChecks
