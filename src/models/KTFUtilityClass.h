#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>

class KTFUtilityClass {
public:
    // Despite the name: true when the value is a text with content once blanks and tabs are trimmed
    // from both ends (line breaks are kept). No value and null answer false.
    static bool stringIsNil(const QString& value);
    static bool stringIsNil(const QJsonValue& value);
    static bool stringIsNil(const QVariant& value);
};
