#pragma once

#include "platform/HttpClient.h"

#include <QJsonValue>
#include <QString>
#include <optional>

// How every screen reads the service's verdict on a request: accepted when "resultCode" reads "0"
// (a number or its digits), refused otherwise, with the service's "message" to tell the user why.
namespace ServiceAnswer {

bool isAccepted(const QJsonValue& answer);
// No transport failure, and the service accepted.
bool isAccepted(const QJsonValue& answer, const std::optional<NetError>& error);
// The "data" of an accepted answer; nothing for a transport failure or a refusal.
std::optional<QJsonValue> acceptedData(const QJsonValue& answer, const std::optional<NetError>& error);
// The service's "message" as text; empty when it gave none.
QString message(const QJsonValue& answer);

} // namespace ServiceAnswer
