#pragma once

#include <QString>

// Alerts, the progress display and labels show texts that come from the service too, and a service
// can send megabytes where a sentence was expected: they show only the start of a text, cut by this
// one rule.
namespace DisplayText {

constexpr qsizetype maximumCharacters = 200;

// The first characters of the text, then "…" when it goes on. A character is a code point, so a
// surrogate pair is never cut in half.
QString bounded(const QString& text);

} // namespace DisplayText
