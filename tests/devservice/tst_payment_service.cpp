/*
 * Drives a local DevService over HTTP, the same way the app would, to check how a pension or
 * medical premium gets paid. Each test row gets its own new service and network manager from init.
 * Every call goes through send, which posts a body and reads the reply in three forms. paymentRoad
 * follows one payment in order: verification, the payment page, the bank form, verification again,
 * a refused second attempt, and finally the records. The other tests cover refused pages, a newly
 * enrolled person's card, and whether the medical grade, the amount due and the pending record all
 * show the same figure.
 */
#include "DemoData.h"
#include "DevService.h"
#include "support/ServiceClient.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <memory>

// The local service's payment: grades on offer, verification, the payment page and the bank's
// "pay" button, and the records that a completed payment leaves.
class tst_PaymentService : public QObject {
    Q_OBJECT

private slots:
    // Runs before every row of every test, so each row starts with a freshly constructed service.
    // It also fixes the year and the contributor's id number that the payments target.
    void init();
    void cleanup();
    void paymentRoad_data();
    void paymentRoad();
    void pageRefusals_data();
    void pageRefusals();
    void enrolledPersonHasACard();
    void medicalPremiumAgrees();

private:
    // One reply read three ways. If the body is not a JSON object, json stays empty, so callers
    // see missing keys rather than an error.
    struct Answer {
        QByteArray contentType;
        QString text;
        QJsonObject json;
    };
    // Posts and spins the event loop for up to ten seconds. On timeout it returns a default
    // Answer, so later compares fail instead of hanging. The reply is deleted when this returns.
    Answer send(const QString& path, const QByteArray& body, const QByteArray& contentType);
    Answer postJson(const QString& path, const QJsonObject& body);
    // Yields data.token from the login answer, or an empty string if any level of it is missing.
    QString logIn(DemoPerson::Role role = DemoPerson::Role::Contributor);
    // The records endpoint's rows of a person for an insurance type.
    QJsonArray paymentRecords(const QString& token, const QString& insuranceType);
    // Returns the whole answer rather than its data, so callers can also check resultCode and
    // message.
    QJsonObject cardSummary(const QString& token);

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<QNetworkAccessManager> m_network;
    // Compared as text against each record's "years" field.
    QString m_year;
    QString m_idNumber;
};

void tst_PaymentService::init()
{
    m_service = std::make_unique<DevService>();
    QVERIFY(m_service->listen());
    m_network = std::make_unique<QNetworkAccessManager>();
    m_year = QString::number(QDate::currentDate().year());
    m_idNumber = m_service->data().person(DemoPerson::Role::Contributor).idNumber;
}

// Drops the network manager before the service it posts to.
void tst_PaymentService::cleanup()
{
    m_network.reset();
    m_service.reset();
}

tst_PaymentService::Answer tst_PaymentService::send(const QString& path, const QByteArray& body,
                                                    const QByteArray& contentType)
{
    QNetworkRequest request(QUrl(m_service->apiBase() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    std::unique_ptr<QNetworkReply> reply(m_network->post(request, body));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 10000))
        return {};
    const QByteArray bytes = reply->readAll();
    return {reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), QString::fromUtf8(bytes),
            QJsonDocument::fromJson(bytes).object()};
}

tst_PaymentService::Answer tst_PaymentService::postJson(const QString& path, const QJsonObject& body)
{
    return send(path, QJsonDocument(body).toJson(), "application/json");
}

QString tst_PaymentService::logIn(DemoPerson::Role role)
{
    const DemoPerson& person = m_service->data().person(role);
    return postJson("/user/login", {{"idNumber", person.idNumber}, {"userPwd", person.password}})
        .json.value("data").toObject().value("token").toString();
}

QJsonArray tst_PaymentService::paymentRecords(const QString& token, const QString& insuranceType)
{
    return postJson("/userPayPension/getPayPensionList", {{"token", token}, {"insuranceType", insuranceType}})
        .json.value("data")
        .toArray();
}

QJsonObject tst_PaymentService::cardSummary(const QString& token)
{
    return postJson("/user/getUserAllAccountInfo", {{"token", token}}).json;
}

