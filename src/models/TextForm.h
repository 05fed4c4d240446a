#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>

// The one text form of values from the service: a text stays as it is, an integer becomes its exact
// decimal digits (64-bit values never pass through a double), a fraction its shortest digits, a
// boolean "1" or "0". Null, a missing value, an array or an object has no text form (null QString).
namespace TextForm {

QString of(const QJsonValue& value);
// Reads an array element or object member in place, so a text is converted once.
QString of(QJsonValueConstRef value);
QString of(const QVariant& value);

// The value's text form equals the text; "no value" equals nothing.
bool equals(const QJsonValue& value, const QString& text);

} // namespace TextForm
