#include "business/payment/PaymentVerification.h"

#include "models/ModelMapper.h"
#include "models/TextForm.h"
#include "service/ServiceAnswer.h"

#include <QJsonObject>
#include <cmath>
#include <limits>

namespace PaymentVerification {

namespace {

const QString paidText = QStringLiteral("1");

// The answer's "status" as a 32-bit integer: a number or a text of digits; missing is 0.
std::optional<int> statusOf(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return 0;
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (std::trunc(number) != number || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return int(number);
    }
    if (value.isString()) {
        bool ok = false;
        const int number = value.toString().toInt(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

} // namespace

Result read(const QJsonValue& answer, const std::optional<NetError>& error)
{
    if (error)
        return {Outcome::Failed, std::nullopt};
    const QJsonObject object = answer.toObject();
    if (!ServiceAnswer::isAccepted(answer))
        return {Outcome::Refused, std::nullopt};

    const QJsonValue data = object.value(QStringLiteral("data"));
    const std::optional<int> status = statusOf(object.value(QStringLiteral("status")));
    const bool personPaid = data.isObject() && TextForm::of(data.toObject().value(QStringLiteral("status"))) == paidText;
    if (status == 1 || personPaid)
        return {Outcome::Paid, std::nullopt};
    // No person at all is a person not yet paid for; "data" of another kind is no such answer,
    // and the answer's own "status" decides.
    if (data.isNull() || data.isUndefined())
        return {Outcome::Unpaid, std::nullopt};
    if (!status || (*status != 0 && *status != -1))
        return {Outcome::BadStatus, std::nullopt};
    return {Outcome::Unpaid, ModelMapper::map<AgentUserModel>(data)};
}

} // namespace PaymentVerification