// Every row pays for the contributor. For a row with an empty card column, the card summary checks
// are skipped. Requests always send isDb "1", yet the expected stored isDb is "1" only when the
// agent pays.
void tst_PaymentService::paymentRoad_data()
{
    QTest::addColumn<DemoPerson::Role>("payer");
    QTest::addColumn<QString>("insuranceType");
    QTest::addColumn<QString>("isDb");
    QTest::addColumn<QString>("cardStatus");  // the card summary's pay state of the type; none for "1"
    QTest::addColumn<QString>("cardYears");  // the card summary's paid years of the type
    QTest::addColumn<QString>("yearsBefore");  // seven paid, this year's premium due
    QTest::addColumn<QString>("yearsAfter");

    QTest::newRow("own residents' premium")
        << DemoPerson::Role::Contributor << "0" << "0" << "basicPayStatus" << "basicPayYear" << "7" << "8";
    QTest::newRow("own flexible premium") << DemoPerson::Role::Contributor << "1" << "0" << "" << "" << "" << "";
    QTest::newRow("agent pays for another")
        << DemoPerson::Role::Agent << "0" << "1" << "basicPayStatus" << "basicPayYear" << "7" << "8";
    QTest::newRow("own medical premium")
        << DemoPerson::Role::Contributor << "2" << "0" << "medicalPayStatus" << "medicalPayYear" << "7" << "8";
}

