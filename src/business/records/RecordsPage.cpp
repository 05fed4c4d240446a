/*
 * Builds the RecordsPage values the list shows: text rows, optional header lines and the text for
 * when there are no rows. waiting and failed make placeholder pages. payments, grants and
 * monthlyReports turn the service's data into rows. payments also adds the paid total and the span
 * of years from PaymentTotals, which sums the amounts in fen through MoneyText.
 */
#include "business/records/RecordsPage.h"

#include "business/records/MoneyText.h"
#include "models/GrantEntity.h"
#include "models/ModelMapper.h"
#include "models/TextForm.h"

#include <QJsonObject>
#include <algorithm>
#include <map>
#include <optional>

namespace {

const QString paidStatus = QStringLiteral("1");

// Surrounding spaces are allowed; empty text or text with other characters, such as "2020a", gives
// nothing.
std::optional<int> numberOf(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// An amount as the rows show it: exact to the fen, as received when it is not a number, and 0.00
// when it is missing.
QString amountText(const QString& money)
{
    // A null text shows as 0.00; any other text that fenOf cannot read shows unchanged.
    if (money.isNull())
        return MoneyText::yuanText(0);
    const std::optional<qint64> fen = MoneyText::fenOf(money);
    return fen ? MoneyText::yuanText(*fen) : money;
}

QString paymentRow(const PayOrderModel& record)
{
    // Only status "1" reads as paid; any other status, or none, reads as awaiting payment.
    return QStringLiteral("%1年%2月    %3:%4元")
        .arg(record.years(), record.months(),
             record.status() == paidStatus ? QStringLiteral("已缴费") : QStringLiteral("待缴费"),
             amountText(record.actualMoney()));
}

} // namespace

PaymentTotals PaymentTotals::of(const QList<PayOrderModel>& records)
{
    PaymentTotals totals;
    std::optional<int> first;
    std::optional<int> last;
    for (const PayOrderModel& record : records) {
        // Only paid records add to the total, and an amount that cannot be read adds nothing.
        if (record.status() == paidStatus)
            totals.paidFen += MoneyText::fenOf(record.actualMoney()).value_or(0);
        // Years compare as numbers; a record without a readable year adds no span.
        if (const std::optional<int> year = numberOf(record.years())) {
            first = first ? std::min(*first, *year) : *year;
            last = last ? std::max(*last, *year) : *year;
        }
    }
    // The span counts from the first year to the last, inclusive: years 2019, 2021 and 2020 give
    // 3, and 2015 with 2020 alone gives 6. With no readable year, years keeps its default.
    if (first)
        totals.years = *last - *first + 1;
    return totals;
}

RecordsPage RecordsPage::waiting(int headerLineCount, const QString& emptyText)
{
    RecordsPage page;
    // Blank lines keep the header shown at full height while the answer is outstanding.
    for (int i = 0; i < headerLineCount; ++i)
        page.headerLines.append(QString());
    page.emptyText = emptyText;
    return page;
}

RecordsPage RecordsPage::failed(const QString& failureText)
{
    RecordsPage page;
    // The failure text takes the empty text's place, so it shows under the no-data picture.
    page.emptyText = failureText;
    return page;
}

RecordsPage RecordsPage::payments(const QJsonValue& data, const QString& emptyText)
{
    RecordsPage page;
    page.emptyText = emptyText;
    const QList<PayOrderModel> records = ModelMapper::mapArray<PayOrderModel>(data);
    for (const PayOrderModel& record : records)
        page.rows.append(paymentRow(record));
    // With no rows the page gets no header, only the empty text.
    if (page.rows.isEmpty())
        return page;
    const PaymentTotals totals = PaymentTotals::of(records);
    page.headerLines = {QStringLiteral("累计缴费总额：%1元").arg(MoneyText::yuanText(totals.paidFen)),
                        QStringLiteral("累计缴费年限：%1年").arg(totals.years)};
    return page;
}

RecordsPage RecordsPage::grants(const QJsonValue& data, const QString& emptyText)
{
    RecordsPage page;
    page.emptyText = emptyText;
    for (const GrantEntity& grant : ModelMapper::mapArray<GrantEntity>(data)) {
        // A grant with a null money text gets no row at all.
        if (grant.money().isNull())
            continue;
        page.rows.append(
            QStringLiteral("%1年%2月   发放 %3元").arg(grant.grantYear(), grant.grantMonth(), amountText(grant.money())));
    }
    return page;
}

RecordsPage RecordsPage::monthlyReports(const QJsonValue& data, const QString& year, const QString& emptyText)
{
    RecordsPage page;
    page.emptyText = emptyText;
    // Months in numeric order, so that month 10 follows month 9; keys that are no month are skipped.
    std::map<int, QString> states;
    const QJsonObject months = data.toObject();
    for (auto it = months.begin(); it != months.end(); ++it) {
        const std::optional<int> month = numberOf(it.key());
        if (month && *month >= 1 && *month <= 12)
            states[*month] = TextForm::of(it.value());
    }
    if (states.empty())
        return page;
    // Walking in reverse puts the latest month first: months 1, 9 and 10 give rows 10, 9, 1.
    for (auto it = states.rbegin(); it != states.rend(); ++it)
        page.rows.append(QStringLiteral(" %1年-%2月   %3").arg(year).arg(it->first).arg(it->second));
    // The header shows the state of the highest month present, which need not be the current
    // calendar month.
    page.headerLines = {QStringLiteral("本月审核状态：%1").arg(states.rbegin()->second)};
    return page;
}
