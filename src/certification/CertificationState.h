#pragma once

#include <QJsonValue>
#include <QString>

// This month's certification state as the service answers it: the "data" object of the state
// query, with the photo's address ("imageurl") and the service's state text ("status").
namespace CertificationState {

// The state of a photo the service could not use.
inline const QString refusedStatus = QStringLiteral("验证不通过");

// The state text; a null text when data is not an object or carries no state.
QString status(const QJsonValue& data);
// Whether data carries a state that is no text (a number, a flag, a list or an object).
bool hasStateOfAnotherKind(const QJsonValue& data);
// The photo's address; a null text when there is none.
QString imageUrl(const QJsonValue& data);
bool isRefused(const QString& status);
// "认证结果：" and the state, with the invitation to take the photo again when it was refused.
QString resultText(const QString& status);

} // namespace CertificationState
