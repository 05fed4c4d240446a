/*
 * Drives the pension payment flow through an AppHarness across three screens: the grade screen,
 * the confirmation and the bank page. Before each test, init builds a fresh harness that is logged
 * in as a contributor, with the network on and the web engine off; cleanup then discards it. The
 * helpers openGrades, openConfirmation and openBank each build on the one before, so a bank test
 * first passes through the grade and confirmation screens. The harness's service answers the
 * verify path with scripted bodies and records each request. The tests read results from widget
 * texts, the HUD history, played clips and the navigation stack.
 */
#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "business/payment/BankViewController.h"
#include "business/payment/PaymentConfirmationViewController.h"
#include "business/payment/PaymentOperationViewController.h"
#include "business/payment/PensionGradeTable.h"
#include "business/payment/PovcTableViewCell.h"
#include "common/MySelectPickerView.h"
#include "common/QVBasisViewController.h"
#include "platform/AlertView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/PickerWheel.h"
#include "platform/ProgressHud.h"
#include "platform/WebView.h"
#include "support/AppHarness.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Requests to this path are answered with scripted bodies from the harness service, and the tests
// count them.
const QString verifyPath = QStringLiteral("/userPayPension/verifyPay");
// The bank page's web request must target the service's API base followed by this path.
const QString payPath = QStringLiteral("/userPayPension/payPension");
// Serves as both the title of the grade row and the error HUD text shown when no valid grade is
// chosen.
const QString chooseGrade = QStringLiteral("请选择缴费档次");
// The Info HUD shown when the amount due is 0, in place of opening the confirmation.
const QString freeText = QStringLiteral("您无需缴纳，财政代您缴纳");
// Every context carries this ID number, and the tests check that it reaches the label, the
// confirmation and the request bodies.
const QString personId = QStringLiteral("370102198503121137");

// Only sets pom when years or amount is non-null. Passing two null QStrings, as the "no pending
// payment" row does, leaves pom at its default.
PaymentContext context(const QString& type, const QString& years, const QString& amount,
                       const QStringList& grades = {}, bool isPay = false)
{
    PaymentContext c;
    c.isPay = isPay;
    c.type = type;
    if (!years.isNull() || !amount.isNull()) {
        PayOrderModel pom;
        pom.setYears(years);
        pom.setActualMoney(amount);
        c.pom = pom;
    }
    AgentUserModel aum;
    aum.setIdNumber(personId);
    c.aum = aum;
    c.gradeArray = grades;
    return c;
}

// Builds the entity for a bank page that a test opens directly, with display forms such as "500元"
// and "2017年".
BankEntity entity(const QString& grade, const QString& years)
{
    BankEntity e;
    e.setPayType(grade);
    e.setYears(years);
    return e;
}

// A row as the user reads it: the title, the value, and whether the value is red.
struct Row {
    QString title;
    QString value;
    bool red = false;
    // The defaulted equality lets QList<Row> values be compared field by field in a single check.
    bool operator==(const Row&) const = default;
};

// Builds the failure message for a row mismatch. For example, {"年份","2017",false} and
// {"政府补贴","30元",true} become "年份=2017, 政府补贴=30元(red)".
QString describe(const QList<Row>& rows)
{
    QStringList parts;
    for (const Row& row : rows)
        parts << QStringLiteral("%1=%2%3").arg(row.title, row.value, row.red ? QStringLiteral("(red)") : QString());
    return parts.join(QStringLiteral(", "));
}

// Reads section 0 row by row and skips any cell that is not a PovcTableViewCell. A value counts as
// red only when its colour equals Qt::red exactly.
QList<Row> rowsOf(PaymentOperationViewController* screen)
{
    QList<Row> rows;
    for (int i = 0; i < screen->tableView()->numberOfRows(0); ++i) {
        auto* cell = qobject_cast<PovcTableViewCell*>(screen->tableView()->cellForRow({0, i}));
        if (!cell)
            continue;
        // The cell is laid out before its labels are read, so the text and colour checked are the
        // ones present after layout, as in requiredMarkInRed.
        cell->layoutIfNeeded();
        const QColor color = cell->titleLabel()->palette().color(cell->titleLabel()->foregroundRole());
        rows.append({cell->nameLabel()->text(), cell->titleLabel()->text(), color == QColor(Qt::red)});
    }
    return rows;
}

