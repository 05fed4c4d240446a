/*
 * Reads the state text and the photo address out of the state answer's data, treating anything but
 * an object as carrying neither. It also builds the result line shown to the user.
 */
#include "certification/CertificationState.h"

#include "models/KTFUtilityClass.h"
#include "models/TextForm.h"

#include <QJsonObject>

namespace CertificationState {

QString status(const QJsonValue& data)
{
    return data.isObject() ? TextForm::of(data.toObject().value(QStringLiteral("status"))) : QString();
}

bool hasStateOfAnotherKind(const QJsonValue& data)
{
    const QJsonValue state = data.toObject().value(QStringLiteral("status"));
    // A non-object reads as an empty object, so its state is undefined and this returns false. A
    // missing or null state is not another kind either.
    return !state.isString() && !state.isNull() && !state.isUndefined();
}

QString imageUrl(const QJsonValue& data)
{
    if (!data.isObject())
        return {};
    const QJsonValue url = data.toObject().value(QStringLiteral("imageurl"));
    return KTFUtilityClass::stringIsNil(url) ? TextForm::of(url) : QString();
}

bool isRefused(const QString& status)
{
    // Exact match only: extra spaces or other wording count as not refused.
    return status == refusedStatus;
}

QString resultText(const QString& status)
{
    if (isRefused(status))
        return QStringLiteral("认证结果：%1   (您可以点击头像再次认证)").arg(status);
    return QStringLiteral("认证结果：%1").arg(status);
}

} // namespace CertificationState