// The payer's token makes the payment, while ownerToken reads the contributor's card and records,
// because the payment is for m_idNumber.
void tst_PaymentService::paymentRoad()
{
    QFETCH(DemoPerson::Role, payer);
    QFETCH(QString, insuranceType);
    QFETCH(QString, isDb);
    QFETCH(QString, cardStatus);
    QFETCH(QString, cardYears);
    QFETCH(QString, yearsBefore);
    QFETCH(QString, yearsAfter);

    const QString token = logIn(payer);
    const QString ownerToken = logIn();
    QVERIFY(!token.isEmpty());
    const QJsonObject verify{
        {"token", token}, {"isDb", "1"}, {"toIdNumber", m_idNumber}, {"insuranceType", insuranceType}};
    // Fetches a new card summary on each call, so reads before and after the bank step show the
    // current state.
    const auto cardValue = [&](const QString& key) {
        return cardSummary(ownerToken).value("data").toObject().value(key).toString();
    };
    // Keeps only this year's rows of the tested type. With seven years paid, for example, only the
    // pending current year remains.
    const auto thisYearsRecords = [&] {
        QJsonArray rows;
        for (const QJsonValue row : paymentRecords(ownerToken, insuranceType)) {
            if (row.toObject().value("years").toString() == m_year)
                rows.append(row);
        }
        return rows;
    };

    // Before anything is paid, status is 0 both at the top level and in data.
    Answer answer = postJson("/userPayPension/verifyPay", verify);
    QCOMPARE(answer.json.value("resultCode").toString(), QStringLiteral("0"));
    QCOMPARE(answer.json.value("status").toInt(), 0);
    QCOMPARE(answer.json.value("data").toObject().value("status").toString(), QStringLiteral("0"));
    // The amount due is a whole grade, never a sum with fen that the grade table cannot match.
    const QString due = answer.json.value("data").toObject().value("actualMoney").toString();
    // For example, "280" passes, while "280.00" or an empty amount fails and prints the value.
    QVERIFY2(!due.isEmpty() && !due.contains(u'.'), qPrintable(due));
    if (!cardStatus.isEmpty()) {
        QCOMPARE(cardValue(cardStatus), QStringLiteral("未缴费"));
        QCOMPARE(cardValue(cardYears), yearsBefore);
    }

    // Sends grade and amount "300" whatever the amount due is. The record is later expected to
    // hold "300".
    const QJsonObject pay{{"token", token}, {"payType", "300"}, {"years", m_year}, {"actualMoney", "300"},
                          {"insuranceType", insuranceType}, {"isDb", "1"}, {"toIdNumber", m_idNumber}};
    answer = postJson("/userPayPension/payPension", pay);
    // Instead of JSON, payPension answers with an HTML page that carries the pay element.
    QVERIFY(answer.contentType.startsWith("text/html"));
    QVERIFY(answer.text.contains(QStringLiteral("id=\"pay\"")));
    // Takes the text after the orderId value marker, up to the next quote: `name="orderId"
    // value="A7"` yields "A7".
    const QString orderId = answer.text.section(QStringLiteral("name=\"orderId\" value=\""), 1).section('"', 0, 0);
    QVERIFY(!orderId.isEmpty());
    // Opening the page pays nothing yet.
    QCOMPARE(postJson("/userPayPension/verifyPay", verify).json.value("status").toInt(), 0);
    // No record of this year may show status "1" until the bank form is posted.
    for (const QJsonValue row : thisYearsRecords())
        QVERIFY(row.toObject().value("status").toString() != QLatin1String("1"));

    // The order id is percent-encoded and posted as a browser form would post it.
    const QByteArray form = "orderId=" + QUrl::toPercentEncoding(orderId);
    answer = send("/bank/pay", form, "application/x-www-form-urlencoded");
    QVERIFY2(answer.text.contains(QStringLiteral("支付成功")), qPrintable(answer.text));

    // Only the bank step turns both statuses to 1.
    answer = postJson("/userPayPension/verifyPay", verify);
    QCOMPARE(answer.json.value("status").toInt(), 1);
    QCOMPARE(answer.json.value("data").toObject().value("status").toString(), QStringLiteral("1"));
    // Paid years move from "7" to "8" for rows that have a card column.
    if (!cardStatus.isEmpty()) {
        QCOMPARE(cardValue(cardStatus), QStringLiteral("已缴费"));
        QCOMPARE(cardValue(cardYears), yearsAfter);
    }

    // No second payment for the year, neither through a new page nor through the old order.
    answer = postJson("/userPayPension/payPension", pay);
    QVERIFY(answer.text.contains(QStringLiteral("已经缴过费了")));
    QVERIFY(!answer.text.contains(QStringLiteral("id=\"pay\"")));
    // Reposting the same order form to the bank gets the same refusal text as a new page.
    QVERIFY(send("/bank/pay", form, "application/x-www-form-urlencoded").text.contains(QStringLiteral("已经缴过费了")));

    // The person's payment records list it once, in place of the year's pending premium.
    const QJsonArray records = thisYearsRecords();
    // Exactly one row for the year: the pending one is replaced, not joined by a second row.
    QCOMPARE(records.size(), 1);
    const QJsonObject record = records.first().toObject();
    QCOMPARE(record.value("orderId").toString(), orderId);
    QCOMPARE(record.value("actualMoney").toString(), QStringLiteral("300"));
    QCOMPARE(record.value("status").toString(), QStringLiteral("1"));
    QCOMPARE(record.value("isDb").toString(), isDb);
    // The agent's own id number appears only on the agent row; rows the owner paid carry an empty
    // string.
    QCOMPARE(record.value("dbIdNumber").toString(),
             isDb == QLatin1String("1") ? m_service->data().person(payer).idNumber : QString());
    // Type "0" is checked against "2"; any other type is checked against "0". The order must not
    // appear under the other type.
    const QString otherType = insuranceType == QLatin1String("0") ? QStringLiteral("2") : QStringLiteral("0");
    for (const QJsonValue row : paymentRecords(ownerToken, otherType))
        QVERIFY(row.toObject().value("orderId").toString() != orderId);
}

// Each row spoils a single field of an otherwise acceptable request and names the notice the page
// must show.
void tst_PaymentService::pageRefusals_data()
{
    QTest::addColumn<bool>("withToken");
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QString>("notice");

    const QString wrong = QStringLiteral("缴费信息有误");
    // The token key is left out entirely, not sent empty.
    QTest::newRow("no session") << false << QJsonObject{} << QStringLiteral("登录已失效");
    QTest::newRow("another year") << true << QJsonObject{{"years", "2017"}} << wrong;
    QTest::newRow("grade not digits") << true << QJsonObject{{"payType", "300元"}} << wrong;
    QTest::newRow("grade zero") << true << QJsonObject{{"payType", "0"}} << wrong;
    QTest::newRow("no person") << true << QJsonObject{{"toIdNumber", ""}} << wrong;
    // A payment must be listed with somebody's records.
    QTest::newRow("unknown person") << true << QJsonObject{{"toIdNumber", "110101199001011234"}} << wrong;
}

