/*
 * Reads a service reply in two layers: a transport error or a body that is not an object counts as
 * no answer at all, and only otherwise does the object's "resultCode" decide between accepted and
 * refused. The text helpers and acceptedData all build on isNoAnswer and isAccepted, so a change
 * to either changes every caller's verdict.
 */
#include "service/ServiceAnswer.h"

#include "models/KTFUtilityClass.h"
#include "models/TextForm.h"
#include "service/NetWorkStatusMonitor.h"

#include <QJsonObject>

namespace ServiceAnswer {

namespace {

const QString acceptedCode = QStringLiteral("0");

} // namespace

Outcome outcome(const QJsonValue& answer, const std::optional<NetError>& error)
{
    // The transport check comes first, so an error wins even when a body also arrived.
    if (isNoAnswer(answer, error))
        return Outcome::NoAnswer;
    return isAccepted(answer) ? Outcome::Accepted : Outcome::Refused;
}

bool isNoAnswer(const QJsonValue& answer, const std::optional<NetError>& error)
{
    return error || !answer.isObject();
}

QString failureText(const QJsonValue& answer, const std::optional<NetError>& error, const QString& withoutMessage)
{
    if (isNoAnswer(answer, error))
        return NetWorkStatusMonitor::networkBadMessage;
    const QString text = message(answer);
    return KTFUtilityClass::stringIsNil(text) ? text : withoutMessage;
}

QString refusalText(const QJsonValue& answer, const std::optional<NetError>& error, const QString& refused)
{
    return isNoAnswer(answer, error) ? NetWorkStatusMonitor::networkBadMessage : refused;
}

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
    // Present even when "data" is missing, because QJsonObject::value then gives an undefined
    // value rather than nothing.
    return answer.toObject().value(QStringLiteral("data"));
}

QString message(const QJsonValue& answer)
{
    return TextForm::of(answer.toObject().value(QStringLiteral("message")));
}

} // namespace ServiceAnswer
