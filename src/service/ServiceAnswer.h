#pragma once

#include "platform/HttpClient.h"

#include <QJsonValue>
#include <QString>
#include <optional>

// How every screen reads the service's verdict on a request: accepted when "resultCode" reads "0"
// (a number or its digits), refused otherwise, with the service's "message" to tell the user why.
namespace ServiceAnswer {

// What came of a request. Only Accepted and Refused are verdicts of the service; NoAnswer is a
// transport failure (no connection, a closed one, a refused status, an unreadable body) or a body
// that holds no answer object at all, and says nothing about the person or the request.
enum class Outcome { Accepted, Refused, NoAnswer };
Outcome outcome(const QJsonValue& answer, const std::optional<NetError>& error);
bool isNoAnswer(const QJsonValue& answer, const std::optional<NetError>& error);

// What the user is told of a request that was not accepted: the app's network text when the
// service did not answer, otherwise the service's "message", or the screen's own text when the
// service gave none.
QString failureText(const QJsonValue& answer, const std::optional<NetError>& error, const QString& withoutMessage);
// The same for a screen that tells every refusal by its own text, whatever the service's message.
QString refusalText(const QJsonValue& answer, const std::optional<NetError>& error, const QString& refused);

bool isAccepted(const QJsonValue& answer);
// No transport failure, and the service accepted.
bool isAccepted(const QJsonValue& answer, const std::optional<NetError>& error);
// The "data" of an accepted answer; nothing for a transport failure or a refusal.
std::optional<QJsonValue> acceptedData(const QJsonValue& answer, const std::optional<NetError>& error);
// The service's "message" as text; empty when it gave none.
QString message(const QJsonValue& answer);

} // namespace ServiceAnswer