// Produces compact JSON bytes that are used as the raw body of a scripted answer.
QByteArray answer(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// The metatype declarations let QTest columns and QFETCH carry these types.
Q_DECLARE_METATYPE(PaymentContext)
Q_DECLARE_METATYPE(ProgressHud::Style)

class tst_Payment : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gradeScreen_data();
    void gradeScreen();
    void pickingAGrade();
    void onlyTheGradeRowPicks();
    void requiredMarkInRed();
    void backFromGrades_data();
    void backFromGrades();

    void verification_data();
    void verification();
    void doubleTapVerifiesOnce();
    void giveUp_data();
    void giveUp();

    void bankRequest_data();
    void bankRequest();
    void leavingBankPage_data();
    void leavingBankPage();
    void leavingBankPageOnce();

    void screenshots();

private:
    PaymentOperationViewController* openGrades(const PaymentContext& c);
    PaymentConfirmationViewController* openConfirmation(const QString& type = QStringLiteral("0"));
    BankViewController* openBank();
    QString hudText() const;

    // Created again in each init and destroyed in each cleanup, so no screens, requests or login
    // state carry over between tests.
    std::unique_ptr<AppHarness> h;
};

void tst_Payment::init()
{
    // Stays off for the whole test and is turned back on in cleanup. bankRequest still reads the
    // web view's recorded request.
    WebView::setEngineEnabled(false);
    h = std::make_unique<AppHarness>();
    h->app()->setNetIsOk(true);
    h->logIn(DemoPerson::Role::Contributor);
    // Clears the history so that each test sees only the HUD messages it triggered itself.
    ProgressHud::resetHistory();
}

void tst_Payment::cleanup()
{
    // The harness is destroyed before the engine is turned back on, so its web views are gone
    // first.
    h.reset();
    WebView::setEngineEnabled(true);
}

// Returns the text of the newest HUD entry, or a null QString when none has been shown. That null
// form matches the null hud column in gradeScreen.
QString tst_Payment::hudText() const
{
    const auto history = ProgressHud::history();
    return history.isEmpty() ? QString() : history.last().second;
}

// Returns nullptr when the top screen after settling is not a grade screen, and callers check for
// that with QVERIFY.
PaymentOperationViewController* tst_Payment::openGrades(const PaymentContext& c)
{
    h->push(ScreenFactory::paymentOperation(c));
    AppHarness::settle();
    return h->topScreenAs<PaymentOperationViewController>();
}

// Uses the current year, an amount of 500 and a single offered grade "500元", then calls
// confirmPremium directly instead of clicking. The HUD history is cleared afterwards, so anything
// shown on the way does not count against the test.
PaymentConfirmationViewController* tst_Payment::openConfirmation(const QString& type)
{
    const QString year = QString::number(QDate::currentDate().year());
    PaymentOperationViewController* grades = openGrades(context(type, year, QStringLiteral("500"),
                                                                {QStringLiteral("500元")}));
    if (!grades)
        return nullptr;
    grades->confirmPremium();
    AppHarness::settle();
    ProgressHud::resetHistory();
    return h->topScreenAs<PaymentConfirmationViewController>();
}

// Tapping confirm sends a verify request, and the bank page can take up to 5 seconds to appear.
// Recorded requests are cleared afterwards, so later counts on verifyPath start from zero.
BankViewController* tst_Payment::openBank()
{
    PaymentConfirmationViewController* confirmation = openConfirmation();
    if (!confirmation)
        return nullptr;
    h->clickWidget(confirmation->confirmButton());
    if (!QTest::qWaitFor([&] { return h->topScreenAs<BankViewController>() != nullptr; }, 5000))
        return nullptr;
    AppHarness::settle();
    h->service().clearRequests();
    return h->topScreenAs<BankViewController>();
}

