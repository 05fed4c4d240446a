/*
 * Drives the local DevService over HTTP through ServiceClient, acting as the demo agent and the
 * persons in DemoData, and checks that the endpoints agree about each person. Each test function
 * and data row gets a fresh service and client from init, and cleanup destroys them, so uploads,
 * additions and payments made in one row never reach the next. Helper methods wrap the request
 * shapes used again and again: logging the agent in, uploading a photo, reading the photo state
 * for an identity number, and reading the identity numbers off one of the agent's lists. Some
 * tests set state directly on the service's data before they ask through HTTP, such as the verdict
 * the next photo gets.
 */
#include "DemoData.h"
#include "DevService.h"
#include "support/ServiceClient.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <memory>

namespace {

const QString agentNumber = QStringLiteral("37010219501120117X");
// Content of every upload made in this file. The rows change the outcome by setting a verdict on
// the service data, not by changing these bytes.
const QByteArray jpeg("\xFF\xD8\xFF\xE0 photo \xFF\xD9", 14);

} // namespace

// The local service as the demo agent and the persons he reports and pays for meet it: every one
// of them is a person of the service, and what one endpoint says of a person the others say too.
class tst_AgentService : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void certificationAgreesEverywhere_data();
    void certificationAgreesEverywhere();
    void certificationForAnotherPerson_data();
    void certificationForAnotherPerson();
    void onlyKnownPersonsAreAdded_data();
    void onlyKnownPersonsAreAdded();
    void paymentMovesThePersonOnTheList();

private:
    QString agentToken();
    QJsonObject upload(const QString& token, const QString& toIdNumber);
    QJsonObject state(const QString& token, const QString& toIdNumber);
    // The identity numbers on one of the agent's lists.
    QStringList listed(const QString& token, const QString& listKind, const QString& status,
                       const QString& insuranceType = QStringLiteral("0"));

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<ServiceClient> m_client;
};

// Runs before every test function and every data row, so each row starts from the seed data.
void tst_AgentService::init()
{
    m_service = std::make_unique<DevService>();
    // If listen fails, the test function fails here and the client is never built.
    QVERIFY(m_service->listen());
    m_client = std::make_unique<ServiceClient>(*m_service);
}

void tst_AgentService::cleanup()
{
    // The client was built on a reference to the service, so it is destroyed first, the reverse of
    // the order in init.
    m_client.reset();
    m_service.reset();
}

QString tst_AgentService::agentToken()
{
    // Looks up the person with the agent role in the same data the service answers from, logs in
    // as that person and returns the session token.
    return m_client->logIn(m_service->data().person(DemoPerson::Role::Agent));
}

QJsonObject tst_AgentService::upload(const QString& token, const QString& toIdNumber)
{
    // Sends the fixed photo with the given token, names toIdNumber as the person photographed and
    // sets isDb to "1", then returns the decoded JSON answer.
    return m_client->upload("/userImage/upload", {{"token", token}, {"isDb", "1"}, {"toIdNumber", toIdNumber}}, jpeg);
}

QJsonObject tst_AgentService::state(const QString& token, const QString& toIdNumber)
{
    // Uses the same three parameters as upload, but sends them as a GET query string instead of a
    // form.
    return m_client->get("/userImage/getUserImage",
                         QUrlQuery({{"token", token}, {"isDb", "1"}, {"toIdNumber", toIdNumber}}));
}

QStringList tst_AgentService::listed(const QString& token, const QString& listKind, const QString& status,
                                     const QString& insuranceType)
{
    // insuranceType defaults to "0", so only the payment test narrows a list to another type.
    const QJsonObject answer = m_client->post(
        "/dbUserInfo/getMyDbUserList",
        {{"token", token}, {"type", listKind}, {"status", status}, {"insuranceType", insuranceType}});
    QStringList numbers;
    // Collects each entry's idNumber in the order of the answer's data array. An answer without an
    // array gives an empty list, so a contains() check fails instead of crashing.
    for (const QJsonValue person : answer.value("data").toArray())
        numbers.append(person.toObject().value("idNumber").toString());
    return numbers;
}

void tst_AgentService::certificationAgreesEverywhere_data()
{
    // Each row pairs a role and an optional photo verdict with what three endpoints must show
    // afterwards: the card's basicCertification, this month's entry in the month records, and the
    // status in the photo state.
    QTest::addColumn<DemoPerson::Role>("role");
    QTest::addColumn<QString>("verdict");  // of the photo sent; empty: none sent
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("photoStatus");  // empty: no photo ("data" null)

    using Role = DemoPerson::Role;
    // The expected statuses are read from DemoData, so the rows follow whatever values the seed
    // uses for acceptance and refusal.
    const QString accepted = DemoData::acceptedPhotoStatus;
    const QString refused = DemoData::refusedPhotoStatus;
    QTest::newRow("recipient, nothing sent") << Role::PensionRecipient << "" << "未认证" << "未认证" << "";
    QTest::newRow("agent, nothing sent") << Role::Agent << "" << "未认证" << "未认证" << "";
    // An accepted photo begins the month's review.
    QTest::newRow("agent, accepted") << Role::Agent << accepted << "已认证" << "待审" << accepted;
    // A refused photo leaves the card at "未认证", marks the month "未通过" and keeps the refusal as the
    // photo status.
    QTest::newRow("recipient, refused") << Role::PensionRecipient << refused << "未认证" << "未通过" << refused;
    // The contributor's card shows "无需认证" whatever the photo, but the month still shows "待审" after
    // an accepted upload.
    QTest::newRow("contributor needs none") << Role::Contributor << accepted << "无需认证" << "待审" << accepted;
}

