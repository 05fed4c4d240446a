/*
 * Answers whether a value has visible content. JSON and variant values are first turned into their
 * text form, so 0 counts as content and null does not.
 */
#include "models/KTFUtilityClass.h"

#include "models/TextForm.h"

bool KTFUtilityClass::stringIsNil(const QString& value)
{
    if (value.isNull())
        return false;
    for (const QChar c : value) {
        if (c != u' ' && c != u'\t')
            return true;
    }
    return false;
}

bool KTFUtilityClass::stringIsNil(const QJsonValue& value)
{
    return stringIsNil(TextForm::of(value));
}

bool KTFUtilityClass::stringIsNil(const QVariant& value)
{
    return stringIsNil(TextForm::of(value));
}
