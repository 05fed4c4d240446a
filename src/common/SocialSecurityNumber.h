#pragma once

#include <QString>
#include <optional>

// The social-security number (the national identity number) as the user gives it: what may be
// typed into its field and what is refused before it is sent. The length is not judged here; the
// service does that.
namespace SocialSecurityNumber {

// The characters a user may type or paste into a number field.
inline const QString allowedCharacters = QStringLiteral("0123456789xX");

inline const QString blankText = QStringLiteral("请输入社保号");
inline const QString misplacedXText = QStringLiteral("请输入正确的社保号");

// True when every character of the inserted text is allowed; the empty text (a deletion) is.
bool validateNumber(const QString& text);

// The error text that refuses the number, or nothing when it may be sent as it stands: a blank
// number first, then an "x" or "X" anywhere but in the last place.
std::optional<QString> refusal(const QString& number);

} // namespace SocialSecurityNumber