// The card summary, the certification state and the month records of one person tell one story,
// before and after a photo.
void tst_AgentService::certificationAgreesEverywhere()
{
    QFETCH(DemoPerson::Role, role);
    QFETCH(QString, verdict);
    QFETCH(QString, card);
    QFETCH(QString, month);
    QFETCH(QString, photoStatus);

    // The person is fetched by role, so the token and the idNumber sent below belong to the same
    // demo person.
    const DemoPerson person = m_service->data().person(role);
    const QString token = m_client->logIn(person);
    if (!verdict.isEmpty()) {
        // The verdict is set before the upload so that this photo gets it. The upload itself must
        // answer resultCode "0" whether the verdict accepts or refuses.
        m_service->data().setPhotoVerdict(verdict);
        QCOMPARE(upload(token, person.idNumber).value("resultCode").toString(), QStringLiteral("0"));
    }

    const QJsonObject summary = m_client->post("/user/getUserAllAccountInfo", {{"token", token}});
    QCOMPARE(summary.value("data").toObject().value("basicCertification").toString(), card);
    // The records are asked for by the current year and read under the current month's number; for
    // example, March is read from key "3".
    const QDate today = QDate::currentDate();
    const QJsonObject records =
        m_client->post("/user/getUserMonthPhoto", {{"token", token}, {"year", QString::number(today.year())}});
    QCOMPARE(records.value("data").toObject().value(QString::number(today.month())).toString(), month);
    const QJsonValue photo = state(token, person.idNumber).value("data");
    // With no upload, the state's data is JSON null, not an empty object. The rows with an empty
    // photoStatus check exactly that.
    if (photoStatus.isEmpty())
        QVERIFY(photo.isNull());
    else
        QCOMPARE(photo.toObject().value("status").toString(), photoStatus);
}

void tst_AgentService::certificationForAnotherPerson_data()
{
    // Each row gives an identity number, a name to add that person under first, the reporting-list
    // status the person must show before the photo, and the refusal expected instead of
    // acceptance.
    QTest::addColumn<QString>("idNumber");
    QTest::addColumn<QString>("addAs");  // the name to add the person with first; empty: not added
    QTest::addColumn<QString>("listedAs");  // the reporting list's state before; empty: not listed
    QTest::addColumn<QString>("refusal");  // empty: accepted

    QTest::newRow("listed, still to report") << "370102194803150021" << "" << "代办" << "";
    QTest::newRow("listed, refused before") << "370102194810280121" << "" << "未通过" << "";
    QTest::newRow("just added") << "370102194409210053" << "马秀珍" << "代办" << "";
    // DemoData knows this number, but it is not on the agent's list. Its refusal message differs
    // from the one for an unknown number.
    QTest::newRow("not in his charge") << "370102198503121137" << "" << "" << "该人员不在您的代办名单中";
    QTest::newRow("unknown") << "110101199001011234" << "" << "" << "查无此人";
}

// The agent certifies for the persons on his reporting list, and only for them; an accepted photo
// moves the person to review.
void tst_AgentService::certificationForAnotherPerson()
{
    QFETCH(QString, idNumber);
    QFETCH(QString, addAs);
    QFETCH(QString, listedAs);
    QFETCH(QString, refusal);

    const QString token = agentToken();
    if (!addAs.isEmpty()) {
        // The addition uses list kind "1", the kind the reporting-list checks read, so the new
        // person shows up under "代办" in the check that follows.
        const QJsonObject added = m_client->post("/dbUserInfo/addDbUser", {{"token", token}, {"type", "1"},
                                                                           {"idNumber", idNumber}, {"userName", addAs},
                                                                           {"insuranceType", "0"}});
        QCOMPARE(added.value("resultCode").toString(), QStringLiteral("0"));
    }
    if (!listedAs.isEmpty())
        QVERIFY(listed(token, "1", listedAs).contains(idNumber));

    // For a refused person, both reading the state and uploading must fail with resultCode "1" and
    // the same message.
    if (!refusal.isEmpty()) {
        for (const QJsonObject& answer : {state(token, idNumber), upload(token, idNumber)}) {
            QCOMPARE(answer.value("resultCode").toString(), QStringLiteral("1"));
            QCOMPARE(answer.value("message").toString(), refusal);
        }
        // An empty object means no month entry exists for that number. This is checked in the
        // service data, with no request.
        QCOMPARE(m_service->data().monthPhoto(idNumber), QJsonObject());
        return;
    }
    // On acceptance, the upload answer and a fresh state read both carry "验证通过". The person then
    // leaves the earlier status list and appears under "待审".
    const QJsonObject answer = upload(token, idNumber);
    QCOMPARE(answer.value("resultCode").toString(), QStringLiteral("0"));
    QCOMPARE(answer.value("data").toObject().value("status").toString(), QStringLiteral("验证通过"));
    QCOMPARE(state(token, idNumber).value("data").toObject().value("status").toString(), QStringLiteral("验证通过"));
    QVERIFY(!listed(token, "1", listedAs).contains(idNumber));
    QVERIFY(listed(token, "1", "待审").contains(idNumber));
}