// Each row gives a payment context, the rows the screen should show, and the result of tapping
// pay. A null hud means a confirmation is expected.
void tst_Payment::gradeScreen_data()
{
    QTest::addColumn<PaymentContext>("input");
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QString>("buttonTitle");
    QTest::addColumn<int>("tableHeight");
    // What the pay button leads to: the confirmation's subsidy and total, or a HUD text.
    QTest::addColumn<QString>("subsidy");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("hud");

    // With years "2017", the year row reads this text. Without a pending payment it shows only the
    // bracketed suffix.
    const QString year = QStringLiteral("2017年(只能缴纳本年度)");
    const Row yearRow{QStringLiteral("年份"), year, false};
    // Residents (type "0") get four rows, with the grade, subsidy and total in red. A grade of 100
    // yields a subsidy of 30 and a total of 130, and 2000 yields 80 and 2080.
    QTest::newRow("residents grade")
        << context("0", "2017", "100")
        << QList<Row>{yearRow, {chooseGrade, "100元", true}, {"政府补贴", "30元", true}, {"总入账金额", "130元", true}}
        << "保费缴纳:（100元）" << 194 << "30元" << "130元" << QString();
    QTest::newRow("residents top grade")
        << context("0", "2017", "2000")
        << QList<Row>{yearRow, {chooseGrade, "2000元", true}, {"政府补贴", "80元", true}, {"总入账金额", "2080元", true}}
        << "保费缴纳:（2000元）" << 194 << "80元" << "2080元" << QString();
    // An amount outside the grade table leaves subsidy and total empty, and tapping pay raises the
    // chooseGrade error instead of opening the confirmation.
    QTest::newRow("residents amount not a grade")
        << context("0", "2017", "150")
        << QList<Row>{yearRow, {chooseGrade, "150元", true}, {"政府补贴", "", true}, {"总入账金额", "", true}}
        << "保费缴纳:（150元）" << 194 << QString() << QString() << chooseGrade;
    // A zero amount also leaves subsidy and total empty, but tapping pay shows freeText as an Info
    // HUD.
    QTest::newRow("nothing to pay")
        << context("0", "2017", "0")
        << QList<Row>{yearRow, {chooseGrade, "0元", true}, {"政府补贴", "", true}, {"总入账金额", "", true}}
        << "保费缴纳:（0元）" << 194 << QString() << QString() << freeText;
    // Flexible employment has no subsidy: the total is the grade, whatever its place in the list.
    QTest::newRow("flexible grade on offer")
        << context("1", "2017", "500", {"300元", "500元", "1000元"})
        << QList<Row>{yearRow, {chooseGrade, "500元", true}}
        << "保费缴纳:（500元）" << 94 << QString() << "500元" << QString();
    // The offered grade sits at index 13 of a 14-entry list, and the total still equals it.
    QTest::newRow("flexible grade beyond the residents' table")
        << context("1", "2017", "9600", {"1元", "2元", "3元", "4元", "5元", "6元", "7元", "8元", "9元", "10元",
                                         "11元", "12元", "13元", "9600元"})
        << QList<Row>{yearRow, {chooseGrade, "9600元", true}}
        << "保费缴纳:（9600元）" << 94 << QString() << "9600元" << QString();
    // 400 is not in the offered list, so no total is set and tapping pay shows the chooseGrade
    // error.
    QTest::newRow("flexible grade not on offer")
        << context("1", "2017", "400", {"300元", "500元"})
        << QList<Row>{yearRow, {chooseGrade, "400元", true}}
        << "保费缴纳:（400元）" << 94 << QString() << QString() << chooseGrade;
    // Medical (type "2") shows only two rows, and its amount row is titled "缴费金额" and not red. The
    // total equals the amount, and the table is 94 high against 194 for residents.
    QTest::newRow("medical")
        << context("2", "2017", "280")
        << QList<Row>{yearRow, {"缴费金额", "280元", false}}
        << "保费缴纳:（280元）" << 94 << QString() << "280元" << QString();
    QTest::newRow("medical, nothing to pay")
        << context("2", "2017", "0")
        << QList<Row>{yearRow, {"缴费金额", "0元", false}}
        << "保费缴纳:（0元）" << 94 << QString() << QString() << freeText;
    // Both values are null, so pom is never set. The grade row is empty and the button shows empty
    // brackets.
    QTest::newRow("no pending payment")
        << context("0", QString(), QString())
        << QList<Row>{{QStringLiteral("年份"), "(只能缴纳本年度)", false}, {chooseGrade, "", true},
                      {"政府补贴", "", true}, {"总入账金额", "", true}}
        << "保费缴纳:（）" << 194 << QString() << QString() << chooseGrade;
}

