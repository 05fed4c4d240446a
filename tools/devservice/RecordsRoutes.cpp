/*
 * Answers the records endpoints by finding the person named by the body's token and turning their
 * stored payments, grants and monthly reports into JSON. Payment and grant lists are filtered to
 * the requested insurance type and sorted newest first by newestFirst. monthPhotos answers only
 * for the current year. A missing or unknown token answers tokenError before any record is read.
 */
#include "RecordsRoutes.h"

#include "DemoData.h"

#include <QJsonArray>
#include <algorithm>

namespace {

// A JSON body parameter as text (the client sends texts; numbers are taken by their digits).
QString bodyText(const RecordedRequest& request, const QString& key)
{
    // A numeric 3 becomes "3", so a client sending insuranceType as a number still matches the
    // stored texts. A missing member gives empty text.
    const QJsonValue value = request.json.value(key);
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString();
}

ScriptedAnswer listed(const QJsonValue& data)
{
    return ScriptedAnswer::result("0", QStringLiteral("成功"), data);
}

// Newest first, as the service lists records; equal periods keep the order they were made in.
template<class Record>
QList<Record> newestFirst(QList<Record> records)
{
    // Months are compared only when the years tie, so month 1 of year N+1 comes before month 12 of
    // year N. stable_sort keeps equal periods in list order.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return a.year != b.year ? a.year > b.year : a.month > b.month;
    });
    return records;
}

} // namespace

namespace RecordsRoutes {

ScriptedAnswer paymentList(DemoData& data, const RecordedRequest& request)
{
    const DemoPerson* person = data.personForToken(bodyText(request, QStringLiteral("token")));
    if (!person)
        return ScriptedAnswer::tokenError();
    const QString insuranceType = bodyText(request, QStringLiteral("insuranceType"));
    QJsonArray records;
    // newestFirst sorts its own copy, so the person's stored list keeps its order.
    for (const PaymentRecord& payment : newestFirst(person->payments)) {
        if (payment.insuranceType != insuranceType)
            continue;
        // isDb follows payerIdNumber: empty means the person paid for themselves.
        records.append(QJsonObject{
            {"id", payment.orderId},
            {"idNumber", person->idNumber},
            {"dbIdNumber", payment.payerIdNumber},
            {"isDb", payment.payerIdNumber.isEmpty() ? "0" : "1"},
            {"years", QString::number(payment.year)},
            {"months", QString::number(payment.month)},
            {"actualMoney", payment.amount},
            {"status", payment.status},
            {"payType", payment.payType},
            {"payTime", payment.payTime},
            {"orderId", payment.orderId},
        });
    }
    return listed(records);
}

ScriptedAnswer grantList(DemoData& data, const RecordedRequest& request)
{
    const DemoPerson* person = data.personForToken(bodyText(request, QStringLiteral("token")));
    if (!person)
        return ScriptedAnswer::tokenError();
    const QString insuranceType = bodyText(request, QStringLiteral("insuranceType"));
    QJsonArray records;
    for (const GrantRecord& grant : newestFirst(person->grants)) {
        if (grant.insuranceType != insuranceType)
            continue;
        // Only type "0" is named the residents' scheme; any other requested type reads as flexible
        // employment.
        records.append(QJsonObject{
            {"idNumber", person->idNumber},
            {"userName", person->name},
            {"accountName", person->name},
            {"accountNature", insuranceType == QLatin1String("0") ? "城乡居民养老保险" : "灵活就业养老保险"},
            {"grantYear", QString::number(grant.year)},
            {"grantMonth", QString::number(grant.month)},
            {"money", grant.money},
            {"provideTime", grant.provideTime},
            {"payMark", "1"},
            {"failureReason", ""},
        });
    }
    return listed(records);
}

ScriptedAnswer monthPhotos(DemoData& data, const RecordedRequest& request)
{
    const DemoPerson* person = data.personForToken(bodyText(request, QStringLiteral("token")));
    if (!person)
        return ScriptedAnswer::tokenError();
    // Only this year is kept; any other year has no reports.
    QJsonObject months;
    // The year is compared as text with the current year. Any other year answers an empty object,
    // not an error.
    if (bodyText(request, QStringLiteral("year")) == QString::number(QDate::currentDate().year())) {
        // Month numbers become object keys as text, so month 3 is "3".
        const QMap<int, QString> reports = data.monthlyReports(*person);
        for (auto it = reports.cbegin(); it != reports.cend(); ++it)
            months.insert(QString::number(it.key()), it.value());
    }
    return listed(months);
}

} // namespace RecordsRoutes
