/*
 * Converts service amount text to whole fen and back, so totals are summed as integers.
 */
#include "business/records/MoneyText.h"

#include <QRegularExpression>

namespace {

// Enough for any sum of real premiums and still far inside 64 bits.
constexpr int maxWholeDigits = 15;

} // namespace

namespace MoneyText {

std::optional<qint64> fenOf(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch match = decimal.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    // A bare sign or a lone "." has no digits and is refused, as is any whole part over 15 digits.
    if ((whole.isEmpty() && fraction.isEmpty()) || whole.size() > maxWholeDigits)
        return std::nullopt;

    qint64 fen = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    // The fraction is padded or cut to two digits: "5" gives 50 fen and "678" gives 67 before
    // rounding.
    const QString cents = (fraction + QStringLiteral("00")).left(2);
    fen += cents.toInt();
    // Only the third decimal rounds: "0.125" gives 12 + 1 = 13 fen, while "0.1249" gives 12. The
    // sign is applied afterwards, so "-0.125" gives -13.
    if (fraction.size() > 2 && fraction.at(2) >= u'5')
        ++fen;
    return match.captured(1) == QLatin1String("-") ? -fen : fen;
}

QString yuanText(qint64 fen)
{
    // The sign is written separately from the magnitude: -5 fen gives "-0.05".
    const qint64 magnitude = fen < 0 ? -fen : fen;
    return QStringLiteral("%1%2.%3")
        .arg(fen < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

} // namespace MoneyText