void tst_AgentService::onlyKnownPersonsAreAdded_data()
{
    // Each row tries to add a person to list kind "0". code and message are the exact answer
    // expected, and listed says whether the number is on the "代缴" list afterwards. The last flag
    // is true both for the accepted row and for a person who was already listed.
    QTest::addColumn<QString>("idNumber");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("listed");

    // Without a message the client names the person it could not find.
    QTest::newRow("unknown number") << "110101199001011234" << "王五" << "1" << "" << false;
    // The same number as the next row but with a different name: only the exact name-and-number
    // pair is accepted.
    QTest::newRow("another's name") << "370102199001010014" << "周兴" << "1" << "姓名与社保号不符" << false;
    QTest::newRow("known") << "370102199001010014" << "周新" << "0" << "成功" << true;
    QTest::newRow("on the list already") << "370102196503150017" << "王志强" << "1" << "该人员已在您的列表中" << true;
}

void tst_AgentService::onlyKnownPersonsAreAdded()
{
    QFETCH(QString, idNumber);
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(bool, listed);

    // Each row has a fresh service, so the "known" row adds a person that no earlier row has
    // added.
    const QString token = agentToken();
    const QJsonObject answer = m_client->post(
        "/dbUserInfo/addDbUser",
        {{"token", token}, {"type", "0"}, {"idNumber", idNumber}, {"userName", name}, {"insuranceType", "0"}});
    QCOMPARE(answer.value("resultCode").toString(), code);
    // The message is compared exactly, so the unknown-number row needs an answer whose message is
    // empty.
    QCOMPARE(answer.value("message").toString(), message);
    // this-> is needed because the bool fetched as listed hides the member function of the same
    // name.
    QCOMPARE(this->listed(token, "0", "代缴").contains(idNumber), listed);
}

// A payment completed on the bank page moves the person from "代缴" to "已缴".
void tst_AgentService::paymentMovesThePersonOnTheList()
{
    const QString person = QStringLiteral("370102198209110160");  // 刘建华, medical premium due
    // The payment is made for the current year, sent as a decimal string in years.
    const QString year = QString::number(QDate::currentDate().year());
    const QString token = agentToken();
    // Precondition: the person is on the "代缴" list for insurance type "2". Every request below
    // uses that type, so all of them concern the same premium.
    QVERIFY(listed(token, "0", "代缴", "2").contains(person));
    const QJsonObject verify{{"token", token}, {"isDb", "1"}, {"toIdNumber", person}, {"insuranceType", "2"}};
    // verifyPay must answer status 0 here and 1 after the payment. The same request object is sent
    // both times.
    QCOMPARE(m_client->post("/userPayPension/verifyPay", verify).value("status").toInt(), 0);

    const QJsonObject pay{{"token", token}, {"payType", "280"}, {"years", year}, {"actualMoney", "280"},
                          {"insuranceType", "2"}, {"isDb", "1"}, {"toIdNumber", person}};
    // payPension gets a raw JSON body and answers with a page, not a JSON object, so the result is
    // kept as text.
    const QString page = m_client->send("/userPayPension/payPension", QJsonDocument(pay).toJson(), "application/json");
    // The page must name the person and hold an element with id "pay". On failure the whole page
    // is printed.
    QVERIFY2(page.contains(QStringLiteral("刘建华")) && page.contains(QStringLiteral("id=\"pay\"")), qPrintable(page));
    // pressPay works from the returned page, and the text it gives back must contain "支付成功" before
    // the lists are read again.
    QVERIFY(m_client->pressPay(page).contains(QStringLiteral("支付成功")));

    QVERIFY(!listed(token, "0", "代缴", "2").contains(person));
    QVERIFY(listed(token, "0", "已缴", "2").contains(person));
    QCOMPARE(m_client->post("/userPayPension/verifyPay", verify).value("status").toInt(), 1);
}

// Runs the tests without a GUI application object. The moc file included below supplies the
// Q_OBJECT code for the class defined in this .cpp.
QTEST_GUILESS_MAIN(tst_AgentService)
#include "tst_agent_service.moc"
