/*
 * Drives the add-person screen through the app harness against a local service whose answers each
 * test can script per path, in two modes. Payer mode (ispay true) looks a person up, verifies
 * payment and fetches grades before handing the person back to the opener. List mode adds the
 * person to a list and reloads the opener. Each test gets a fresh harness from init and loses it
 * in cleanup, and open() always pushes an Opener beneath the screen so that the delegate calls it
 * receives can be counted and inspected. Table-driven tests map answers built by answerFrom and
 * grades to the alert, progress text, hand-over or reload the screen must produce, and also check
 * the requests it sent.
 */
#include "app/AppDelegate.h"
#include "business/reporting/AddDbUserViewController.h"
#include "common/QVBasisViewController.h"
#include "platform/AlertView.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "support/AppHarness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Service paths the screen calls: findPath for the person lookup, verifyPath and gradePath for the
// payer chain that follows it, and addPath for list mode. setAnswer keys scripted answers by these
// paths, and recorded requests are looked up by them.
const QString findPath = QStringLiteral("/dbUserInfo/findUser");
const QString verifyPath = QStringLiteral("/userPayPension/verifyPay");
const QString gradePath = QStringLiteral("/userPayPension/getPayCateGory");
const QString addPath = QStringLiteral("/dbUserInfo/addDbUser");

// The local service treats these two numbers differently without any scripting. The contributor's
// lookup goes on through verification and grades, while recipientNumber makes the screen stop with
// an alert (row "pension recipient"). The names are typed only where the name field is shown.
const QString contributorNumber = QStringLiteral("370102198503121137");
const QString contributorName = QStringLiteral("李明");
const QString recipientNumber = QStringLiteral("370102195207081229");
const QString recipientName = QStringLiteral("王秀英");

// The opener as the add-person screen sees it: it notes what it is told.
class Opener : public QVBasisViewController, public AddDbUserViewControllerDelegate {
public:
    // Each counter counts one delegate callback. payerChain expects handOvers to reach exactly one
    // on success, and listModeReloadsTheOpenerAfterAnAddition expects at most one of the two
    // reload counters to be one.
    int reportingReloads = 0;
    int paymentReloads = 0;
    int handOvers = 0;
    // Arguments of the latest hand-over. They stay nullopt until one happens, and amount or grades
    // may also arrive as nullopt, which payerChain compares as "-".
    std::optional<AccountInfo> person;
    std::optional<QString> amount;
    std::optional<QStringList> grades;

    // Called, as listModeReloadsTheOpenerAfterAnAddition expects, after an addition on a list of
    // kind "1"; only counted here.
    void AddDbUserRefreshDataWithDbrReportingViewController(AddDbUserViewController*) override { ++reportingReloads; }
    void AddDbUserRefreshResidentsDataWithEndowmentInsuranceViewController(AddDbUserViewController*) override
    {
        ++paymentReloads;
    }
    // Overwrites any earlier hand-over, so the three fields always describe the most recent one.
    void AddPayUserWithController(AddDbUserViewController*, const AccountInfo& info, const std::optional<QString>& money,
                                  const std::optional<QStringList>& list) override
    {
        ++handOvers;
        person = info;
        amount = money;
        grades = list;
    }
};

// Turns a table cell into a scripted answer. The sentinel bodies HTTP500 and CLOSED become a
// server error and a dropped connection. Every other body, an empty one included, is served
// verbatim as JSON text, so oddly typed or malformed JSON reaches the screen unchanged.
ScriptedAnswer answerFrom(const QByteArray& body)
{
    if (body == "HTTP500")
        return ScriptedAnswer::httpStatus(500);
    if (body == "CLOSED")
        return ScriptedAnswer::droppedConnection();
    return ScriptedAnswer::raw(body, "application/json;charset=UTF-8");
}

// Builds a successful grade answer around the given items. For example, grades({{{"money", 300}},
// {{"money", "500"}}}) gives
// {"resultCode":"0","message":"","data":[{"money":300},{"money":"500"}]}, which mixes a number and
// a string so both forms are exercised. grades({}) gives an empty data list.
QByteArray grades(std::initializer_list<QJsonObject> items)
{
    QJsonArray list;
    for (const QJsonObject& item : items)
        list.append(item);
    return QJsonDocument(QJsonObject{{"resultCode", "0"}, {"message", ""}, {"data", list}}).toJson(QJsonDocument::Compact);
}

