/*
 * Serves the residents' pension grades, subsidies and totals as three parallel lists, each built
 * once on first use. creditAt reads the subsidy and total at one grade position. In every entry
 * the total is the grade plus its subsidy, so position 1 pairs "200元" with "35元" and "235元".
 */
#include "business/payment/PensionGradeTable.h"

namespace PensionGradeTable {

const QStringList& grades()
{
    static const QStringList list{
        QStringLiteral("100元"), QStringLiteral("200元"), QStringLiteral("300元"),  QStringLiteral("400元"),
        QStringLiteral("500元"), QStringLiteral("600元"), QStringLiteral("700元"),  QStringLiteral("800元"),
        QStringLiteral("900元"), QStringLiteral("1000元"), QStringLiteral("1500元"), QStringLiteral("2000元")};
    return list;
}

const QStringList& subsidies()
{
    static const QStringList list{
        QStringLiteral("30元"), QStringLiteral("35元"), QStringLiteral("40元"), QStringLiteral("50元"),
        QStringLiteral("60元"), QStringLiteral("60元"), QStringLiteral("70元"), QStringLiteral("70元"),
        QStringLiteral("70元"), QStringLiteral("80元"), QStringLiteral("80元"), QStringLiteral("80元")};
    return list;
}

const QStringList& totals()
{
    static const QStringList list{
        QStringLiteral("130元"), QStringLiteral("235元"), QStringLiteral("340元"),  QStringLiteral("450元"),
        QStringLiteral("560元"), QStringLiteral("660元"), QStringLiteral("770元"),  QStringLiteral("870元"),
        QStringLiteral("970元"), QStringLiteral("1080元"), QStringLiteral("1580元"), QStringLiteral("2080元")};
    return list;
}

std::optional<Credit> creditAt(qsizetype position)
{
    // A negative position, such as indexOf gives for a grade not in the list, or one past the end
    // of either list gives no credit instead of an out-of-range read.
    if (position < 0 || position >= subsidies().size() || position >= totals().size())
        return std::nullopt;
    return Credit{subsidies().at(position), totals().at(position)};
}

} // namespace PensionGradeTable