void tst_Payment::gradeScreen()
{
    QFETCH(PaymentContext, input);
    QFETCH(QList<Row>, rows);
    QFETCH(QString, buttonTitle);
    QFETCH(int, tableHeight);
    QFETCH(QString, subsidy);
    QFETCH(QString, total);
    QFETCH(QString, hud);

    PaymentOperationViewController* screen = openGrades(input);
    QVERIFY(screen);
    // value() on index -1 returns an empty string when no clip has played, so the comparison fails
    // instead of reading out of range.
    QCOMPARE(h->playedClips().value(h->playedClips().size() - 1), QStringLiteral("pay_operation"));
    const QList<Row> shown = rowsOf(screen);
    // On a mismatch, the rows actually shown are printed in the describe format.
    QVERIFY2(shown == rows, qPrintable(describe(shown)));
    QCOMPARE(screen->button()->text(), buttonTitle);
    QCOMPARE(screen->tableView()->height(), tableHeight);
    QCOMPARE(screen->idNumberLabel()->text(), QStringLiteral("缴费人员身份证号：") + personId);
    // No value may contain the text "(null)".
    for (const Row& row : shown)
        QVERIFY(!row.value.contains(QStringLiteral("(null)")));

    h->clickWidget(screen->button());
    QVERIFY(h->waitForIdle());
    auto* confirmation = h->topScreenAs<PaymentConfirmationViewController>();
    // When a confirmation is expected, it must carry the subsidy and total from the row and the
    // grade screen's payType, the person's ID and the input type.
    if (hud.isNull()) {
        QVERIFY(confirmation);
        QCOMPARE(confirmation->bankentity().subsidiesMoney(), subsidy);
        QCOMPARE(confirmation->bankentity().actualMoney(), total);
        QCOMPARE(confirmation->bankentity().payType(), screen->bankE().payType());
        QCOMPARE(confirmation->aum()->idNumber(), personId);
        QCOMPARE(confirmation->type(), input.type);
    } else {
        QVERIFY(!confirmation);
        QCOMPARE(hudText(), hud);
        // freeText is the only HUD expected as Info; chooseGrade is expected as Error.
        QCOMPARE(ProgressHud::history().last().first,
                 hud == freeText ? ProgressHud::Style::Info : ProgressHud::Style::Error);
    }
}

void tst_Payment::pickingAGrade()
{
    // Starts from 150, which is not a grade, so the picked value alone decides the result.
    PaymentOperationViewController* screen = openGrades(context("0", "2017", "150"));
    QVERIFY(screen);
    // Row 1 is the grade row, and selecting it adds a picker that lists
    // PensionGradeTable::grades().
    screen->tableView()->selectRow({0, 1});
    auto* picker = screen->view()->findChild<MySelectPickerView*>();
    QVERIFY(picker);
    QCOMPARE(picker->selectarray(), PensionGradeTable::grades());
    // Ten steps down followed by button 1 are expected to settle on 1500元, and the screen then
    // shows a subsidy of 80 and a total of 1580.
    for (int notch = 0; notch < 10; ++notch)
        QTest::keyClick(picker->pickerView(), Qt::Key_Down);
    picker->buttonClick(1);
    AppHarness::settle();

    const QList<Row> shown = rowsOf(screen);
    QCOMPARE(shown.value(1).value, QStringLiteral("1500元"));
    QCOMPARE(shown.value(2).value, QStringLiteral("80元"));
    QCOMPARE(shown.value(3).value, QStringLiteral("1580元"));
    QCOMPARE(screen->button()->text(), QStringLiteral("保费缴纳（1500元）"));

    // A text that is not on offer changes nothing.
    screen->ReturnSelectString(QStringLiteral("150元"), 1);
    // The entity keeps the grade 1500元 and the total 1580元 that were picked before.
    QCOMPARE(screen->bankE().payType(), QStringLiteral("1500元"));
    QCOMPARE(screen->bankE().actualMoney(), QStringLiteral("1580元"));
}

void tst_Payment::onlyTheGradeRowPicks()
{
    // Covers a residents context and a medical context. Only the residents grade row (row 1) may
    // open a picker.
    for (const PaymentContext& input : {context("0", "2017", "100"), context("2", "2017", "280")}) {
        PaymentOperationViewController* screen = openGrades(input);
        QVERIFY(screen);
        for (int row = 0; row < screen->tableView()->numberOfRows(0); ++row) {
            screen->tableView()->selectRow({0, row});
            AppHarness::settle();
            auto* picker = screen->view()->findChild<MySelectPickerView*>();
            QCOMPARE(picker != nullptr, input.type == QLatin1String("0") && row == 1);
            // Deleting the picker after each row stops a later findChild from finding an old one.
            // When no picker was found this deletes nullptr, which does nothing.
            delete picker;
        }
    }
}