// Starts from the request paymentRoad pays with, adds a token only when the row asks for one, then
// overwrites keys with the row's changes. For example, "grade zero" replaces payType "300" with
// "0". The answer must show the notice and no pay element.
void tst_PaymentService::pageRefusals()
{
    QFETCH(bool, withToken);
    QFETCH(QJsonObject, changes);
    QFETCH(QString, notice);

    QJsonObject pay{{"payType", "300"}, {"years", m_year}, {"actualMoney", "300"},
                    {"insuranceType", "0"}, {"isDb", "1"}, {"toIdNumber", m_idNumber}};
    if (withToken)
        pay.insert("token", logIn());
    for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
        pay.insert(it.key(), it.value());
    const Answer answer = postJson("/userPayPension/payPension", pay);
    QVERIFY2(answer.text.contains(notice), qPrintable(answer.text));
    QVERIFY(!answer.text.contains(QStringLiteral("id=\"pay\"")));
}

// Enrolled and paid, a person has a card like everybody enrolled: refused before the enrolment,
// then this year's premium due, then paid with one year to show.
void tst_PaymentService::enrolledPersonHasACard()
{
    // Before enrolment the summary must match the exact refusal object, with data as null.
    const DemoPerson& newcomer = m_service->data().person(DemoPerson::Role::Newcomer);
    QString token = logIn(DemoPerson::Role::Newcomer);
    QCOMPARE(cardSummary(token), (QJsonObject{{"resultCode", "1"}, {"message", "暂无账户信息"}, {"data", QJsonValue::Null}}));

    ServiceClient client(*m_service);
    // Comparing whole objects means any extra or missing key in data fails the test, not just a
    // wrong value.
    QVERIFY(client.enrol(newcomer));
    const QJsonObject due{{"basicMoney", "0.00"}, {"basicPayYear", "0"}, {"basicPayStatus", "未缴费"},
                          {"basicCertification", "无需认证"}};
    QCOMPARE(cardSummary(token).value("data").toObject(), due);

    // The payment goes through ServiceClient instead of the page and bank steps of paymentRoad.
    QVERIFY(client.pay(token, newcomer.idNumber, QStringLiteral("0"), QStringLiteral("100")));

    // The second summary is read with a token from a new login.
    token = logIn(DemoPerson::Role::Newcomer);
    const QJsonObject paid{{"basicMoney", "0.00"}, {"basicPayYear", "1"}, {"basicPayStatus", "已缴费"},
                           {"basicCertification", "无需认证"}};
    QCOMPARE(cardSummary(token).value("data").toObject(), paid);
}

// The medical premium of this year is one figure on every road: the grade offered, the amount due
// and the pending record.
void tst_PaymentService::medicalPremiumAgrees()
{
    // The same figure appears in two formats: whole "280" in the grade list and in the
    // verification, "280.00" in the record.
    const QString token = logIn();
    const QJsonArray offered = postJson("/userPayPension/getPayCateGory",
                                        {{"token", token}, {"idNumber", m_idNumber}, {"insuranceType", "2"}})
                                   .json.value("data")
                                   .toArray();
    // Only one medical grade is offered.
    QCOMPARE(offered.size(), 1);
    QCOMPARE(offered.first().toObject().value("money").toString(), QStringLiteral("280"));

    const QJsonObject verification = postJson("/userPayPension/verifyPay", {{"token", token}, {"isDb", "1"},
                                                                             {"toIdNumber", m_idNumber},
                                                                             {"insuranceType", "2"}})
                                         .json.value("data")
                                         .toObject();
    QCOMPARE(verification.value("actualMoney").toString(), QStringLiteral("280"));

    // Reads the first record as this year's, so the list must put the current year first.
    const QJsonObject latest = paymentRecords(token, "2").first().toObject();
    QCOMPARE(latest.value("years").toString(), m_year);
    QCOMPARE(latest.value("status").toString(), QStringLiteral("0"));
    QCOMPARE(latest.value("actualMoney").toString(), QStringLiteral("280.00"));
}

QTEST_GUILESS_MAIN(tst_PaymentService)
#include "tst_payment_service.moc"
