#include "service/LogRedaction.h"

#include "models/TextForm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace LogRedaction {

namespace {

const QString kHidden = QStringLiteral("***");

QJsonValue redactNested(const QJsonValue& nested)
{
    if (nested.isObject())
        return object(nested.toObject());
    if (nested.isArray()) {
        QJsonArray array;
        for (const QJsonValue& element : nested.toArray())
            array.append(redactNested(element));
        return array;
    }
    return nested;
}

} // namespace

bool isSecretKey(const QString& key)
{
    // The addresses of stored identity documents count as secrets too.
    static const QStringList secrets = {QStringLiteral("token"), QStringLiteral("userPwd"), QStringLiteral("checkCode"),
                                        QStringLiteral("idCardUrl"), QStringLiteral("positiveImageUrl"),
                                        QStringLiteral("reverseImageUrl"), QStringLiteral("homePageUrl1"),
                                        QStringLiteral("homePageUrl2")};
    if (secrets.contains(key, Qt::CaseInsensitive))
        return true;
    return key.contains(QLatin1String("password"), Qt::CaseInsensitive)
        || key.contains(QLatin1String("pwd"), Qt::CaseInsensitive)
        || key.contains(QLatin1String("token"), Qt::CaseInsensitive);
}

bool isPersonalNumberKey(const QString& key)
{
    static const QStringList numbers = {QStringLiteral("idNumber"), QStringLiteral("toIdNumber"),
                                        QStringLiteral("dbIdNumber"), QStringLiteral("phoneNumber"),
                                        QStringLiteral("socialSecurityNumber")};
    return numbers.contains(key, Qt::CaseInsensitive);
}

QString maskNumber(const QString& text)
{
    constexpr int head = 3;
    constexpr int tail = 4;
    if (text.size() <= head + tail)
        return kHidden;
    return text.left(head) + QString(text.size() - head - tail, QLatin1Char('*')) + text.right(tail);
}

QJsonValue value(const QString& key, const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return value;
    if (isSecretKey(key))
        return kHidden;
    // Through the text form, so a number-typed phone number is masked like a text one.
    if (isPersonalNumberKey(key) && !value.isObject() && !value.isArray() && !value.isBool())
        return maskNumber(TextForm::of(value));
    return redactNested(value);
}

QJsonObject object(const QJsonObject& object)
{
    QJsonObject redacted;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        redacted.insert(it.key(), value(it.key(), it.value()));
    return redacted;
}

QString text(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("<null>");
    case QJsonValue::Undefined:
        return QStringLiteral("(null)");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Bool:
    case QJsonValue::String:
    case QJsonValue::Double:
        break;
    }
    return TextForm::of(value);
}

QString describe(const QJsonObject* dictionary)
{
    if (!dictionary)
        return QStringLiteral("(null)");
    QStringList entries;
    const QJsonObject redacted = object(*dictionary);
    for (auto it = redacted.constBegin(); it != redacted.constEnd(); ++it)
        entries.append(QStringLiteral("%1 = %2;").arg(it.key(), text(it.value())));
    if (entries.isEmpty())
        return QStringLiteral("{}");
    return QStringLiteral("{ %1 }").arg(entries.join(QLatin1Char(' ')));
}

QString describe(const NetError& error)
{
    return QStringLiteral("%1 %2 \"%3\"").arg(error.domain).arg(error.code).arg(error.description);
}

} // namespace LogRedaction
