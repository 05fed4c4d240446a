/*
 * Turns service values into the single text form that every model field reads. The QJsonValue and
 * QJsonValueConstRef overloads handle texts and booleans themselves and pass numbers on to the
 * QVariant overload. Only that overload formats numbers, so all three agree on each number's
 * digits.
 */
#include "models/TextForm.h"

#include <QtMath>

namespace TextForm {

QString of(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        // Booleans become digits, so true and the number 1 both read as "1".
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double:
        // Qt keeps integral numbers that fit in 64 bits as integers: read them as such.
        return of(value.toVariant());
    default:
        return {};
    }
}

QString of(QJsonValueConstRef value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double:
        // A number holds no text: taking it out costs no allocation.
        return of(QJsonValue(value));
    default:
        return {};
    }
}

QString of(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        // Signed kinds print from 64 bits without passing through a double; for example, -42 gives
        // "-42".
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        // Unsigned kinds go through toULongLong, so values above the signed 64-bit range keep
        // their digits.
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // NaN and the infinities have no text form, the same as a null.
        if (!qIsFinite(number))
            return {};
        // Shortest round-trip digits: 0.1 gives "0.1", not "0.10000000000000001".
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QByteArray:
        // Bytes are decoded as UTF-8.
        return QString::fromUtf8(value.toByteArray());
    default:
        return {};
    }
}

bool equals(const QJsonValue& value, const QString& text)
{
    const QString form = of(value);
    // Qt counts a null text equal to an empty one, so this check keeps a missing or null value
    // from matching "".
    return !form.isNull() && form == text;
}

} // namespace TextForm
