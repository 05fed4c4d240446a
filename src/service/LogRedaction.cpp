/*
 * Redacts JSON for log lines. value() walks a value recursively: null and undefined pass through,
 * and objects are redacted key by key through object(). Each array element is judged under the key
 * of the array that holds it, so a list under "phoneNumber" is masked element by element. A scalar
 * is tested in order: it is kept under a harmless key, masked as a number, cut to its host as an
 * address, or otherwise replaced by "***". describe() prints the redacted object through text().
 */
#include "service/LogRedaction.h"

#include "models/TextForm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QUrl>

namespace LogRedaction {

namespace {

// The one marker for anything withheld, whole or in part.
const QString kHidden = QStringLiteral("***");

} // namespace

bool isHarmlessKey(const QString& key)
{
    // Codes, types, flags, years and amounts: nothing here tells who a person is. The household
    // kind and the insured group ("familType", "ginsengType") are not among them: they tell of
    // welfare and disability.
    static const QStringList harmless = {
        QStringLiteral("insuranceType"), QStringLiteral("type"),        QStringLiteral("status"),
        QStringLiteral("action"),        QStringLiteral("contentType"), QStringLiteral("certType"),
        QStringLiteral("isDb"),          QStringLiteral("year"),        QStringLiteral("years"),
        QStringLiteral("payType"),       QStringLiteral("actualMoney"),
    };
    // Exact and case-sensitive, unlike the number keys below: "Type" is hidden while "type" shows.
    return harmless.contains(key);
}

bool isPersonalNumberKey(const QString& key)
{
    static const QStringList numbers = {QStringLiteral("idNumber"), QStringLiteral("toIdNumber"),
                                        QStringLiteral("dbIdNumber"), QStringLiteral("phoneNumber"),
                                        QStringLiteral("socialSecurityNumber")};
    // Case-insensitive, so "IDNUMBER" is masked like "idNumber".
    return numbers.contains(key, Qt::CaseInsensitive);
}

bool isAddressKey(const QString& key)
{
    // Matches the letters anywhere in the key and in any case, so both "idCardUrl" and "URL"
    // count.
    return key.contains(QLatin1String("url"), Qt::CaseInsensitive);
}

QString maskNumber(const QString& text)
{
    constexpr int head = 3;
    constexpr int tail = 4;
    if (text.size() <= head + tail)
        return kHidden;
    // An 11-character "abcdefghijk" keeps 3 + 4 characters and becomes "abc****hijk". Seven
    // characters or fewer leave nothing to show.
    return text.left(head) + QString(text.size() - head - tail, QLatin1Char('*')) + text.right(tail);
}

QString maskAddress(const QString& text)
{
    const QUrl address(text.trimmed(), QUrl::StrictMode);
    // Text without both a scheme and a host, such as a bare path, is not kept in part.
    if (!address.isValid() || address.scheme().isEmpty() || address.host().isEmpty())
        return kHidden;
    return address.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        + QLatin1Char('/') + kHidden;
}

QJsonValue value(const QString& key, const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return value;
    if (value.isObject())
        return object(value.toObject());
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& element : value.toArray())
            array.append(LogRedaction::value(key, element));
        return array;
    }
    // The harmless test comes first, so it wins over the number and address tests. A bool under a
    // personal-number key skips masking, and since none of those keys contains "url", it ends as
    // "***".
    if (isHarmlessKey(key))
        return value;
    // Through the text form, so a number-typed phone number is masked like a text one.
    if (isPersonalNumberKey(key) && !value.isBool())
        return maskNumber(TextForm::of(value));
    if (isAddressKey(key))
        return maskAddress(TextForm::of(value));
    return kHidden;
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
        // Null prints "<null>" and undefined prints "(null)", so the two stay apart in a log.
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
    // Redacted before printing, so text() never sees a raw value.
    const QJsonObject redacted = object(*dictionary);
    for (auto it = redacted.constBegin(); it != redacted.constEnd(); ++it)
        entries.append(QStringLiteral("%1 = %2;").arg(it.key(), text(it.value())));
    // An empty dictionary prints "{}". For example, {"type":"client","userPwd":"x"} prints "{ type
    // = client; userPwd = ***; }".
    if (entries.isEmpty())
        return QStringLiteral("{}");
    return QStringLiteral("{ %1 }").arg(entries.join(QLatin1Char(' ')));
}

QString describe(const NetError& error)
{
    return QStringLiteral("%1 %2 \"%3\"").arg(error.domain).arg(error.code).arg(error.description);
}

} // namespace LogRedaction
