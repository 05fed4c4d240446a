#include "business/records/RecordsAnswer.h"

#include "models/KTFUtilityClass.h"
#include "service/ServiceAnswer.h"

#include <QJsonObject>

namespace {

const QString networkText = QStringLiteral("网络不好，请检查网络！");

} // namespace

RecordsAnswer RecordsAnswer::read(const QJsonValue& answer, const std::optional<NetError>& error)
{
    RecordsAnswer result;
    if (const std::optional<QJsonValue> data = ServiceAnswer::acceptedData(answer, error)) {
        result.m_accepted = true;
        result.m_data = *data;
        return result;
    }
    const QString message = error ? QString() : ServiceAnswer::message(answer);
    result.m_failureText = KTFUtilityClass::stringIsNil(message) ? message : networkText;
    return result;
}
