#pragma once

#include <QString>
#include <optional>

// Amounts of money as the service writes them ("12345.67", "100", 1200) held exactly in fen, so
// that sums never drift as floating point does.
namespace MoneyText {

// The amount in fen, rounded half away from zero past the second decimal; nothing for a text that
// is not a plain decimal number (or is too large to hold).
std::optional<qint64> fenOf(const QString& text);
// Two decimals: 8641969 -> "86419.69".
QString yuanText(qint64 fen);

} // namespace MoneyText