// A leading "*" in the name is shown as rich text with a red span, and the title stays plain text.
void tst_Payment::requiredMarkInRed()
{
    PovcTableViewCell cell;
    cell.resize(375, 50);
    cell.setNameString(QStringLiteral("*姓名"));
    cell.setTitleString(QStringLiteral("李明"));
    cell.layoutIfNeeded();
    QCOMPARE(cell.nameLabel()->textFormat(), Qt::RichText);
    QVERIFY(cell.nameLabel()->text().contains(QStringLiteral("<span style=\"color:red\">*</span>姓名")));
    QCOMPARE(cell.titleLabel()->text(), QStringLiteral("李明"));
}

void tst_Payment::backFromGrades_data()
{
    // afterLogin becomes the context's isPay flag.
    QTest::addColumn<bool>("afterLogin");
    QTest::addColumn<int>("remaining");
    QTest::newRow("after a login: the root") << true << 1;
    QTest::newRow("otherwise: the screen before") << false << 2;
}

void tst_Payment::backFromGrades()
{
    QFETCH(bool, afterLogin);
    QFETCH(int, remaining);
    // Pushing a plain screen first makes the stack root, basis, grades, so back leaves either 1
    // screen (the root) or 2 (the root and the basis).
    h->push(new QVBasisViewController);
    PaymentOperationViewController* screen = openGrades(context("0", "2017", "100", {}, afterLogin));
    QVERIFY(screen);
    h->click(QStringLiteral("backButton"));
    AppHarness::settle();
    QCOMPARE(h->currentNavigation()->viewControllers().size(), remaining);
}

void tst_Payment::verification_data()
{
    // A body is scripted only when httpStatus is 200; any other status gets a bare HTTP status
    // answer.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<bool>("opensBank");
    QTest::addColumn<QString>("hud");
    QTest::addColumn<ProgressHud::Style>("style");

    // The unpaid person has a different ID from personId, which lets verification show which
    // number reaches the bank page.
    const QJsonObject unpaid{{"idNumber", "110101199001011234"}, {"userName", "李明"}, {"status", "0"}};
    const QJsonObject paid{{"idNumber", personId}, {"status", "1"}};
    // Wraps data in a success envelope with resultCode "0". The top-level status is left out when
    // it is Undefined.
    const auto with = [](QJsonValue status, QJsonValue data) {
        QJsonObject object{{"resultCode", "0"}, {"message", "成功"}, {"data", data}};
        if (!status.isUndefined())
            object.insert("status", status);
        return answer(object);
    };
    const QString paidText = QStringLiteral("已经缴过费了");
    const QString networkText = QStringLiteral("网络错误");
    using Style = ProgressHud::Style;
    // Top-level status 1 means paid whether it is sent as a number or as text, and so does a
    // person whose own status is "1".
    QTest::newRow("status 1") << with(1, unpaid) << 200 << false << paidText << Style::Info;
    QTest::newRow("status \"1\"") << with("1", unpaid) << 200 << false << paidText << Style::Info;
    QTest::newRow("person paid") << with(0, paid) << 200 << false << paidText << Style::Info;
    // Status 0, -1 or missing opens the bank page. Status 2, a non-numeric text or a fraction
    // gives the network error.
    QTest::newRow("status 0") << with(0, unpaid) << 200 << true << QString() << Style::Info;
    QTest::newRow("status -1") << with(-1, unpaid) << 200 << true << QString() << Style::Info;
    QTest::newRow("no status") << with(QJsonValue::Undefined, unpaid) << 200 << true << QString() << Style::Info;
    QTest::newRow("status 2") << with(2, unpaid) << 200 << false << networkText << Style::Error;
    QTest::newRow("status not a number") << with("yes", unpaid) << 200 << false << networkText << Style::Error;
    QTest::newRow("status a fraction") << with(0.5, unpaid) << 200 << false << networkText << Style::Error;
    // With data null or missing, status 2 still opens the bank page, but when data is a list,
    // status 2 gives the network error.
    QTest::newRow("no person, status 2") << with(2, QJsonValue::Null) << 200 << true << QString() << Style::Info;
    QTest::newRow("no person, status 1") << with(1, QJsonValue::Null) << 200 << false << paidText << Style::Info;
    QTest::newRow("data missing, status 2") << with(2, QJsonValue::Undefined) << 200 << true << QString() << Style::Info;
    QTest::newRow("data a list, status 2") << with(2, QJsonArray{unpaid}) << 200 << false << networkText << Style::Error;
    QTest::newRow("data a text, status \"x\"") << with("x", QStringLiteral("0")) << 200 << false << networkText
                                                << Style::Error;
    QTest::newRow("data a number, status 1") << with(1, 0) << 200 << false << paidText << Style::Info;
    QTest::newRow("data a flag, status -1") << with(-1, false) << 200 << true << QString() << Style::Info;
    QTest::newRow("data a list, no status") << with(QJsonValue::Undefined, QJsonArray{}) << 200 << true << QString()
                                            << Style::Info;
    // resultCode "1" neither opens the bank page nor shows a HUD.
    QTest::newRow("refused") << answer({{"resultCode", "1"}, {"message", "x"}, {"data", unpaid}}) << 200 << false
                             << QString() << Style::Info;
    // The empty body goes with HTTP 500, which must show the network error.
    QTest::newRow("transport error") << QByteArray() << 500 << false << networkText << Style::Error;
}

