#pragma once

#include "models/AgentUserModel.h"
#include "platform/HttpClient.h"

#include <QJsonValue>
#include <optional>

// How an answer of the payment verification reads. Either "status" of 1 (the answer's own) or
// "1" (its person's) means the year is paid, whichever road the answer takes.
namespace PaymentVerification {

enum class Outcome {
    Failed,     // no answer
    Refused,    // the service answered with a code other than "0"
    BadStatus,  // the answer's "status" is not one the service gives
    Paid,
    Unpaid,
};

struct Result {
    Outcome outcome = Outcome::Failed;
    // The person as the answer describes them; none when "data" holds none.
    std::optional<AgentUserModel> person;
};

Result read(const QJsonValue& answer, const std::optional<NetError>& error);

} // namespace PaymentVerification
