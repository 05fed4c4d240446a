#include "service/ServiceAnswer.h"

#include "models/TextForm.h"

#include <QJsonObject>

namespace ServiceAnswer {

namespace {

const QString acceptedCode = QStringLiteral("0");

} // namespace

bool isAccepted(const QJsonValue& answer)
{
    return TextForm::equals(answer.toObject().value(QStringLiteral("resultCode")), acceptedCode);
}

bool isAccepted(const QJsonValue& answer, const std::optional<NetError>& error)
{
    return !error && isAccepted(answer);
}

std::optional<QJsonValue> acceptedData(const QJsonValue& answer, const std::optional<NetError>& error)
{
    if (!isAccepted(answer, error))
        return std::nullopt;
    return answer.toObject().value(QStringLiteral("data"));
}

QString message(const QJsonValue& answer)
{
    return TextForm::of(answer.toObject().value(QStringLiteral("message")));
}

} // namespace ServiceAnswer