void tst_Payment::verification()
{
    QFETCH(QByteArray, body);
    QFETCH(int, httpStatus);
    QFETCH(bool, opensBank);
    QFETCH(QString, hud);
    QFETCH(ProgressHud::Style, style);

    PaymentConfirmationViewController* confirmation = openConfirmation();
    QVERIFY(confirmation);
    // Non-200 rows carry only a status code, and their body is ignored.
    h->service().setAnswer(verifyPath, httpStatus == 200 ? ScriptedAnswer::raw(body, "application/json")
                                                         : ScriptedAnswer::httpStatus(httpStatus));
    h->clickWidget(confirmation->confirmButton());
    QVERIFY(h->waitForRequest(verifyPath));
    const RecordedRequest sent = h->service().lastRequest(verifyPath);
    QCOMPARE(sent.json.value("toIdNumber").toString(), personId);
    // The insurance type is "0" because openConfirmation defaults to type "0".
    QCOMPARE(sent.json.value("insuranceType").toString(), QStringLiteral("0"));

    if (opensBank) {
        QTRY_VERIFY(h->topScreenAs<BankViewController>());
        BankViewController* bank = h->topScreenAs<BankViewController>();
        // The number paid for is the one verified, not the one in the answer.
        QCOMPARE(bank->daibanModelInfo()->idNumber(), personId);
        QCOMPARE(bank->entity().payType(), QStringLiteral("500元"));
        // Opening the bank page must not show any HUD.
        QVERIFY(ProgressHud::history().isEmpty());
        return;
    }
    if (!hud.isNull()) {
        QVERIFY(h->waitForHud(hud));
        QCOMPARE(ProgressHud::history().last().first, style);
    } else {
        // With no HUD expected, one second is advanced first so that any late HUD would already be
        // in the history.
        h->advance(1000);
        QVERIFY(h->waitForIdle());
        QVERIFY(ProgressHud::history().isEmpty());
    }
    QCOMPARE(h->topScreen(), confirmation);
    // The page takes a second tap once the answer is in.
    h->clickWidget(confirmation->confirmButton());
    // The count of 2 includes the first tap, so the second tap must have sent its own request.
    QVERIFY(h->waitForRequest(verifyPath, 2));
}

void tst_Payment::doubleTapVerifiesOnce()
{
    PaymentConfirmationViewController* confirmation = openConfirmation();
    QVERIFY(confirmation);
    // The answer says "not paid" and comes after a 300 ms delay, so both taps land while the first
    // request is still pending.
    ScriptedAnswer slow = ScriptedAnswer::json(
        QJsonObject{{"resultCode", "0"}, {"status", 0}, {"data", QJsonObject{{"status", "0"}}}});
    h->service().setAnswer(verifyPath, slow.delayed(300));
    h->clickWidget(confirmation->confirmButton());
    h->clickWidget(confirmation->confirmButton());
    QTRY_VERIFY(h->topScreenAs<BankViewController>());
    QVERIFY(h->waitForIdle());
    // Only one verify request is sent, and only one bank page is pushed onto the stack.
    QCOMPARE(h->service().requestCount(verifyPath), 1);
    int bankPages = 0;
    for (ViewController* screen : h->currentNavigation()->viewControllers())
        bankPages += qobject_cast<BankViewController*>(screen) ? 1 : 0;
    QCOMPARE(bankPages, 1);
}

