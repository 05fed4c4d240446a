#include "business/records/RecordsAnswer.h"

#include "models/KTFUtilityClass.h"
#include "models/TextForm.h"

#include <QJsonObject>

namespace {

const QString successCode = QStringLiteral("0");
const QString networkText = QStringLiteral("网络不好，请检查网络！");

} // namespace

RecordsAnswer RecordsAnswer::read(const QJsonValue& answer, const std::optional<NetError>& error)
{
    RecordsAnswer result;
    const QJsonObject object = answer.toObject();
    if (!error && TextForm::equals(object.value(QStringLiteral("resultCode")), successCode)) {
        result.m_accepted = true;
        result.m_data = object.value(QStringLiteral("data"));
        return result;
    }
    const QString message = error ? QString() : TextForm::of(object.value(QStringLiteral("message")));
    result.m_failureText = KTFUtilityClass::stringIsNil(message) ? message : networkText;
    return result;
}