// A verification answer for someone who has not paid: status is the string "0" and actualMoney is
// "100". After it, the chain goes on to the grade request.
const QByteArray unpaid = R"({"resultCode":"0","data":{"status":"0","actualMoney":"100"}})";

} // namespace

// Each slot runs against its own harness, so scripted answers, recorded requests and pushed
// screens from one test never reach the next.
class AddPersonTest : public QObject {
    Q_OBJECT

private:
    // Created in init and reset in cleanup. harness() dereferences it, so the helpers only work
    // inside a test.
    std::unique_ptr<AppHarness> m_harness;
    // QPointer, so these become null once the harness destroys the screens instead of dangling
    // after a pop or cleanup.
    QPointer<Opener> m_opener;
    QPointer<AddDbUserViewController> m_screen;

    AppHarness& harness() { return *m_harness; }

    // The Opener is pushed first so that it sits beneath the add-person screen, which is what
    // comes back on top after a hand-over. Every setter runs before the push, so the screen has
    // its mode and delegate when it appears. insuranceType defaults to "0", yet payer-mode lookups
    // are expected to carry the type: open(true, "2") still sends insuranceType "2".
    void open(bool ispay, const QString& type, const QString& insuranceType = QStringLiteral("0"))
    {
        m_opener = new Opener;
        harness().push(m_opener);
        m_screen = new AddDbUserViewController;
        m_screen->setIspay(ispay);
        m_screen->setType(type);
        m_screen->setInsuranceType(insuranceType);
        m_screen->setDelegate(m_opener);
        harness().push(m_screen);
        QCOMPARE(harness().topScreen(), m_screen.data());
    }

    // An empty name leaves the name field untouched, which is how flexible and medical payer
    // screens, whose name field is hidden, are driven. The button is found by its label, so the
    // same click works in both modes.
    void submit(const QString& number, const QString& name)
    {
        if (!name.isEmpty())
            AppHarness::commitText(m_screen->nameTF(), name);
        AppHarness::commitText(m_screen->cardTF(), number);
        harness().click(QStringLiteral("查询并添加"));
    }

private slots:
    // Logs in as an agent, then clears the progress display's history so that waitForHud and
    // history checks see only this test's texts.
    void init()
    {
        m_harness = std::make_unique<AppHarness>();
        harness().logIn(DemoPerson::Role::Agent);
        ProgressHud::resetHistory();
    }

    void cleanup()
    {
        // Destroying the harness first takes down its screens, so nothing can add to the progress
        // history after it is cleared.
        m_harness.reset();
        ProgressHud::resetHistory();
    }

    // Each row gives the screen type ("1" flexible, "0" residents, "2" medical, as the row names
    // use them) and the three answers. An empty answer column leaves that path to the local
    // service. In every row exactly one of alertText, hudText and handedOver marks the expected
    // end, and payerChain waits for that one.
    void payerChain_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QByteArray>("findBody");  // empty: the local service's own answer
        QTest::addColumn<QByteArray>("verifyBody");
        QTest::addColumn<QByteArray>("gradeBody");
        QTest::addColumn<QString>("alertText");  // title or message of the alert shown, or empty
        QTest::addColumn<QString>("hudText");  // error or info text shown, or empty
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<QString>("amount");  // "-" for none
        QTest::addColumn<QStringList>("gradeList");

