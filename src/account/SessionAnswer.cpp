#include "account/SessionAnswer.h"

#include "app/SessionKeys.h"
#include "models/KTFUtilityClass.h"
#include "models/ModelMapper.h"
#include "models/TextForm.h"
#include "service/ServiceAnswer.h"

SessionAnswer SessionAnswer::read(const QJsonValue& answer, const std::optional<NetError>& error)
{
    SessionAnswer read;
    switch (ServiceAnswer::outcome(answer, error)) {
    case ServiceAnswer::Outcome::NoAnswer:
        return read;
    case ServiceAnswer::Outcome::Refused:
        read.kind = Refused;
        return read;
    case ServiceAnswer::Outcome::Accepted:
        break;
    }
    read.record = answer.toObject().value(QStringLiteral("data")).toObject();
    read.token = TextForm::of(read.record.value(SessionKeys::token));
    // The user's own number goes out with their requests (their certification state, their own
    // payment): a session that names none would send them for nobody.
    if (KTFUtilityClass::stringIsNil(read.token)
        && KTFUtilityClass::stringIsNil(read.record.value(SessionKeys::idNumber)))
        read.kind = Session;
    return read;
}

SessionWriter SessionAnswer::start() const
{
    UserEntity user = *ModelMapper::map<UserEntity>(QJsonValue(record));
    // A password never stays in the session, whatever the answer carried.
    user.setUserPwd(QString());
    return SessionWriter::start(token, TextForm::of(record.value(SessionKeys::idNumber)), user);
}