void tst_Payment::giveUp_data()
{
    QTest::addColumn<bool>("confirm");
    // On the short road a bare confirmation is pushed straight onto the root, with no grade screen
    // in between.
    QTest::addColumn<bool>("shortRoad");
    QTest::addColumn<QString>("landsOn");
    QTest::newRow("confirm: the screen that opened the grades") << true << false << "opener";
    QTest::newRow("cancel: stays") << false << false << "confirmation";
    QTest::newRow("confirm on a short road: the root") << true << true << "root";
}

void tst_Payment::giveUp()
{
    QFETCH(bool, confirm);
    QFETCH(bool, shortRoad);
    QFETCH(QString, landsOn);

    // The root is taken before anything is pushed, so the test can check for it later.
    ViewController* root = h->currentNavigation()->viewControllers().value(0);
    ViewController* opener = nullptr;
    PaymentConfirmationViewController* confirmation = nullptr;
    if (shortRoad) {
        confirmation = new PaymentConfirmationViewController;
        h->push(confirmation);
        AppHarness::settle();
    } else {
        // On the long road the stack is root, opener, grades, confirmation. Confirming the give-up
        // must skip past the grade screen to the opener.
        opener = new QVBasisViewController;
        h->push(opener);
        confirmation = openConfirmation();
    }
    QVERIFY(confirmation);
    h->clickWidget(confirmation->giveUpButton());
    AlertView* alert = h->alert();
    QVERIFY(alert);
    QCOMPARE(alert->message(), QStringLiteral("确认放弃缴费？"));
    // Button 1 confirms the give-up and button 0 cancels it.
    alert->tapButton(confirm ? 1 : 0);
    QVERIFY(h->waitForIdle());

    ViewController* top = h->topScreen();
    if (landsOn == QLatin1String("root"))
        QCOMPARE(top, root);
    else if (landsOn == QLatin1String("confirmation"))
        QCOMPARE(top, confirmation);
    else
        QCOMPARE(top, opener);
}

void tst_Payment::bankRequest_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::newRow("logged in") << true;
    QTest::newRow("no session token") << false;
}

void tst_Payment::bankRequest()
{
    QFETCH(bool, loggedIn);
    // A logged-in harness must already hold a token, and the "no session token" row clears it.
    const QString token = h->app()->token();
    QVERIFY(!token.isEmpty());
    if (!loggedIn)
        h->app()->setToken(QString());

    AgentUserModel person;
    person.setIdNumber(personId);
    // Opens the bank page directly with an entity, so no verify request is involved.
    auto* bank = new BankViewController(entity(QStringLiteral("500元"), QStringLiteral("2017年")));
    bank->setType(QStringLiteral("0"));
    bank->setDaibanModelInfo(person);
    const qsizetype clipsBefore = h->playedClips().size();
    h->push(bank);
    AppHarness::settle();
    // The page plays nothing of its own.
    QCOMPARE(h->playedClips().size(), clipsBefore);

    QVERIFY(bank->webView());
    const std::optional<WebRequest> request = bank->webView()->lastRequest();
    QVERIFY(request);
    QCOMPARE(request->url, QUrl(h->service().apiBase() + payPath));
    QCOMPARE(request->method, QByteArray("POST"));
    QCOMPARE(request->timeoutMs, 20000);
    // The request must carry only this header.
    QCOMPARE(request->headers, (QList<QPair<QByteArray, QByteArray>>{{"Content-Type", "application/json"}}));
    const QJsonObject body = QJsonDocument::fromJson(request->body).object();
    // The body holds bare numbers ("500", "2017"), without the "元" and "年" from the entity.
    // actualMoney is expected to be "500" although only payType and years were set.
    QJsonObject expected{{"payType", "500"}, {"years", "2017"}, {"actualMoney", "500"}, {"insuranceType", "0"},
                         {"isDb", "1"}, {"toIdNumber", personId}};
    if (loggedIn)
        expected.insert("token", token);
    QCOMPARE(body, expected);
    // QJsonObject comparison ignores key order, so this check on the raw bytes also requires
    // indented output that starts with token when one is present, and with payType otherwise.
    QVERIFY(request->body.startsWith(loggedIn ? "{\n    \"token\"" : "{\n    \"payType\""));
}