        // "-" stands for an amount or list that arrived as nullopt, so value_or in payerChain can
        // compare absent and present values in one column.
        const QStringList none{QStringLiteral("-")};
        const QByteArray two = grades({{{"money", 300}}, {{"money", "500"}}});
        // Flexible: the amount is the first grade with 元 appended, and the list holds every grade
        // the same way. So 300 and "500" give "300元" and {"300元", "500元"}.
        QTest::newRow("flexible: first grade and the whole list")
            << "1" << contributorNumber << QByteArray() << unpaid << two << "" << "" << true << "300元"
            << QStringList{"300元", "500元"};
        // Residents get "100元" and no list although the grades hold 300 and 500, so this amount
        // does not come from the grade answer.
        QTest::newRow("residents: 100 and no list")
            << "0" << contributorNumber << QByteArray() << unpaid << two << "" << "" << true << "100元" << none;
        // Medical with exactly one grade hands over that grade's money as the amount and its
        // cateGory, not its money, as the only list entry.
        QTest::newRow("medical, one grade: its category")
            << "2" << contributorNumber << QByteArray() << unpaid
            << grades({{{"money", 180}, {"cateGory", "一档"}}}) << "" << "" << true << "180元" << QStringList{"一档"};
        // With two medical grades the hand-over still happens, but it carries neither an amount
        // nor a list.
        QTest::newRow("medical, two grades: neither amount nor list")
            << "2" << contributorNumber << QByteArray() << unpaid << two << "" << "" << true << "-" << none;
        // No scripted answers: the local service's own lookup for recipientNumber ends in an alert
        // before any verification, and no name other than recipientName is typed.
        QTest::newRow("pension recipient")
            << "0" << recipientNumber << QByteArray() << QByteArray() << QByteArray()
            << "此用户是待遇审报人员，不需要缴费！" << "" << false << "-" << none;
        // A non-zero resultCode without a message falls back to the screen's own not-found text.
        QTest::newRow("not found, no message")
            << "1" << "370102199901010011" << QByteArray(R"({"resultCode":"1"})") << QByteArray() << QByteArray()
            << "找不到此身份信息" << "" << false << "-" << none;
        QTest::newRow("refused with a message")
            << "1" << contributorNumber << QByteArray(R"({"resultCode":"2","message":"系统维护中"})") << QByteArray()
            << QByteArray() << "系统维护中" << "" << false << "-" << none;
        // resultCode "0" alone is not enough; an empty array as data is treated like a failed
        // lookup.
        QTest::newRow("found without data")
            << "1" << contributorNumber << QByteArray(R"({"resultCode":"0","data":[]})") << QByteArray() << QByteArray()
            << "找不到此身份信息" << "" << false << "-" << none;
        QTest::newRow("found without a person, with a message")
            << "1" << contributorNumber << QByteArray(R"({"resultCode":"0","message":"该人员未参保","data":null})")
            << QByteArray() << QByteArray() << "该人员未参保" << "" << false << "-" << none;
        // Here resultCode is the number 0 rather than a string and data is a string; the service's
        // message is what the alert shows.
        QTest::newRow("found, data not an object, with a message")
            << "0" << contributorNumber << QByteArray(R"({"resultCode":0,"message":"该人员未参保","data":"370102"})")
            << QByteArray() << QByteArray() << "该人员未参保" << "" << false << "-" << none;
        // Transport failures of the lookup show the network text in an alert, while the same
        // failures in verification further down show it in the progress display.
        QTest::newRow("lookup: network failure")
            << "1" << contributorNumber << QByteArray("HTTP500") << QByteArray() << QByteArray()
            << "网络不好，请检查网络！" << "" << false << "-" << none;
        QTest::newRow("lookup: closed connection")
            << "0" << contributorNumber << QByteArray("CLOSED") << QByteArray() << QByteArray()
            << "网络不好，请检查网络！" << "" << false << "-" << none;
        // A found record with no identity number, or with only blanks in it, ends as not found, so
        // no later request can carry an empty toIdNumber.
        QTest::newRow("found without an identity number")
            << "1" << contributorNumber << QByteArray(R"({"resultCode":"0","data":{"userName":"李明","userLevel":"0"}})")
            << QByteArray() << QByteArray() << "找不到此身份信息" << "" << false << "-" << none;
        QTest::newRow("found with a blank identity number")
            << "1" << contributorNumber
            << QByteArray(R"({"resultCode":"0","data":{"idNumber":" ","userName":"李明","userLevel":"0"}})")
            << QByteArray() << QByteArray() << "找不到此身份信息" << "" << false << "-" << none;
        // status as the number 1 counts as paid; recipientAndPaidAlertsEmptyTheFields sends it as
        // the string "1".
        QTest::newRow("already paid")
            << "1" << contributorNumber << QByteArray() << QByteArray(R"({"resultCode":"0","data":{"status":1}})")
            << QByteArray() << "该用户已经缴过费了" << "" << false << "-" << none;
        // From verification on, failures are reported in the progress display rather than in an
        // alert.
        QTest::newRow("verification: network failure")
            << "1" << contributorNumber << QByteArray() << QByteArray("HTTP500") << QByteArray() << ""
            << "网络不好，请检查网络！" << false << "-" << none;
        QTest::newRow("verification refused with a message")
            << "1" << contributorNumber << QByteArray() << QByteArray(R"({"resultCode":"1","message":"暂停缴费"})")
            << QByteArray() << "" << "暂停缴费" << false << "-" << none;
        // Without a message, a refused verification falls back to a fixed text.
        QTest::newRow("verification refused without a message")
            << "1" << contributorNumber << QByteArray() << QByteArray(R"({"resultCode":"1"})") << QByteArray() << ""
            << "该用户当前不能缴费！" << false << "-" << none;
        // A refused grade answer, an empty grade list for flexible, and a data value that is not a
        // list all end with the same grade error and no hand-over.
        QTest::newRow("grades refused")
            << "1" << contributorNumber << QByteArray() << unpaid << QByteArray(R"({"resultCode":"1"})") << ""
            << "获取缴费档次出错，请稍后再试！" << false << "-" << none;
        QTest::newRow("flexible, no grades")
            << "1" << contributorNumber << QByteArray() << unpaid << grades({}) << ""
            << "获取缴费档次出错，请稍后再试！" << false << "-" << none;
        QTest::newRow("grades not a list")
            << "0" << contributorNumber << QByteArray() << unpaid << QByteArray(R"({"resultCode":"0","data":null})")
            << "" << "获取缴费档次出错，请稍后再试！" << false << "-" << none;
    }

    void payerChain()
    {
        QFETCH(QString, type);
        QFETCH(QString, number);
        QFETCH(QByteArray, findBody);
        QFETCH(QByteArray, verifyBody);
        QFETCH(QByteArray, gradeBody);
        QFETCH(QString, alertText);
        QFETCH(QString, hudText);
        QFETCH(bool, handedOver);
        QFETCH(QString, amount);
        QFETCH(QStringList, gradeList);

        // Only non-empty columns are scripted, so the recipient row, for example, runs entirely on
        // the local service's answers.
        DevService& service = harness().service();
        if (!findBody.isEmpty())
            service.setAnswer(findPath, answerFrom(findBody));
        if (!verifyBody.isEmpty())
            service.setAnswer(verifyPath, answerFrom(verifyBody));
        if (!gradeBody.isEmpty())
            service.setAnswer(gradePath, answerFrom(gradeBody));

        open(true, type);
        // Only residents' screens ask for a name. The field's visibility is checked before typing,
        // and other types get an empty name so the hidden field stays untouched.
        const bool asksName = type == QLatin1String("0");
        QCOMPARE(m_screen->nameTF()->isVisible(), asksName);
        submit(number, asksName ? (number == recipientNumber ? recipientName : contributorName) : QString());
        // Waits for whichever end the row expects: an alert, the given progress text, or a
        // hand-over. waitForIdle then lets any remaining requests finish before the checks below.
        QTRY_VERIFY(!alertText.isEmpty() ? harness().alert() != nullptr
                    : !hudText.isEmpty()  ? harness().waitForHud(hudText, 50)
                                          : m_opener->handOvers > 0);
        QVERIFY(harness().waitForIdle());

        // No check is ever made for an empty number.
        for (const QString& path : {verifyPath, gradePath}) {
            // Every request of the two later steps is checked, not only the last one. A row that
            // stops at the lookup records none, and the loop has nothing to check.
            for (const RecordedRequest& sent : service.requests(path))
                QVERIFY(!sent.json.value(QStringLiteral("toIdNumber")).toString().trimmed().isEmpty());
        }

        // The lookup goes without a token; the name only where one is asked.
        const RecordedRequest lookup = service.lastRequest(findPath);
        // The lookup must go out without a token. In payer mode its insuranceType equals the type
        // given to open(), not the insuranceType argument, which stays "0" here.
        QVERIFY(!lookup.json.contains(QStringLiteral("token")));
        QCOMPARE(lookup.json.value(QStringLiteral("insuranceType")).toString(), type);
        // userName is in the lookup exactly when the name field was shown.
        QCOMPARE(lookup.json.contains(QStringLiteral("userName")), asksName);

        // Either the alert's title or its message may hold the expected text. Tapping button 0
        // dismisses it, and settle lets the screen react before the hand-over count is read.
        if (!alertText.isEmpty()) {
            AlertView* alert = harness().alert();
            QVERIFY(alert->title() == alertText || alert->message() == alertText);
            alert->tapButton(0);
            AppHarness::settle();
        }
        // Exactly one hand-over on success and none on any failure, so a repeated delegate call
        // also fails here.
        QCOMPARE(m_opener->handOvers, handedOver ? 1 : 0);
        if (handedOver) {
            // The handed-over person must carry the typed number, and the grade request must have
            // asked for that same number.
            QCOMPARE(m_opener->person->idNumber(), number);
            QCOMPARE(m_opener->amount.value_or(QStringLiteral("-")), amount);
            QCOMPARE(m_opener->grades.value_or(QStringList{QStringLiteral("-")}), gradeList);
            QCOMPARE(service.lastRequest(gradePath).json.value(QStringLiteral("toIdNumber")).toString(), number);
            // After a hand-over the opener must come back on top; this is polled because the pop
            // may take a moment.
            QTRY_COMPARE(harness().topScreen(), static_cast<ViewController*>(m_opener.data()));
        } else {
            // On any failure the screen stays on top and its button is enabled again for another
            // submission.
            QCOMPARE(harness().topScreen(), static_cast<ViewController*>(m_screen.data()));
            // The chain has ended: the button takes a new submission.
            QVERIFY(m_screen->queryButton()->isEnabled());
        }
    }

    // Verification answers paid with status as the string "1". After the alert is dismissed, the
    // number field is expected to be empty.
    void recipientAndPaidAlertsEmptyTheFields()
    {
        harness().service().setAnswer(verifyPath, answerFrom(R"({"resultCode":"0","data":{"status":"1"}})"));
        open(true, QStringLiteral("1"));
        submit(contributorNumber, QString());
        QTRY_VERIFY(harness().alert());
        harness().alert()->tapButton(0);
        AppHarness::settle();
        QVERIFY(m_screen->cardTF()->text().isEmpty());
    }

    void buttonWaitsForTheChain()
    {
        // The verification answer is delayed so that the chain is still waiting for it when the
        // button is checked.
        harness().service().setAnswer(verifyPath, answerFrom(unpaid).delayed(300));
        harness().service().setAnswer(gradePath, answerFrom(grades({{{"money", 300}}})));
        open(true, QStringLiteral("1"));
        submit(contributorNumber, QString());
        QVERIFY(harness().waitForRequest(verifyPath));
        QVERIFY(!m_screen->queryButton()->isEnabled());
        // queryAdd is called directly, past the disabled button. The test still expects one lookup
        // and one hand-over, so a second submission may not start while the chain runs.
        m_screen->queryAdd();
        QTRY_COMPARE(m_opener->handOvers, 1);
        QVERIFY(harness().waitForIdle());
        QCOMPARE(harness().service().requestCount(findPath), 1);
    }

    void noPopWhenAnotherScreenIsOnTop()
    {
        // The grade answer is delayed and another screen is pushed while it is pending. The
        // hand-over still happens, but that other screen must stay on top, so the add-person
        // screen does not pop from under it.
        harness().service().setAnswer(gradePath, answerFrom(grades({{{"money", 300}}})).delayed(300));
        harness().service().setAnswer(verifyPath, answerFrom(unpaid));
        open(true, QStringLiteral("1"));
        submit(contributorNumber, QString());
        QVERIFY(harness().waitForRequest(gradePath));
        auto* other = new QVBasisViewController;
        harness().push(other);
        QTRY_COMPARE(m_opener->handOvers, 1);
        QVERIFY(harness().waitForIdle());
        QCOMPARE(harness().topScreen(), static_cast<ViewController*>(other));
    }

    // error is the progress text expected instead of a request, and refocus says whether the
    // number field should have focus afterwards. List mode (ispay false) always needs a name;
    // payer mode needs one only for residents.
    void entryChecks_data()
    {
        QTest::addColumn<bool>("ispay");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("error");  // empty: the request goes out
        QTest::addColumn<bool>("refocus");

        QTest::newRow("list: no name") << false << "1" << "" << contributorNumber << "请输入用户名" << false;
        QTest::newRow("payer residents: no name") << true << "0" << "" << contributorNumber << "请输入用户名" << false;
        QTest::newRow("payer flexible: no name asked") << true << "1" << "" << contributorNumber << "" << false;
        QTest::newRow("no number") << false << "1" << contributorName << "" << "请输入社保号" << true;
        // An X inside the number is refused with its own error and moves focus back, while a
        // trailing X is accepted and the add request goes out.
        QTest::newRow("X inside") << false << "1" << contributorName << "3701021950X1201171" << "请输入正确的社保号" << true;
        QTest::newRow("X last") << false << "1" << contributorName << "37010219991231001X" << "" << false;
    }

    void entryChecks()
    {
        QFETCH(bool, ispay);
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, error);
        QFETCH(bool, refocus);

        open(ispay, type);
        submit(number, name);
        // List mode is checked on addPath and payer mode on findPath, the first request each mode
        // sends.
        const QString path = ispay ? findPath : addPath;
        if (error.isEmpty()) {
            QVERIFY(harness().waitForRequest(path));
            return;
        }
        // After an error, nothing may go out on that path.
        QVERIFY(harness().waitForHud(error, 100));
        QVERIFY(harness().waitForIdle());
        QCOMPARE(harness().service().requestCount(path), 0);
        // The harness clock moves by 1000 before focus is read, so refocus is checked only after
        // that time has passed.
        harness().advance(1000);
        QCOMPARE(m_screen->cardTF()->hasFocus(), refocus);
    }

    // type() enters characters one at a time: the letter a is dropped and the lowercase x is kept,
    // giving "123x".
    void numberFieldTakesOnlyDigitsAndX()
    {
        open(false, QStringLiteral("1"));
        AppHarness::type(m_screen->cardTF(), QStringLiteral("12a3x"));
        QCOMPARE(m_screen->cardTF()->text(), QStringLiteral("123x"));
        // Several characters at once with one letter among them are refused as a whole.
        AppHarness::commitText(m_screen->cardTF(), QStringLiteral("45b6"));
        QCOMPARE(m_screen->cardTF()->text(), QStringLiteral("123x"));
        // The name field has no such filter; letters and the space are kept.
        AppHarness::type(m_screen->nameTF(), QStringLiteral("Li a"));
        QCOMPARE(m_screen->nameTF()->text(), QStringLiteral("Li a"));
    }

    // listKind is the screen's type. "0" is expected to reload the payment list's opener and "1"
    // the reporting list's.
    void listModeReloadsTheOpenerAfterAnAddition_data()
    {
        QTest::addColumn<QString>("listKind");
        QTest::addColumn<bool>("adds");
        QTest::newRow("payment list") << "0" << true;
        QTest::newRow("reporting list") << "1" << true;
        QTest::newRow("left without an addition") << "1" << false;
    }

    void listModeReloadsTheOpenerAfterAnAddition()
    {
        QFETCH(QString, listKind);
        QFETCH(bool, adds);

        // insuranceType "2" differs from both list kinds, so the add request's type and
        // insuranceType fields can be told apart.
        open(false, listKind, QStringLiteral("2"));
        if (adds) {
            submit(QStringLiteral("370102199001010014"), QStringLiteral("周新"));
            QTRY_VERIFY(harness().alert());
            QCOMPARE(harness().alert()->title(), QStringLiteral("添加成功"));
            // The success alert gives the name and then the number on two lines, each after a
            // full-width colon.
            QCOMPARE(harness().alert()->message(), QStringLiteral("姓名：周新\n身份证号码：370102199001010014"));
            const RecordedRequest added = harness().service().lastRequest(addPath);
            QCOMPARE(added.json.value(QStringLiteral("type")).toString(), listKind);
            QCOMPARE(added.json.value(QStringLiteral("insuranceType")).toString(), QStringLiteral("2"));
            QCOMPARE(added.json.value(QStringLiteral("userName")).toString(), QStringLiteral("周新"));
            harness().alert()->tapButton(0);
            AppHarness::settle();
            // Both fields are emptied once the success alert is dismissed, unlike after a refusal,
            // which keeps the number.
            QVERIFY(m_screen->cardTF()->text().isEmpty());
            QVERIFY(m_screen->nameTF()->text().isEmpty());
        }
        // The reload counters are read only after the pop. An addition leads to exactly one call
        // of the callback that matches listKind, and leaving without an addition leads to none.
        harness().currentNavigation()->popViewController(false);
        QVERIFY(harness().waitForIdle());
        QCOMPARE(m_opener->paymentReloads, adds && listKind == QLatin1String("0") ? 1 : 0);
        QCOMPARE(m_opener->reportingReloads, adds && listKind == QLatin1String("1") ? 1 : 0);
    }

    void listModeRefusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // A refusal without a message is expected to name the person: a fixed text, then the name
        // and the number, each on its own line. After the number label the colon is half-width,
        // unlike in the success alert.
        QTest::newRow("no message") << QByteArray(R"({"resultCode":"1"})")
                                    << "找不到此身份信息:\n姓名：李明\n身份证号码:370102198503121137";
        QTest::newRow("message") << QByteArray(R"({"resultCode":"1","message":"该人员已在您的列表中"})")
                                 << "该人员已在您的列表中";
        QTest::newRow("network") << QByteArray("HTTP500") << "网络不好，请检查网络！";
        QTest::newRow("closed connection") << QByteArray("CLOSED") << "网络不好，请检查网络！";
    }

    void listModeRefusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        harness().service().setAnswer(addPath, answerFrom(body));
        open(false, QStringLiteral("1"));
        submit(contributorNumber, contributorName);
        QTRY_VERIFY(harness().alert());
        QCOMPARE(harness().alert()->message(), message);
        harness().alert()->tapButton(0);
        AppHarness::settle();
        // Unlike a success, the number stays in its field after the alert, and isAddUser() is
        // false.
        QCOMPARE(m_screen->cardTF()->text(), contributorNumber);
        QVERIFY(!m_screen->isAddUser());
    }

    // A refusal of the addition or the lookup is shown in an alert, and one of verification in the
    // progress display, matching payerChain.
    void longRefusalIsShownBounded_data()
    {
        QTest::addColumn<bool>("ispay");
        QTest::addColumn<QString>("refusingPath");
        QTest::addColumn<bool>("inAlert");  // else in the progress display

        QTest::newRow("addition, alert") << false << addPath << true;
        QTest::newRow("payer lookup, alert") << true << findPath << true;
        QTest::newRow("payer verification, progress display") << true << verifyPath << false;
    }

    // A service can answer megabytes where a sentence was expected: the screen shows its start and
    // stays usable.
    void longRefusalIsShownBounded()
    {
        QFETCH(bool, ispay);
        QFETCH(QString, refusingPath);
        QFETCH(bool, inAlert);

        const QString sentence = QStringLiteral("该人员信息有误，请核对后再试。");  // 15 characters
        const QString message = sentence.repeated(120000);  // about 5 MB as UTF-8
        // The expected text is the first 200 characters, 13 whole sentences (195) and 5 more,
        // followed by an ellipsis.
        const QString shown = sentence.repeated(13) + sentence.left(5) + QChar(0x2026);
        // result("1", message) scripts a refusal that carries the huge message on the chosen path.
        // The other paths keep the local service's answers, which carry the chain up to that path.
        harness().service().setAnswer(refusingPath, ScriptedAnswer::result("1", message));

        open(ispay, QStringLiteral("1"));
        // Payer mode with type "1" hides the name field, so no name is typed there.
        submit(contributorNumber, ispay ? QString() : contributorName);
        if (inAlert) {
            QTRY_VERIFY(harness().alert());
            QCOMPARE(harness().alert()->message(), shown);
            harness().advance(1000);  // the spinner's minimum time
            QVERIFY(harness().screenshot(QStringLiteral("add_person_long_refusal")));
            harness().alert()->tapButton(0);
        } else {
            QVERIFY(harness().waitForHud(shown));
            QVERIFY(harness().screenshot(QStringLiteral("add_person_long_refusal_hud")));
        }
        QVERIFY(harness().waitForIdle());
        // Afterwards the screen must still be usable: the button becomes enabled again.
        QTRY_VERIFY(m_screen->queryButton()->isEnabled());
    }

    // Two screenshots: list mode with a number entered, then, after a plain pop, a fresh
    // payer-mode screen. open() pushes a new Opener each time.
    void screenshots()
    {
        open(false, QStringLiteral("1"));
        AppHarness::commitText(m_screen->cardTF(), contributorNumber);
        QVERIFY(harness().screenshot(QStringLiteral("add_person_list")));
        harness().currentNavigation()->popViewController(false);
        AppHarness::settle();
        open(true, QStringLiteral("1"));
        QVERIFY(harness().screenshot(QStringLiteral("add_person_payer")));
    }
};

// AddPersonTest is declared in this .cpp with Q_OBJECT, so the moc output is included here and
// QTEST_MAIN builds main() around the class.
QTEST_MAIN(AddPersonTest)
#include "tst_add_person.moc"
