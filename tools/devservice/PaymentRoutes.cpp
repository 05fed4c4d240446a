/*
 * Answers the premium payment endpoints from DemoData. payCategory lists the grades offered for an
 * insurance type, and verifyPay tells whether a person has paid it this year. payPension checks
 * the request, opens an order in the PaymentBook and returns a bank page whose form posts that
 * order to bankPayPath. bankPay then turns the order into a PaymentRecord on the person paid for,
 * after checking again that nothing was paid.
 */
#include "PaymentRoutes.h"

#include "DemoData.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

namespace PaymentRoutes {

namespace {

const QByteArray htmlType = "text/html;charset=UTF-8";
const QString paidAlready = QStringLiteral("已经缴过费了");

// A member of the JSON body as text: texts as they are, whole numbers by their digits.
QString member(const RecordedRequest& request, const QString& key)
{
    const QJsonValue value = request.json.value(key);
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toInteger());
    // Booleans, null or a missing key all give empty text.
    return {};
}

// A visitor preparing a payment before the login sends no token; a token that is sent must be
// a live session's.
bool acceptsCaller(DemoData& data, const RecordedRequest& request)
{
    // A token that is present passes only when personForToken finds a person for it.
    return !request.json.contains(QStringLiteral("token"))
        || data.personForToken(member(request, QStringLiteral("token")));
}

QString currentYear()
{
    return QString::number(QDate::currentDate().year());
}

bool isDigits(const QString& text)
{
    // Empty text is not digits, so a missing payType is refused.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

QStringList moneyOffered(const QString& insuranceType)
{
    // Types "0" and "1" have fixed grade lists. Any other type, "2" or an unknown one, gets the
    // single medical premium of this year.
    if (insuranceType == QLatin1String("0")) {
        return {"100", "200", "300", "400", "500", "600", "700", "800", "900", "1000", "1500", "2000"};
    }
    if (insuranceType == QLatin1String("1"))
        return {"3600", "4800", "6000", "7200", "9600"};
    return {QString::number(DemoData::medicalPremium(QDate::currentDate().year()))};
}

// A small phone-sized page in the bank's colours.
ScriptedAnswer page(const QString& title, const QString& body)
{
    // The title is escaped here, but body goes in as markup, so callers escape whatever they put
    // into it.
    const QString html = QStringLiteral(
        "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>%1</title>"
        "<style>body{font-family:sans-serif;margin:0;background:#f2f5f8;color:#333}"
        "header{background:#c8102e;color:#fff;padding:14px 16px;font-size:18px}"
        "main{padding:16px}table{width:100%;background:#fff;border-collapse:collapse}"
        "td{padding:10px 12px;border-bottom:1px solid #e6e9ed}td:last-child{text-align:right}"
        "button{margin-top:20px;width:100%;height:44px;border:0;border-radius:4px;background:#c8102e;"
        "color:#fff;font-size:17px}p{font-size:16px}</style></head>"
        "<body><header>%1</header><main>%2</main></body></html>")
                             .arg(title.toHtmlEscaped(), body);
    return ScriptedAnswer::raw(html.toUtf8(), htmlType);
}

ScriptedAnswer notice(const QString& text)
{
    return page(QStringLiteral("银联在线支付"), QStringLiteral("<p id=\"notice\">%1</p>").arg(text.toHtmlEscaped()));
}

// As in moneyOffered, any type other than "0" and "1" counts as medical.
QString insuranceName(const QString& insuranceType)
{
    if (insuranceType == QLatin1String("0"))
        return QStringLiteral("城乡居民养老保险");
    if (insuranceType == QLatin1String("1"))
        return QStringLiteral("城乡居民灵活就业养老保险");
    return QStringLiteral("医疗保险");
}

} // namespace

ScriptedAnswer payCategory(DemoData& data, const RecordedRequest& request)
{
    if (!acceptsCaller(data, request))
        return ScriptedAnswer::tokenError();
    const QString insuranceType = member(request, QStringLiteral("insuranceType"));
    QJsonArray list;
    // Only type "2" gets a cateGory member; items keep the offer order.
    for (const QString& money : moneyOffered(insuranceType)) {
        QJsonObject item{{"money", money}};
        if (insuranceType == QLatin1String("2"))
            item.insert("cateGory", QStringLiteral("城乡居民医疗保险"));
        list.append(item);
    }
    return ScriptedAnswer::result("0", QStringLiteral("成功"), list);
}

ScriptedAnswer verifyPay(DemoData& data, const RecordedRequest& request)
{
    if (!acceptsCaller(data, request))
        return ScriptedAnswer::tokenError();
    // An id made only of spaces counts as missing.
    const QString idNumber = member(request, QStringLiteral("toIdNumber")).trimmed();
    if (idNumber.isEmpty())
        return ScriptedAnswer::result("1", QStringLiteral("请输入合法的身份证!"));
    const QString insuranceType = member(request, QStringLiteral("insuranceType"));
    const QString year = currentYear();
    const DemoPerson* person = data.findPerson(idNumber);
    if (!person)
        return ScriptedAnswer::result("1", QStringLiteral("查无此人"));
    const bool paid = person->hasPaid(insuranceType, year.toInt());
    QJsonObject record{
        {"idNumber", person->idNumber},
        {"userName", person->name},
        {"insuranceType", insuranceType},
        {"years", year},
        {"status", paid ? "1" : "0"},
    };
    // The amount due starts from the person's last grade, as the service keeps it.
    if (const QString amount = person->lastAmount(insuranceType); !amount.isEmpty())
        record.insert("actualMoney", amount);
    // status appears twice: as a number at the top level and as text inside data.
    return ScriptedAnswer::json(QJsonObject{
        {"resultCode", "0"}, {"message", QStringLiteral("成功")}, {"status", paid ? 1 : 0}, {"data", record}});
}

ScriptedAnswer payPension(DemoData& data, const RecordedRequest& request)
{
    // The answer here is a page, so a missing or dead session gets an HTML notice rather than
    // tokenError.
    const DemoPerson* payer = data.personForToken(member(request, QStringLiteral("token")));
    if (!payer)
        return notice(QStringLiteral("登录已失效，请重新登录后再缴费。"));

    DemoPayment payment;
    payment.payerIdNumber = payer->idNumber;
    // With isDb "1" the payer pays for the person named by toIdNumber, trimmed and upper-cased;
    // otherwise the payer pays for themselves.
    payment.idNumber = member(request, QStringLiteral("isDb")) == QLatin1String("1")
                           ? member(request, QStringLiteral("toIdNumber")).trimmed().toUpper()
                           : payer->idNumber;
    payment.insuranceType = member(request, QStringLiteral("insuranceType"));
    payment.years = member(request, QStringLiteral("years"));
    payment.payType = member(request, QStringLiteral("payType"));
    payment.actualMoney = member(request, QStringLiteral("actualMoney"));
    // Only a known person has records that the payment can be listed with.
    const DemoPerson* person = data.findPerson(payment.idNumber);
    // payType must be positive digits, and years must equal the current year as text, so a padded
    // or earlier year is refused.
    if (!person || !isDigits(payment.payType) || payment.payType.toLongLong() <= 0
        || payment.years != currentYear()) {
        return notice(QStringLiteral("缴费信息有误，请返回重新选择。"));
    }
    // The same check is repeated in bankPay, because several orders can be open for one person and
    // year and another may complete first.
    if (person->hasPaid(payment.insuranceType, payment.years.toInt()))
        return notice(paidAlready);

    // The order is opened only after every check passes, so a refused request leaves no order
    // behind.
    const QString orderId = data.bankOrders().open(payment);
    // Each table value is escaped, because the request supplies the amount and the year shown.
    const auto row = [](const QString& name, const QString& value) {
        return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(name.toHtmlEscaped(), value.toHtmlEscaped());
    };
    // The form's action is "/api" followed by bankPayPath. A browser posts it form-encoded, which
    // is how bankPay reads orderId.
    const QString body = QStringLiteral("<table>%1%2%3%4%5</table>"
                                        "<form method=\"post\" action=\"%6\">"
                                        "<input type=\"hidden\" name=\"orderId\" value=\"%7\">"
                                        "<button id=\"pay\" type=\"submit\">确认支付</button></form>")
                             .arg(row(QStringLiteral("订单号"), orderId),
                                  row(QStringLiteral("险种"), insuranceName(payment.insuranceType)),
                                  row(QStringLiteral("缴费人"), person->name),
                                  row(QStringLiteral("缴费年度"), payment.years),
                                  row(QStringLiteral("金额"), payment.actualMoney + QStringLiteral(" 元")),
                                  QStringLiteral("/api") + bankPayPath, orderId.toHtmlEscaped());
    return page(QStringLiteral("银联在线支付"), body);
}

ScriptedAnswer bankPay(DemoData& data, const RecordedRequest& request)
{
    // The body is read as a URL-encoded form. A missing orderId gives empty text, which matches no
    // order.
    const QString orderId = QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(QStringLiteral("orderId"));
    const DemoPayment* order = data.bankOrders().find(orderId);
    if (!order)
        return notice(QStringLiteral("订单不存在。"));
    const DemoPerson* person = data.findPerson(order->idNumber);
    // A completed order, an unknown person or a year already paid all answer the same notice, so
    // nothing is recorded twice.
    if (order->completed || !person || person->hasPaid(order->insuranceType, order->years.toInt()))
        return notice(paidAlready);

    const QDateTime now = QDateTime::currentDateTime();
    PaymentRecord payment;
    payment.insuranceType = order->insuranceType;
    payment.year = order->years.toInt();
    // The payment month is the month of paying; the order holds only the year.
    payment.month = now.date().month();
    payment.amount = order->actualMoney;
    // The grade's digits get the currency sign, the way the seeded residents' records read, such
    // as "200元".
    payment.payType = order->payType + QStringLiteral("元");
    payment.payTime = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    payment.orderId = order->orderId;
    // payerIdNumber is kept only when someone paid for another person; paymentList then shows isDb
    // "1" for that record.
    if (order->payerIdNumber.compare(order->idNumber, Qt::CaseInsensitive) != 0)
        payment.payerIdNumber = order->payerIdNumber;
    // The order is closed before the record is added, so a second post of the same order finds it
    // completed.
    data.bankOrders().close(orderId);
    data.recordPayment(order->idNumber, payment);
    return notice(QStringLiteral("支付成功：%1 年度 %2 元。请返回应用。").arg(order->years, order->actualMoney));
}

} // namespace PaymentRoutes