void tst_Payment::leavingBankPage_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("landsOn");

    // Only a "not paid" answer returns to the confirmation. Paid, refused or network-down answers
    // all go to the root.
    QTest::newRow("paid: the root")
        << answer({{"resultCode", "0"}, {"status", 1}, {"data", QJsonObject{{"status", "1"}}}}) << 200 << "root";
    QTest::newRow("not paid: the confirmation")
        << answer({{"resultCode", "0"}, {"status", 0}, {"data", QJsonObject{{"status", "0"}}}}) << 200
        << "confirmation";
    QTest::newRow("refused: the root") << answer({{"resultCode", "1"}, {"data", QJsonValue::Null}}) << 200 << "root";
    QTest::newRow("network down: the root") << QByteArray() << 503 << "root";
}

void tst_Payment::leavingBankPage()
{
    QFETCH(QByteArray, body);
    QFETCH(int, httpStatus);
    QFETCH(QString, landsOn);

    ViewController* root = h->currentNavigation()->viewControllers().value(0);
    BankViewController* bank = openBank();
    QVERIFY(bank);
    // The confirmation is the screen right under the bank page.
    ViewController* confirmation = h->currentNavigation()->viewControllers().value(
        h->currentNavigation()->viewControllers().size() - 2);
    h->service().setAnswer(verifyPath, httpStatus == 200 ? ScriptedAnswer::raw(body, "application/json")
                                                         : ScriptedAnswer::httpStatus(httpStatus));
    h->click(QStringLiteral("backButton"));
    // The page stays until the answer is in.
    QCOMPARE(h->topScreen(), bank);
    QVERIFY(h->waitForRequest(verifyPath));
    // Leaving the bank page verifies the same person again.
    QCOMPARE(h->service().lastRequest(verifyPath).json.value("toIdNumber").toString(), personId);
    QTRY_VERIFY(h->topScreen() != bank);
    QCOMPARE(h->topScreen(), landsOn == QLatin1String("root") ? root : confirmation);
}

void tst_Payment::leavingBankPageOnce()
{
    // Two pops arrive within the 300 ms delay, and only one verify request may result.
    BankViewController* bank = openBank();
    QVERIFY(bank);
    ScriptedAnswer slow = ScriptedAnswer::json(QJsonObject{{"resultCode", "0"}, {"data", QJsonObject{{"status", "0"}}}});
    h->service().setAnswer(verifyPath, slow.delayed(300));
    bank->popView();
    bank->popView();
    QTRY_VERIFY(h->topScreen() != bank);
    QVERIFY(h->waitForIdle());
    QCOMPARE(h->service().requestCount(verifyPath), 1);
    // The answer's status "0" means not paid, so the pops must land on the confirmation.
    QVERIFY(qobject_cast<PaymentConfirmationViewController*>(h->topScreen()));
}

void tst_Payment::screenshots()
{
    PaymentOperationViewController* grades = openGrades(context("0", "2017", "100"));
    QVERIFY(grades);
    // Opens the grade picker on row 1 so that it appears in the first screenshot.
    grades->tableView()->selectRow({0, 1});
    AppHarness::settle();
    QVERIFY(h->screenshot(QStringLiteral("payment_grades_picker")));
    // The picker is removed before moving on, so it cannot cover the confirmation.
    delete grades->view()->findChild<MySelectPickerView*>();

    grades->confirmPremium();
    AppHarness::settle();
    // One second is advanced after confirmPremium before the confirmation is checked and captured.
    h->advance(1000);
    QVERIFY(h->topScreenAs<PaymentConfirmationViewController>());
    QVERIFY(h->screenshot(QStringLiteral("payment_confirmation")));
}

// Creates the application object for the test run and runs every private slot, using init and
// cleanup around each test.
QTEST_MAIN(tst_Payment)
#include "tst_payment.moc"
