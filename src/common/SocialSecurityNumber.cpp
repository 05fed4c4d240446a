#include "common/SocialSecurityNumber.h"

#include "models/KTFUtilityClass.h"

#include <algorithm>

namespace SocialSecurityNumber {

bool validateNumber(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return allowedCharacters.contains(c); });
}

std::optional<QString> refusal(const QString& number)
{
    if (!KTFUtilityClass::stringIsNil(number))
        return blankText;
    // The check digit may be an X; any other place holds a digit.
    const qsizetype beforeLast = number.size() - 1;
    for (qsizetype i = 0; i < beforeLast; ++i) {
        if (number.at(i) == u'x' || number.at(i) == u'X')
            return misplacedXText;
    }
    return std::nullopt;
}

} // namespace SocialSecurityNumber
