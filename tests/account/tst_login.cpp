/*
 * Tests the login road: the number entry checks a number with the service, the number may first be
 * read from a card photo that is uploaded and recognised, and the password screen logs in, stores
 * the session and loads four account records before it returns to the root or goes on to a
 * payment. Each test gets a fresh AppHarness with the network marked up and the image picker's
 * hooks cleared. Answers are scripted per path on the harness's local service. The checks look at
 * the requests it received, the HUD history, alerts, the navigation stack, and what was written to
 * UserDefaults and the KeyValueStore. openLogin and openPassword push the screens, and
 * openPassword clears HUD history and recorded requests, so later counts cover only the test's own
 * steps.
 */
#include "account/AccountFormView.h"
#include "account/LoginViewController.h"
#include "account/PassWordViewController.h"
#include "account/RegisteredViewController.h"
#include "account/SSCardViewController.h"
#include "app/AppConfig.h"
#include "app/AppDelegate.h"
#include "business/payment/PaymentOperationViewController.h"
#include "app/SessionKeys.h"
#include "app/ZNTabBarController.h"
#include "common/KeyboardLift.h"
#include "platform/AlertView.h"
#include "platform/ImagePicker.h"
#include "platform/KeyValueStore.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressHud.h"
#include "platform/SoftKeyboard.h"
#include "platform/TextField.h"
#include "platform/UserDefaults.h"
#include "service/GetApiHelper.h"
#include "service/HttpService.h"
#include "service/NetUserApiHelper.h"
#include "support/AppHarness.h"
#include "support/ServiceClient.h"
#include "voice/AudioPlayer.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <memory>

// Declared as a metatype so a scripted answer can be a test data column.
Q_DECLARE_METATYPE(ScriptedAnswer)

namespace {

// The first two paths are the two buttons' requests. The next two are the card photo's upload and
// its recognition. The last four are the records a successful login loads.
const QString verifyPath = QStringLiteral("/userStatus/verifyIdNumber");
const QString loginPath = QStringLiteral("/user/login");
const QString imagePath = QStringLiteral("/api/images");
const QString recognitionPath = QStringLiteral("/userImage/uploadIdCard");
const QString oldAccountPath = QStringLiteral("/userAccountDetails/getAccountInfo");
const QString employmentPath = QStringLiteral("/userFiexibleInsurance/getFiexibleAccountInfo");
const QString medicalPath = QStringLiteral("/userMedicalInsurance/getMedicalAccountInfo");
const QString cardPath = QStringLiteral("/user/getUserAllAccountInfo");

// The info HUD shown while a number is being checked.
const QString checkingText = QStringLiteral("查询中，请等待...");
// The error HUD for a login the service refuses, including an answer object without a code "0".
const QString wrongPasswordText = QStringLiteral("用户名或密码错误！");
// The error HUD for an answer not in the service's form: HTTP errors, bodies that are not JSON
// objects, token errors, and a code "0" without a usable session.
const QString badNetworkText = QStringLiteral("网络不好，请检查网络！");
const QString expiryText = QStringLiteral("您的账户登录已过期，您需要重新登录！");

// Where the number check leaves the user, kept as an int in the data rows.
enum Outcome { Stays, PasswordScreen, Registration };

// The HUD history in the order shown, filtered to one style.
QList<QString> hudTexts(ProgressHud::Style style)
{
    QList<QString> texts;
    for (const auto& [shown, text] : ProgressHud::history()) {
        if (shown == style)
            texts.append(text);
    }
    return texts;
}

QString screenName(ViewController* screen)
{
    // A null screen gives an empty name, so a comparison with an expected name fails instead of
    // crashing.
    return screen ? screen->objectName() : QString();
}

PickedImage cardPhoto()
{
    // A plain 320 by 200 image; the tests compare sizes to see it travelled intact through the
    // upload and into the form.
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x80, 0xC0));
    return {image, ImageOrientation::Up};
}

// The bytes of a file in the forms a text may take inside it.
bool fileHolds(const QString& path, const QString& text)
{
    QFile file(path);
    // A file that cannot be opened counts as not holding the text, so the "never stored" checks
    // pass when a store has no file.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Each QChar becomes two bytes, high byte first here and low byte first below. For "1"
    // (U+0031) that is 00 31 and 31 00, so a password is found in UTF-8, UTF-16BE or UTF-16LE
    // form.
    QByteArray utf16be;
    for (QChar c : text)
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    QByteArray utf16le;
    for (QChar c : text)
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes.contains(text.toUtf8()) || bytes.contains(utf16be) || bytes.contains(utf16le);
}

// A payment context with every field set; the tests check that each field reaches the password
// screen and then the payment grades screen unchanged.
PaymentContext paymentContext()
{
    PaymentContext context;
    context.isPay = true;
    context.type = QStringLiteral("1");
    PayOrderModel pom;
    pom.setYears(QStringLiteral("2024"));
    pom.setActualMoney(QStringLiteral("3600"));
    context.pom = pom;
    AgentUserModel aum;
    aum.setIdNumber(QStringLiteral("370102195207081229"));
    context.aum = aum;
    context.gradeArray = {QStringLiteral("3600元"), QStringLiteral("4800元")};
    context.userName = QStringLiteral("王秀英");
    return context;
}

} // namespace

class tst_Login : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typingFilter_data();
    void typingFilter();
    void numberChecks_data();
    void numberChecks();
    void prefillAndVoice();
    void verifyAnswers_data();
    void verifyAnswers();
    void unregisteredWithMessage();
    void brokenConnection_data();
    void brokenConnection();
    void secondTapWhileChecking();

    void cardRecognised();
    void cardRoadFailures_data();
    void cardRoadFailures();
    void cardNeedsNetwork();
    void cardWhileBusy_data();
    void cardWhileBusy();
    void leftWhileReadingCard_data();
    void leftWhileReadingCard();
    void recognitionService();
    void recognisedNameAfterRetyping();

    void keyboardLiftRule_data();
    void keyboardLiftRule();
    void keyboardLiftOnScreen();
    void tabKeepsTheOneField();
    void enterSubmits_data();
    void enterSubmits();
    void doubleClickSendsOne_data();
    void doubleClickSendsOne();

    void blankPassword_data();
    void blankPassword();
    void wrongPassword();
    void loginSucceeds();
    void loginContinuesPayment();
    void pensionAccountRefused();
    void cardSummaryRefused();
    void enrolledAndPaidGetsTheCard();
    void loginWithoutSession_data();
    void loginWithoutSession();
    void secondTapWhileLoggingIn();
    void secondTapDuringTheRoad_data();
    void secondTapDuringTheRoad();
    void staleLoadsWriteNothing_data();
    void staleLoadsWriteNothing();
    void expiryAlertActsOnlyForItsSession_data();
    void expiryAlertActsOnlyForItsSession();
    void screenGone_data();
    void screenGone();
    void forgotPassword();

    void screenshots();

private:
    LoginViewController* openLogin(const PaymentContext& context = {});
    PassWordViewController* openPassword(const QString& idNumber, const PaymentContext& context = {});
    bool clickCardImage(LoginViewController* login);

    // Rebuilt in init and dropped in cleanup, so no screens, sessions or stores carry from one
    // test to the next.
    std::unique_ptr<AppHarness> h;
};

void tst_Login::init()
{
    h = std::make_unique<AppHarness>();
    // Every test starts with the network marked up; cardNeedsNetwork turns it off on its own.
    h->app()->setNetIsOk(true);
    ImagePicker::resetTestHooks();
    ProgressHud::resetHistory();
}

void tst_Login::cleanup()
{
    // Clears the picker's test answer so it cannot answer a picker in the next test.
    ImagePicker::resetTestHooks();
    h.reset();
}

LoginViewController* tst_Login::openLogin(const PaymentContext& context)
{
    // The payment context is set before the screen is pushed, so it is in place when the screen
    // appears.
    auto* login = new LoginViewController;
    login->setPaymentContext(context);
    h->push(login);
    // The window is activated so focus and key events reach the fields.
    h->surface()->activateWindow();
    AppHarness::settle();
    // Returns whatever is on top, cast to the login class: null if the push showed something else.
    return h->topScreenAs<LoginViewController>();
}

PassWordViewController* tst_Login::openPassword(const QString& idNumber, const PaymentContext& context)
{
    LoginViewController* login = openLogin(context);
    login->nameField()->setText(idNumber);
    // The number goes through the real check, so the service must call it registered for the
    // password screen to come.
    h->click(QStringLiteral("确 定"));
    // Waits up to five seconds for the password screen and returns null if it never comes.
    if (!QTest::qWaitFor([&] { return h->topScreenAs<PassWordViewController>() != nullptr; }, 5000))
        return nullptr;
    AppHarness::settle();
    // Clears the HUDs and requests of the number check, so callers see only their own.
    ProgressHud::resetHistory();
    h->service().clearRequests();
    return h->topScreenAs<PassWordViewController>();
}

bool tst_Login::clickCardImage(LoginViewController* login)
{
    // Looked up by object name under the login view; false when absent, so the caller's QVERIFY
    // fails.
    QWidget* picture = login->view()->findChild<QWidget*>(QStringLiteral("idCardImage"));
    if (!picture)
        return false;
    AppHarness::clickWidget(picture);
    return true;
}

// ---- the number entry ----------------------------------------------------------------------

void tst_Login::typingFilter_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("after");

    // Typed characters are filtered one at a time: digits and X or x stay, anything else is
    // dropped, as in "12a3bZ4" becoming "1234".
    QTest::newRow("digits and a final X") << "" << "37010219501120117X" << false << "37010219501120117X";
    QTest::newRow("lower-case x") << "12" << "x" << false << "12x";
    QTest::newRow("other letters dropped") << "" << "12a3bZ4" << false << "1234";
    QTest::newRow("blank and hyphen dropped") << "" << "12 34-5" << false << "12345";
    // A paste holding any character outside the allowed set is refused whole; the full-width digit
    // keeps the field at "9".
    QTest::newRow("paste with a full-width digit refused whole") << "9" << QString::fromUtf8("1２3") << true << "9";
    QTest::newRow("paste of digits") << "37" << "0102" << true << "370102";
    QTest::newRow("paste with a blank refused whole") << "37" << "01 02" << true << "37";
    QTest::newRow("paste with a hyphen refused whole") << "" << "3701-02" << true << "";
}

void tst_Login::typingFilter()
{
    QFETCH(QString, before);
    QFETCH(QString, input);
    QFETCH(bool, paste);
    QFETCH(QString, after);

    LoginViewController* login = openLogin();
    QVERIFY(login);
    TextField* field = login->nameField();
    field->setText(before);
    field->setFocus();
    // The cursor goes to the end without selecting, so typed or pasted text is appended to before.
    field->end(false);
    if (paste) {
        // The paste goes through the clipboard and Ctrl+V, as a user's would, not through setText.
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        AppHarness::settle();
    } else {
        AppHarness::type(field, input);
    }
    QCOMPARE(field->text(), after);

    // Deleting is always allowed.
    if (!after.isEmpty()) {
        // Backspace removes the last character, also after a refused paste left only what was
        // there before.
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), after.chopped(1));
    }
}

void tst_Login::numberChecks_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("refusal");  // empty: the number is sent

    QTest::newRow("empty") << "" << "请输入社保号";
    // A number made only of blanks and tabs counts as empty and gets the empty-field text.
    QTest::newRow("blanks and tabs") << " \t  " << "请输入社保号";
    QTest::newRow("final X") << "37010219501120117X" << "";
    QTest::newRow("final x") << "37010219501120117x" << "";
    // The pattern is digits with at most one X or x at the end; a lone x passes, and length is not
    // judged.
    QTest::newRow("lone x") << "x" << "";
    QTest::newRow("short number, length not judged") << "12" << "";
    QTest::newRow("X first") << "X7010219501120117" << "请输入正确的社保号";
    QTest::newRow("x in the middle") << "3701x2" << "请输入正确的社保号";
    QTest::newRow("two X at the end") << "370102XX" << "请输入正确的社保号";
    // Blanks are not trimmed before the pattern check, so a blank after the X makes the number
    // wrong.
    QTest::newRow("blank after the X") << "12X " << "请输入正确的社保号";
}

void tst_Login::numberChecks()
{
    QFETCH(QString, number);
    QFETCH(QString, refusal);

    LoginViewController* login = openLogin();
    QVERIFY(login);
    login->nameField()->setText(number);
    h->click(QStringLiteral("确 定"));

    // An accepted number is sent and the checking HUD shows.
    if (refusal.isEmpty()) {
        QVERIFY(h->waitForRequest(verifyPath));
        // Sent exactly as the field holds it.
        QCOMPARE(h->service().lastRequest(verifyPath).json.value("idNumber").toString(), number);
        QVERIFY(hudTexts(ProgressHud::Style::Info).contains(checkingText));
        return;
    }
    // A refusal shows one error HUD and nothing else.
    QCOMPARE(hudTexts(ProgressHud::Style::Error), QList<QString>{refusal});
    // The focus comes back to the field only a second after the refusal, not at once.
    QVERIFY(!login->nameField()->hasFocus());
    h->advance(1000);
    QVERIFY(login->nameField()->hasFocus());
    QVERIFY(h->waitForIdle());
    // waitForIdle first, so a late request would be counted before the zero check.
    QCOMPARE(h->service().requestCount(verifyPath), 0);
}

void tst_Login::prefillAndVoice()
{
    // A stored identity number fills the field when the screen opens.
    UserDefaults::standard().setValue(SessionKeys::idNumber, QStringLiteral("370102198503121137"));
    LoginViewController* login = openLogin();
    QVERIFY(login);
    QCOMPARE(login->nameField()->text(), QStringLiteral("370102198503121137"));
    // The last clip played must be that of type 1 on the number screen and that of type 2 once the
    // password screen has opened.
    QCOMPARE(h->playedClips().value(h->playedClips().size() - 1), AudioPlayer::clipForType(1));

    PassWordViewController* password = openPassword(QStringLiteral("370102198503121137"));
    QVERIFY(password);
    QCOMPARE(h->playedClips().value(h->playedClips().size() - 1), AudioPlayer::clipForType(2));
}

void tst_Login::verifyAnswers_data()
{
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("error");  // the HUD error text; empty: none

    // Code "0" with a data object leads on: a state of "0" or 0 opens the registration, and any
    // other object, even an empty one, opens the password screen. Data that is null keeps the user
    // on the number screen without an error.
    const QJsonValue null = QJsonValue::Null;
    QTest::newRow("registered") << ScriptedAnswer::result("0", "成功", QJsonObject{{"state", "1"}}) << int(PasswordScreen)
                                << "";
    QTest::newRow("state missing") << ScriptedAnswer::result("0", "成功", QJsonObject{}) << int(PasswordScreen) << "";
    // A missing data field leads to the password screen, while an explicit null keeps the user on
    // the number screen.
    QTest::newRow("data missing") << ScriptedAnswer::json(QJsonObject{{"resultCode", "0"}}) << int(PasswordScreen) << "";
    QTest::newRow("data a text") << ScriptedAnswer::result("0", "", "0") << int(PasswordScreen) << "";
    QTest::newRow("data a list") << ScriptedAnswer::result("0", "", QJsonArray{QJsonObject{{"state", "0"}}})
                                 << int(PasswordScreen) << "";
    // A numeric code 0 and a numeric state 0 count the same as the strings "0"; a message of
    // blanks counts as none.
    QTest::newRow("state 0, blank message") << ScriptedAnswer::result(0, " \t", QJsonObject{{"state", 0}})
                                            << int(Registration) << "";
    QTest::newRow("state 0, no message") << ScriptedAnswer::json(QJsonObject{{"resultCode", "0"}, {"data", QJsonObject{{"state", "0"}}}})
                                         << int(Registration) << "";
    QTest::newRow("data null") << ScriptedAnswer::result("0", "成功", null) << int(Stays) << "";
    QTest::newRow("refused with message") << ScriptedAnswer::result("1", "该社保号不存在") << int(Stays) << "该社保号不存在";
    // A refusal with a blank or null message shows the fallback text instead of the message.
    QTest::newRow("refused, blank message") << ScriptedAnswer::result(1, "  ") << int(Stays) << "请输入合法的身份证!";
    QTest::newRow("refused, message null")
        << ScriptedAnswer::json(QJsonObject{{"resultCode", "1"}, {"message", null}}) << int(Stays) << "请输入合法的身份证!";
    // A code other than "0" or "1" keeps the user on the number screen silently.
    QTest::newRow("other code") << ScriptedAnswer::result("2", "系统繁忙") << int(Stays) << "";
    // An answer object without a code is a refusal, as on every screen.
    QTest::newRow("code null") << ScriptedAnswer::json(QJsonObject{{"resultCode", null}, {"message", "?"}})
                               << int(Stays) << "";
    QTest::newRow("code missing") << ScriptedAnswer::json(QJsonObject{{"message", "?"}}) << int(Stays) << "";
    // No answer in the service's form: the number was never judged.
    QTest::newRow("server error") << ScriptedAnswer::httpStatus(500, "<html>oops</html>") << int(Stays)
                                  << badNetworkText;
    QTest::newRow("answer a list") << ScriptedAnswer::json(QJsonArray{1, 2}) << int(Stays) << badNetworkText;
    QTest::newRow("empty body") << ScriptedAnswer::raw("", "application/json") << int(Stays) << badNetworkText;
    // Answered as if a session had expired, though nobody is logged in.
    QTest::newRow("token is error") << ScriptedAnswer::tokenError() << int(Stays) << badNetworkText;
    QTest::newRow("forbidden") << ScriptedAnswer::httpStatus(403) << int(Stays) << badNetworkText;
}

void tst_Login::verifyAnswers()
{
    QFETCH(ScriptedAnswer, answer);
    QFETCH(int, outcome);
    QFETCH(QString, error);

    // A payment context goes in, so the password rows can check that every field reaches the
    // password screen.
    const PaymentContext context = paymentContext();
    LoginViewController* login = openLogin(context);
    QVERIFY(login);
    login->nameField()->setText(QStringLiteral("370102198503121137"));
    h->service().enqueue(verifyPath, answer);
    h->click(QStringLiteral("确 定"));
    QVERIFY(h->waitForRequest(verifyPath));
    // Waits until the check has ended before judging HUDs and screens.
    QTRY_VERIFY(!login->isChecking());
    AppHarness::settle();

    QCOMPARE(hudTexts(ProgressHud::Style::Error), error.isEmpty() ? QList<QString>{} : QList<QString>{error});
    // No row raises an alert; only a non-blank message with state "0" does, as
    // unregisteredWithMessage shows.
    QVERIFY(!h->alert());
    switch (Outcome(outcome)) {
    case Stays:
        QCOMPARE(h->topScreen(), login);
        break;
    case Registration:
        QCOMPARE(screenName(h->topScreen()), QStringLiteral("手机注册"));
        QCOMPARE(h->topScreenAs<RegisteredViewController>()->cead(), QStringLiteral("370102198503121137"));
        // Type "0" opens the registration form; forgotPassword opens the same class with type "1".
        QCOMPARE(h->topScreenAs<RegisteredViewController>()->type(), QStringLiteral("0"));
        break;
    case PasswordScreen: {
        auto* password = h->topScreenAs<PassWordViewController>();
        QVERIFY(password);
        QCOMPARE(password->idNumber(), QStringLiteral("370102198503121137"));
        QVERIFY(password->isPay());
        QCOMPARE(password->type(), context.type);
        QCOMPARE(password->pom()->years(), context.pom->years());
        QCOMPARE(password->pom()->actualMoney(), context.pom->actualMoney());
        QCOMPARE(password->aum()->idNumber(), context.aum->idNumber());
        QCOMPARE(password->gradeArray(), context.gradeArray);
        QCOMPARE(password->userName(), context.userName);
        break;
    }
    }
}

void tst_Login::unregisteredWithMessage()
{
    LoginViewController* login = openLogin();
    QVERIFY(login);
    login->nameField()->setText(QStringLiteral("110101199001011234"));
    const QString message = QStringLiteral("该社保号尚未注册，是否立即注册？");
    // setAnswer answers each verification the same way, so both taps below raise the same alert.
    h->service().setAnswer(verifyPath, ScriptedAnswer::result("0", message, QJsonObject{{"state", "0"}}));

    h->click(QStringLiteral("确 定"));
    QTRY_VERIFY(h->alert());
    QCOMPARE(h->alert()->title(), QStringLiteral("重要提示"));
    QCOMPARE(h->alert()->message(), message);
    QCOMPARE(h->alert()->buttonTitles(), (QStringList{QStringLiteral("取消"), QStringLiteral("确认")}));
    // Button 0 cancels and leaves the number screen on top; button 1 confirms and opens the
    // registration.
    h->alert()->tapButton(0);
    QVERIFY(h->waitForIdle());
    QVERIFY(!h->alert());
    QCOMPARE(h->topScreen(), login);

    h->click(QStringLiteral("确 定"));
    QTRY_VERIFY(h->alert());
    h->alert()->tapButton(1);
    AppHarness::settle();
    QCOMPARE(screenName(h->topScreen()), QStringLiteral("手机注册"));
}

void tst_Login::brokenConnection_data()
{
    QTest::addColumn<bool>("hangUp");
    QTest::addColumn<QString>("error");

    // A connection that takes the request and closes shows the interruption text; a port with no
    // listener gives the bad-network text.
    QTest::newRow("server hangs up") << true << "网络连接已中断!";
    QTest::newRow("nobody listening") << false << "网络不好，请检查网络！";
}

void tst_Login::brokenConnection()
{
    QFETCH(bool, hangUp);
    QFETCH(QString, error);

    // A server that takes the request and closes the connection without an answer.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    connect(&server, &QTcpServer::newConnection, &server, [&server] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->abort();
            });
        }
    });
    // The port is read before the server may close, so the unused port gets an address with
    // nothing behind it.
    const quint16 port = server.serverPort();
    if (!hangUp)
        server.close();
    // Points the app at the local port for this test only; the service's own base is restored
    // before the checks.
    AppConfig::instance().setApiBase(QStringLiteral("http://127.0.0.1:%1/api").arg(port));

    LoginViewController* login = openLogin();
    QVERIFY(login);
    login->nameField()->setText(QStringLiteral("370102198503121137"));
    h->click(QStringLiteral("确 定"));
    // Up to ten seconds, since a broken connection can take longer to report than a scripted
    // answer.
    QTRY_VERIFY_WITH_TIMEOUT(!login->isChecking(), 10000);
    AppConfig::instance().setApiBase(h->service().apiBase());

    QCOMPARE(hudTexts(ProgressHud::Style::Error), error.isEmpty() ? QList<QString>{} : QList<QString>{error});
    QCOMPARE(h->topScreen(), login);
}

void tst_Login::secondTapWhileChecking()
{
    LoginViewController* login = openLogin();
    QVERIFY(login);
    login->nameField()->setText(QStringLiteral("370102198503121137"));
    // The registered answer comes 300 ms late, so both clicks and the direct gotoLogin call land
    // while the check runs.
    h->service().enqueue(verifyPath, ScriptedAnswer::result("0", "成功", QJsonObject{{"state", "1"}}).delayed(300));

    h->click(QStringLiteral("确 定"));
    h->click(QStringLiteral("确 定"));
    login->gotoLogin();
    QVERIFY(h->waitForRequest(verifyPath));
    QTRY_VERIFY(!login->isChecking());
    QVERIFY(h->waitForIdle());
    // Three attempts sent one request and pushed one password screen.
    QCOMPARE(h->service().requestCount(verifyPath), 1);
    QCOMPARE(h->currentNavigation()->viewControllers().size(), 3);  // root, login, one password screen
    QVERIFY(h->topScreenAs<PassWordViewController>());

    // Once the answer is handled, the button works again.
    h->currentNavigation()->popViewController(false);
    AppHarness::settle();
    h->click(QStringLiteral("确 定"));
    // Waits for the second verification request.
    QVERIFY(h->waitForRequest(verifyPath, 2));
}

// ---- the identity card ---------------------------------------------------------------------

void tst_Login::cardRecognised()
{
    const DemoPerson contributor = h->service().data().person(DemoPerson::Role::Contributor);
    LoginViewController* login = openLogin();
    QVERIFY(login);
    QPushButton* button = login->loginButton();

    // The button's state as each request reaches the service.
    QList<bool> readyOnArrival;
    // Records whether the login button was enabled as the upload and the recognition request
    // arrived; both false means the button is disabled while the card is being read.
    connect(&h->service(), &DevService::requestReceived, button, [&](const QString& path) {
        if (path == imagePath || path == recognitionPath)
            readyOnArrival.append(button->isEnabled());
    });

    ImagePicker::setTestAnswer(cardPhoto());
    QVERIFY(clickCardImage(login));
    QVERIFY(h->waitForRequest(imagePath));
    const RecordedRequest upload = h->service().lastRequest(imagePath);
    const QString fileName = upload.formFields.value("file_name");
    // The upload is named after a local timestamp with a UTC offset, of the form
    // YYYY-MM-DDThh:mm:ss+hhmm.jpg, and the file part carries the same name.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}[+-]\\d{4}\\.jpg$"))
                 .match(fileName)
                 .hasMatch(),
             qPrintable(fileName));
    QCOMPARE(upload.files.value("file").fileName, fileName);
    QImage sent;
    // The sent bytes must decode as JPEG at the photo's size.
    QVERIFY(sent.loadFromData(upload.files.value("file").data, "JPG"));
    QCOMPARE(sent.size(), cardPhoto().image.size());

    // The recognition gets the address the image upload returned.
    QVERIFY(h->waitForRequest(recognitionPath));
    const QString address = h->service().lastRequest(recognitionPath).json.value("idCardUrl").toString();
    // The address the image endpoint gave, under a name of its own.
    QVERIFY2(address.startsWith(QStringLiteral("http://127.0.0.1:%1/images/").arg(h->service().imagePort())),
             qPrintable(address));

    // The recognised number is then checked at once: it fills the field, the name is kept, and the
    // registered contributor reaches the password screen.
    QVERIFY(h->waitForRequest(verifyPath));
    QCOMPARE(h->service().lastRequest(verifyPath).json.value("idNumber").toString(), contributor.idNumber);
    QCOMPARE(login->nameField()->text(), contributor.idNumber);
    QCOMPARE(login->namestr(), contributor.name);
    QCOMPARE(readyOnArrival, (QList<bool>{false, false}));
    QVERIFY(button->isEnabled());
    // The photo stays in the picture.
    auto* form = login->view()->findChild<AccountFormView*>();
    QCOMPARE(form->pictureImage().size(), cardPhoto().image.size());

    QTRY_VERIFY(h->topScreenAs<PassWordViewController>());
    QCOMPARE(h->topScreenAs<PassWordViewController>()->idNumber(), contributor.idNumber);
}

// The name read from the card goes to the registration even after the user typed another number.
void tst_Login::recognisedNameAfterRetyping()
{
    const DemoPerson contributor = h->service().data().person(DemoPerson::Role::Contributor);
    LoginViewController* login = openLogin();
    QVERIFY(login);
    // The number read from the card is refused first, so the user stays and can type another.
    h->service().enqueue(verifyPath, ScriptedAnswer::result("1", "该社保号不存在"));
    ImagePicker::setTestAnswer(cardPhoto());
    QVERIFY(clickCardImage(login));
    QVERIFY(h->waitForHud(QStringLiteral("该社保号不存在")));
    QTRY_VERIFY(!login->isChecking());
    QCOMPARE(login->namestr(), contributor.name);

    login->nameField()->setText(QStringLiteral("110101199001011234"));
    // The next answer has state "0", which opens the registration with the typed number and the
    // name the card gave.
    h->service().enqueue(verifyPath, ScriptedAnswer::result("0", "", QJsonObject{{"state", "0"}}));
    h->click(QStringLiteral("确 定"));
    QTRY_COMPARE(screenName(h->topScreen()), QStringLiteral("手机注册"));
    QCOMPARE(h->topScreenAs<RegisteredViewController>()->cead(), QStringLiteral("110101199001011234"));
    QCOMPARE(h->topScreenAs<RegisteredViewController>()->userName(), contributor.name);
}

void tst_Login::cardRoadFailures_data()
{
    QTest::addColumn<QString>("failingPath");
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("error");

    // A failed upload or recognition leaves the typed "12", shows no error HUD and sends no
    // verification.
    QTest::newRow("upload refused") << imagePath << ScriptedAnswer::httpStatus(500) << "12" << "";
    QTest::newRow("upload answers nothing") << imagePath << ScriptedAnswer::raw("", "text/plain") << "12" << "";
    QTest::newRow("not recognised") << recognitionPath << ScriptedAnswer::result("1", "身份证识别失败") << "12" << "";
    QTest::newRow("recognition fails") << recognitionPath << ScriptedAnswer::httpStatus(502) << "12" << "";
    // Read as a card without a number: the field empties and the usual check refuses it.
    QTest::newRow("data a text") << recognitionPath << ScriptedAnswer::result("0", "", "370102198503121137") << ""
                                 << "请输入社保号";
    // A number with a misplaced X fills the field and is then refused by the usual pattern check.
    QTest::newRow("misplaced x recognised")
        << recognitionPath
        << ScriptedAnswer::result("0", "", QJsonObject{{"name", "某人"}, {"idNumber", "3701X2"}}) << "3701X2"
        << "请输入正确的社保号";
}

void tst_Login::cardRoadFailures()
{
    QFETCH(QString, failingPath);
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, field);
    QFETCH(QString, error);

    LoginViewController* login = openLogin();
    QVERIFY(login);
    login->nameField()->setText(QStringLiteral("12"));
    h->service().setAnswer(failingPath, answer);
    ImagePicker::setTestAnswer(cardPhoto());
    QVERIFY(clickCardImage(login));
    QVERIFY(h->waitForRequest(failingPath));
    // The enabled button marks the end of the card's road, failed or not.
    QTRY_VERIFY(login->loginButton()->isEnabled());
    QVERIFY(h->waitForIdle());

    QCOMPARE(login->nameField()->text(), field);
    QCOMPARE(hudTexts(ProgressHud::Style::Error), error.isEmpty() ? QList<QString>{} : QList<QString>{error});
    QCOMPARE(h->service().requestCount(verifyPath), 0);
    // A failed upload stops before recognition; a failed recognition has by then had its upload.
    if (failingPath == imagePath)
        QCOMPARE(h->service().requestCount(recognitionPath), 0);
    QCOMPARE(h->topScreen(), login);
}

void tst_Login::cardNeedsNetwork()
{
    LoginViewController* login = openLogin();
    QVERIFY(login);
    // With the network marked down, the photo tap gives an error HUD, opens no picker and uploads
    // nothing.
    h->app()->setNetIsOk(false);
    ImagePicker::setTestAnswer(cardPhoto());
    QVERIFY(clickCardImage(login));
    QVERIFY(h->waitForIdle());
    QCOMPARE(hudTexts(ProgressHud::Style::Error),
             QList<QString>{QStringLiteral("当前网络状态不佳，拍摄照片无效，请设置网络状态！")});
    QVERIFY(ImagePicker::visiblePickers().isEmpty());
    QCOMPARE(h->service().requestCount(imagePath), 0);
}

void tst_Login::cardWhileBusy_data()
{
    QTest::addColumn<bool>("whileReading");

    QTest::newRow("a card is being read") << true;
    QTest::newRow("the number is being checked") << false;
}

void tst_Login::cardWhileBusy()
{
    QFETCH(bool, whileReading);

    LoginViewController* login = openLogin();
    QVERIFY(login);
    login->nameField()->setText(QStringLiteral("370102198503121137"));
    ImagePicker::setTestAnswer(cardPhoto());
    if (whileReading) {
        // The upload fails 300 ms late, which keeps the first road running during the second tap.
        h->service().enqueue(imagePath, ScriptedAnswer::httpStatus(500).delayed(300));
        QVERIFY(clickCardImage(login));
        QVERIFY(h->waitForRequest(imagePath));
    } else {
        // Here the first road is a number check refused 300 ms late.
        h->service().enqueue(verifyPath, ScriptedAnswer::result("1", "该社保号不存在").delayed(300));
        h->click(QStringLiteral("确 定"));
        QVERIFY(h->waitForRequest(verifyPath));
    }

    // A second photo while the first road runs starts nothing.
    QVERIFY(clickCardImage(login));
    AppHarness::settle();
    QVERIFY(ImagePicker::visiblePickers().isEmpty());
    QTRY_VERIFY(login->loginButton()->isEnabled() && !login->isChecking());
    QVERIFY(h->waitForIdle());
    // Only the first road's upload is counted, and nothing is recognised, since that upload
    // failed.
    QCOMPARE(h->service().requestCount(imagePath), whileReading ? 1 : 0);
    QCOMPARE(h->service().requestCount(recognitionPath), 0);
    QCOMPARE(h->topScreen(), login);

    // Once the road is over, the card image works again.
    QVERIFY(clickCardImage(login));
    QVERIFY(h->waitForRequest(imagePath, whileReading ? 2 : 1));
}

void tst_Login::leftWhileReadingCard_data()
{
    QTest::addColumn<QString>("slowPath");

    QTest::newRow("during the upload") << imagePath;
    QTest::newRow("during the recognition") << recognitionPath;
}

void tst_Login::leftWhileReadingCard()
{
    QFETCH(QString, slowPath);

    QPointer<LoginViewController> login = openLogin();
    QVERIFY(login);
    // The slow step fails 300 ms late, so the back tap comes while it runs.
    h->service().enqueue(slowPath, ScriptedAnswer::httpStatus(500).delayed(300));
    ImagePicker::setTestAnswer(cardPhoto());
    QVERIFY(clickCardImage(login));
    QVERIFY(h->waitForRequest(slowPath));
    // A spinner in status style shows while the card is being read.
    QCOMPARE(ProgressHud::style(), ProgressHud::Style::Status);

    h->click(QStringLiteral("backButton"));
    // The QPointer turns null once the screen is deleted.
    QTRY_VERIFY(!login);
    AppHarness::settle();
    h->advance(1000);
    // The spinner went with the screen.
    QVERIFY(!ProgressHud::isVisible());
}

void tst_Login::recognitionService()
{
    // The local service reads the person whose number the stored file name holds, and refuses
    // addresses it never handed out.
    const DemoPerson recipient = h->service().data().person(DemoPerson::Role::PensionRecipient);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    cardPhoto().image.save(&buffer, "JPG");
    QObject context;

    QString address;
    bool uploaded = false;
    // The image is stored under the recipient's number, which the service reads back on
    // recognition; the context object receives the callback.
    HttpService::sharedService()->uploadImage(buffer.data(), recipient.idNumber + QStringLiteral(".jpg"), &context,
                                              [&](const QString& stored, const std::optional<NetError>&) {
                                                  address = stored;
                                                  uploaded = true;
                                              });
    QTRY_VERIFY(uploaded);
    QVERIFY(!address.isEmpty());

    // Waits up to five seconds and returns an empty object if no answer came, so the comparisons
    // after it fail.
    auto recognise = [&](const QString& url) {
        QJsonObject result;
        bool answered = false;
        GetApiHelper::uploadIdCardWithIdCardURL(url, &context, [&](const QJsonValue& answer, const std::optional<NetError>&) {
            result = answer.toObject();
            answered = true;
        });
        if (!QTest::qWaitFor([&] { return answered; }, 5000))
            qWarning("no answer from the recognition");
        return result;
    };

    const QJsonObject known = recognise(address);
    QCOMPARE(known.value("resultCode").toString(), QStringLiteral("0"));
    const QJsonObject data = known.value("data").toObject();
    QCOMPARE(data.value("idNumber").toString(), recipient.idNumber);
    QCOMPARE(data.value("name").toString(), recipient.name);
    QCOMPARE(data.value("national").toString(), QStringLiteral("汉"));

    // An address with an extra character was never handed out, so recognition refuses it with code
    // "1".
    const QJsonObject unknown = recognise(address + QStringLiteral("x"));
    QCOMPARE(unknown.value("resultCode").toString(), QStringLiteral("1"));
    QCOMPARE(unknown.value("message").toString(), QStringLiteral("身份证识别失败"));
}

// ---- the keyboard lift ---------------------------------------------------------------------

void tst_Login::keyboardLiftRule_data()
{
    QTest::addColumn<qreal>("fieldY");
    QTest::addColumn<qreal>("keyboard");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<qreal>("y");

    // The screen is 667 points high. Rows fix the boundary: at 517 with a 120-point keyboard
    // nothing moves, at 550 the view lifts by 33, and at 700 the lift equals the 150-point
    // keyboard's full height.
    QTest::newRow("number field") << 550.0 << 120.0 << true << -33.0;
    QTest::newRow("clear of the keyboard") << 400.0 << 120.0 << false << 0.0;
    QTest::newRow("gap equals the keyboard") << 517.0 << 120.0 << false << 0.0;
    QTest::newRow("below the screen") << 700.0 << 150.0 << true << -150.0;
}

void tst_Login::keyboardLiftRule()
{
    QFETCH(qreal, fieldY);
    QFETCH(qreal, keyboard);
    QFETCH(bool, moves);
    QFETCH(qreal, y);

    // liftedY returns no value when the field needs no lift.
    const std::optional<qreal> lifted = KeyboardLift::liftedY(667, fieldY, keyboard);
    QCOMPARE(lifted.has_value(), moves);
    if (moves)
        QCOMPARE(*lifted, y);
}

// Each screen has one field and buttons that never take the focus: Tab leaves what is typed there.
void tst_Login::tabKeepsTheOneField()
{
    LoginViewController* login = openLogin();
    QVERIFY(login);
    h->surface()->activateWindow();
    QTest::mouseClick(login->nameField(), Qt::LeftButton);
    // tabWalk gives the focused field's name after each step; Tab stays on the same field both
    // times.
    QCOMPARE(AppHarness::tabWalk(2), (QStringList{"nameField", "nameField"}));
    QTest::keyClicks(login->nameField(), QStringLiteral("37010219"));
    QCOMPARE(AppHarness::tabWalk(1, true), QStringList{"nameField"});

    // The password screen behaves the same way with its own field.
    PassWordViewController* password = openPassword(QStringLiteral("370102198503121137"));
    QVERIFY(password);
    QTest::mouseClick(password->passwordField(), Qt::LeftButton);
    QCOMPARE(AppHarness::tabWalk(2), (QStringList{"passwordField", "passwordField"}));
}

// Which screen's field a data row uses.
enum class Form { Number, Password };

void tst_Login::enterSubmits_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("number, Return") << int(Form::Number) << int(Qt::Key_Return) << int(Qt::NoModifier);
    // Keypad Enter is Key_Enter with the keypad modifier, not Key_Return.
    QTest::newRow("number, keypad Enter") << int(Form::Number) << int(Qt::Key_Enter)
                                          << int(Qt::KeypadModifier);
    QTest::newRow("password, Return") << int(Form::Password) << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("password, keypad Enter") << int(Form::Password) << int(Qt::Key_Enter)
                                            << int(Qt::KeypadModifier);
}

// Enter in the field does what the form's button does.
void tst_Login::enterSubmits()
{
    QFETCH(int, form);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    const DemoPerson contributor = h->service().data().person(DemoPerson::Role::Contributor);
    TextField* field = nullptr;
    QString path;
    if (Form(form) == Form::Number) {
        LoginViewController* login = openLogin();
        QVERIFY(login);
        field = login->nameField();
        field->setText(contributor.idNumber);
        path = verifyPath;
    } else {
        PassWordViewController* password = openPassword(contributor.idNumber);
        QVERIFY(password);
        field = password->passwordField();
        AppHarness::type(field, contributor.password);
        path = loginPath;
    }
    // The field takes focus first, so the key reaches it.
    field->becomeFirstResponder();
    QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(h->waitForRequest(path));
    QVERIFY(h->waitForIdle());
    // One key press sends exactly one request.
    QCOMPARE(h->service().requestCount(path), 1);
}

void tst_Login::doubleClickSendsOne_data()
{
    QTest::addColumn<int>("form");
    // In both rows the first answer leaves the screen where it is, so a second press could send
    // again.
    QTest::newRow("number refused") << int(Form::Number);
    QTest::newRow("wrong password") << int(Form::Password);
}

// A double click is one click, also when the answer to the first has come before the second
// press: the service hears one request.
void tst_Login::doubleClickSendsOne()
{
    QFETCH(int, form);

    QString path;
    QAbstractButton* button = nullptr;
    if (Form(form) == Form::Number) {
        LoginViewController* login = openLogin();
        QVERIFY(login);
        login->nameField()->setText(QStringLiteral("370102198503121137"));
        // Two refusals are queued, so a second request, if one were sent, would also be answered.
        h->service().enqueue(verifyPath, ScriptedAnswer::result("1", "该身份证号码不合法"));
        h->service().enqueue(verifyPath, ScriptedAnswer::result("1", "该身份证号码不合法"));
        path = verifyPath;
        button = h->button(QStringLiteral("确 定"));
    } else {
        PassWordViewController* password = openPassword(QStringLiteral("370102198503121137"));
        QVERIFY(password);
        AppHarness::type(password->passwordField(), QStringLiteral("654321"));
        path = loginPath;
        button = h->button(QStringLiteral("登 录"));
    }
    QVERIFY(button);
    // The callback runs between the two presses and waits until the first answer has been handled.
    AppHarness::doubleClickWidget(button, [&] { QVERIFY(h->waitForIdle()); });
    QVERIFY(h->waitForIdle());
    QCOMPARE(h->service().requestCount(path), 1);
}

void tst_Login::keyboardLiftOnScreen()
{
    LoginViewController* login = openLogin();
    QVERIFY(login);
    TextField* field = login->nameField();
    QWidget* view = login->view();
    // The field's place in its container counts twice, under the 64 points of the bars.
    const qreal measured = 64 + 2 * field->y();
    QCOMPARE(KeyboardLift::measuredFieldY(view, field), measured);
    // Expected lift with the login screen's own keyboard height; it must be negative, so a lift
    // can be seen.
    const int expected = qRound(*KeyboardLift::liftedY(667, measured, LoginViewController::QVKeyBoardHeight));
    QVERIFY(expected < 0);

    // A 216-point keyboard whose top is at 451, so it reaches the 667-point bottom of the screen.
    SoftKeyboard::shared().simulate(true, QRectF(0, 451, 375, 216));
    field->becomeFirstResponder();
    QTRY_COMPARE(view->y(), expected);
    // A tap on the bare background takes the keyboard away.
    auto* form = view->findChild<AccountFormView*>();
    // A tap just inside the form's bottom-left corner, away from the field and buttons.
    QTest::mouseClick(form, Qt::LeftButton, Qt::NoModifier, QPoint(4, form->height() - 4));
    QVERIFY(!field->hasFocus());
    QTRY_COMPARE(view->y(), 0);

    // Moving on to the password screen brings no keyboard, so nothing lifts there.
    field->becomeFirstResponder();
    login->nameField()->setText(QStringLiteral("370102198503121137"));
    h->click(QStringLiteral("确 定"));
    QTRY_VERIFY(h->topScreenAs<PassWordViewController>());
    PassWordViewController* password = h->topScreenAs<PassWordViewController>();
    AppHarness::settle();
    QVERIFY(!password->passwordField()->hasFocus());
    // The password screen has no keyboard lift object at all.
    QVERIFY(!password->view()->findChild<QObject*>(QStringLiteral("keyboardLift")));
    QCOMPARE(password->view()->y(), 0);
}

// ---- the password --------------------------------------------------------------------------

void tst_Login::blankPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("blank");

    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks only") << "   " << true;
    // Only blank-only passwords are refused; others are sent as typed, blanks included.
    QTest::newRow("outer and inner blanks kept") << " 12 34 " << false;
}

void tst_Login::blankPassword()
{
    QFETCH(QString, password);
    QFETCH(bool, blank);

    PassWordViewController* screen = openPassword(QStringLiteral("370102198503121137"));
    QVERIFY(screen);
    AppHarness::type(screen->passwordField(), password);
    h->click(QStringLiteral("登 录"));
    // A non-blank password goes out with the number from the first screen, and the demo service
    // refuses it.
    if (!blank) {
        QVERIFY(h->waitForRequest(loginPath));
        QCOMPARE(h->service().lastRequest(loginPath).json.value("userPwd").toString(), password);
        QCOMPARE(h->service().lastRequest(loginPath).json.value("idNumber").toString(),
                 QStringLiteral("370102198503121137"));
        QVERIFY(h->waitForHud(wrongPasswordText));
        return;
    }
    // A blank password gets its own text and no request; the focus comes back a second later, as
    // on the number screen.
    QCOMPARE(hudTexts(ProgressHud::Style::Error), QList<QString>{QStringLiteral("请输密码")});
    QVERIFY(!screen->passwordField()->hasFocus());
    h->advance(1000);
    QVERIFY(screen->passwordField()->hasFocus());
    QVERIFY(h->waitForIdle());
    QCOMPARE(h->service().requestCount(loginPath), 0);
}

void tst_Login::wrongPassword()
{
    PassWordViewController* screen = openPassword(QStringLiteral("370102198503121137"));
    QVERIFY(screen);
    AppHarness::type(screen->passwordField(), QStringLiteral("654321"));
    h->click(QStringLiteral("登 录"));
    QVERIFY(h->waitForHud(wrongPasswordText));
    // The status HUD shows while logging in, before the error.
    QCOMPARE(hudTexts(ProgressHud::Style::Status), QList<QString>{QStringLiteral("登录中...")});
    QTRY_VERIFY(!screen->isLoggingIn());
    QVERIFY(h->waitForIdle());

    // A refused login writes nothing: no token, no user, no stored token, no record loads, and the
    // password stays in the field.
    QVERIFY(h->app()->token().isEmpty());
    QVERIFY(!h->app()->userInfo());
    QVERIFY(!UserDefaults::standard().contains(SessionKeys::token));
    QCOMPARE(h->topScreen(), screen);
    QCOMPARE(screen->passwordField()->text(), QStringLiteral("654321"));
    QCOMPARE(h->service().requestCount(oldAccountPath), 0);
}

void tst_Login::loginSucceeds()
{
    const DemoPerson contributor = h->service().data().person(DemoPerson::Role::Contributor);
    PassWordViewController* screen = openPassword(contributor.idNumber);
    QVERIFY(screen);
    QObject observer;
    int notifications = 0;
    // Counts login notifications, so a second announcement would show.
    NotificationCenter::defaultCenter().observe(SessionKeys::loginChanged, &observer, [&] { ++notifications; });

    AppHarness::type(screen->passwordField(), contributor.password);
    h->click(QStringLiteral("登 录"));
    QVERIFY(h->waitForHud(QStringLiteral("登录成功！")));
    // All four records are requested after the login.
    for (const QString& path : {oldAccountPath, employmentPath, medicalPath, cardPath})
        QVERIFY2(h->waitForRequest(path), qPrintable(path));
    AppDelegate* app = h->app();
    // Waits until all four are stored, whatever order their answers come in.
    QTRY_VERIFY(app->accountInfo() && app->employmentAccountInfo() && app->medicalAccountInfo() && app->cardInfo());
    AppHarness::settle();

    // The loads carry the new session's token.
    const QString token = h->service().lastRequest(cardPath).json.value("token").toString();
    QVERIFY(!token.isEmpty());
    QCOMPARE(app->token(), token);
    QCOMPARE(app->userInfo()->idNumber(), contributor.idNumber);
    QCOMPARE(app->userInfo()->userName(), contributor.name);
    QCOMPARE(app->accountInfo()->accountBalance(), QStringLiteral("12580.50"));
    QCOMPARE(app->employmentAccountInfo()->accountBalance(), QStringLiteral("8640.00"));
    QCOMPARE(app->medicalAccountInfo()->accountBalance(), QStringLiteral("3260.80"));
    // Seven years paid, this year's premium still due.
    QCOMPARE(app->cardInfo()->basicPayYear(), QStringLiteral("7"));

    UserDefaults& defaults = UserDefaults::standard();
    QCOMPARE(defaults.stringForKey(SessionKeys::token), token);
    QCOMPARE(defaults.stringForKey(SessionKeys::idNumber), contributor.idNumber);

    // The session is also stored in the key-value store, and so are all four records.
    const auto store = KeyValueStore::open(SessionKeys::storeName);
    QVERIFY(store);
    QCOMPARE(store->objectForKey(SessionKeys::token).toString(), token);
    QCOMPARE(store->objectForKey(SessionKeys::userInfo).toMap().value("idNumber").toString(), contributor.idNumber);
    for (const QString& key : {SessionKeys::accountInfo, SessionKeys::employmentAccountInfo,
                               SessionKeys::medicalAccountInfo, SessionKeys::cardInfo})
        QVERIFY2(store->containsKey(key), qPrintable(key));
    // The password is not in the stored user and not in the raw bytes of either store's file.
    QVERIFY(!store->objectForKey(SessionKeys::userInfo).toMap().contains("userPwd"));
    QVERIFY(!fileHolds(KeyValueStore::filePath(SessionKeys::storeName), contributor.password));
    QVERIFY(!fileHolds(defaults.filePath(), contributor.password));
    QCOMPARE(notifications, 1);

    // One second after the card summary the login road ends at the root.
    QCOMPARE(h->topScreen(), screen);
    h->advance(1000);
    QCOMPARE(h->currentNavigation()->viewControllers().size(), 1);
    QCOMPARE(notifications, 1);

    // The session survives a restart.
    h->restart();
    QCOMPARE(h->app()->token(), token);
    // The restart keeps the token and the card summary.
    QCOMPARE(h->app()->cardInfo()->basicMoney(), QStringLiteral("12580.50"));
}

void tst_Login::loginContinuesPayment()
{
    const DemoPerson contributor = h->service().data().person(DemoPerson::Role::Contributor);
    // With a payment context the road ends on the payment grades screen instead of the root.
    PassWordViewController* screen = openPassword(contributor.idNumber, paymentContext());
    QVERIFY(screen);
    QVERIFY(screen->isPay());
    AppHarness::type(screen->passwordField(), contributor.password);
    h->click(QStringLiteral("登 录"));
    QTRY_VERIFY(h->app()->cardInfo());
    AppHarness::settle();
    // The way on comes one second after the records.
    h->advance(1000);
    const PaymentContext context = paymentContext();
    auto* grades = h->topScreenAs<PaymentOperationViewController>();
    QVERIFY(grades);
    QCOMPARE(grades->ispay(), true);
    QCOMPARE(grades->type(), context.type);
    QCOMPARE(grades->pom()->years(), context.pom->years());
    QCOMPARE(grades->pom()->actualMoney(), context.pom->actualMoney());
    QCOMPARE(grades->aum()->idNumber(), context.aum->idNumber());
    QCOMPARE(grades->gradeArray(), context.gradeArray);
    QCOMPARE(grades->userName(), context.userName);
    // Root, number entry, password screen, payment grades.
    QCOMPARE(h->currentNavigation()->viewControllers().size(), 4);
}

void tst_Login::pensionAccountRefused()
{
    const DemoPerson contributor = h->service().data().person(DemoPerson::Role::Contributor);
    PassWordViewController* screen = openPassword(contributor.idNumber);
    QVERIFY(screen);
    // The residents' account is refused while the card summary answers 400 ms late, so the notice
    // opens while the road still runs.
    h->service().enqueue(oldAccountPath, ScriptedAnswer::result("1", "暂无账户信息"));
    h->service().enqueue(cardPath, ScriptedAnswer::result("0", "成功", DemoData::cardSummary(contributor)).delayed(400));

    AppHarness::type(screen->passwordField(), contributor.password);
    h->click(QStringLiteral("登 录"));
    QTRY_COMPARE(screenName(h->topScreen()), QStringLiteral("参保须知"));
    // The login's own road opened the notice: its text goes on over it.
    AppHarness::settle();
    // The login's success text stays visible over the notice.
    QVERIFY(ProgressHud::isVisible());
    QCOMPARE(ProgressHud::text(), QStringLiteral("登录成功！"));
    QVERIFY(!h->app()->accountInfo());
    QTRY_VERIFY(h->app()->cardInfo());
    AppHarness::settle();
    // The notice is the login road's own: the return to the root takes it off with the road.
    h->advance(1000);
    QCOMPARE(h->currentNavigation()->viewControllers().size(), 1);
    QVERIFY(h->topScreenAs<SSCardViewController>() || h->topScreen()->inherits("MainViewController"));
}

// A person who enrolled and paid logs in as anybody enrolled does: the card summary comes and the
// road ends at the root.
void tst_Login::enrolledAndPaidGetsTheCard()
{
    const DemoPerson newcomer = h->service().data().person(DemoPerson::Role::Newcomer);
    // Enrols and pays straight through the service; pay uses the session logIn returned.
    ServiceClient client(h->service());
    QVERIFY(client.enrol(newcomer));
    QVERIFY(client.pay(client.logIn(newcomer), newcomer.idNumber, QStringLiteral("0"), QStringLiteral("100")));

    // Starts from the card tab, so the road ends at that tab's root.
    h->selectTab(1);
    PassWordViewController* screen = openPassword(newcomer.idNumber);
    QVERIFY(screen);
    AppHarness::type(screen->passwordField(), newcomer.password);
    h->click(QStringLiteral("登 录"));
    QVERIFY(h->waitForRequest(cardPath));
    QTRY_VERIFY(h->app()->cardInfo());
    // One year paid and a paid status reach the card summary.
    QCOMPARE(h->app()->cardInfo()->basicPayYear(), QStringLiteral("1"));
    QCOMPARE(h->app()->cardInfo()->basicPayStatus(), QStringLiteral("已缴费"));
    QVERIFY(h->waitForIdle());
    QCOMPARE(h->topScreen(), screen);
    h->advance(1000);
    QCOMPARE(h->currentNavigation()->viewControllers().size(), 1);
}

void tst_Login::cardSummaryRefused()
{
    const DemoPerson contributor = h->service().data().person(DemoPerson::Role::Contributor);
    // The login road from the card page's right item.
    h->selectTab(1);
    PassWordViewController* screen = openPassword(contributor.idNumber);
    QVERIFY(screen);
    QObject observer;
    int notifications = 0;
    NotificationCenter::defaultCenter().observe(SessionKeys::loginChanged, &observer, [&] { ++notifications; });
    // Only the card summary is refused; the other three loads are answered.
    h->service().enqueue(cardPath, ScriptedAnswer::result("1", "暂无账户信息"));

    AppHarness::type(screen->passwordField(), contributor.password);
    h->click(QStringLiteral("登 录"));
    QVERIFY(h->waitForRequest(cardPath));
    QTRY_VERIFY(h->app()->accountInfo() && h->app()->employmentAccountInfo() && h->app()->medicalAccountInfo());
    QVERIFY(h->waitForIdle());
    // Runs past the one-second way on, so a late move would show.
    h->advance(2000);

    // No announcement, the password screen stays, and no summary, but the token and user stay
    // stored.
    QCOMPARE(notifications, 0);
    QCOMPARE(h->topScreen(), screen);
    QVERIFY(!h->app()->cardInfo());
    QVERIFY(!h->app()->token().isEmpty());
    QVERIFY(h->app()->userInfo());

    // The card page agrees with the session it holds.
    auto* cards = qobject_cast<NavigationController*>(h->shell()->viewControllers().value(1));
    auto* page = qobject_cast<SSCardViewController*>(cards->viewControllers().value(0));
    QVERIFY(page && page->isViewLoaded());
    // The card page shows the logged-in name though no login was announced.
    QCOMPARE(page->rightLabel()->text(), contributor.name);
    // The road has ended: the user is not stuck and may log in again.
    QVERIFY(!screen->isLoggingIn());
    h->click(QStringLiteral("登 录"));
    QVERIFY(h->waitForRequest(loginPath, 2));
    // The second login's card summary uses the default answer and arrives.
    QTRY_VERIFY(h->app()->cardInfo());
}

void tst_Login::loginWithoutSession_data()
{
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QString>("error");

    const QJsonObject user{{"idNumber", "370102198503121137"}, {"userName", "李明"}};
    // A token of one blank counts as no token.
    QJsonObject blankToken = user;
    blankToken.insert("token", " ");
    // Code "0" without both an identity number and a token in a data object shows the bad-network
    // text, as do answers that are not a JSON object, token errors and HTTP errors.
    QTest::newRow("data null") << ScriptedAnswer::result("0", "登录成功", QJsonValue::Null) << badNetworkText;
    QTest::newRow("data a text") << ScriptedAnswer::result("0", "登录成功", "token-only") << badNetworkText;
    QTest::newRow("data a list") << ScriptedAnswer::result("0", "登录成功", QJsonArray{QJsonObject{{"token", "abc"}}})
                                 << badNetworkText;
    QTest::newRow("data empty") << ScriptedAnswer::result("0", "登录成功", QJsonObject{}) << badNetworkText;
    QTest::newRow("user without token") << ScriptedAnswer::result("0", "登录成功", user) << badNetworkText;
    QTest::newRow("blank token") << ScriptedAnswer::result("0", "登录成功", blankToken) << badNetworkText;
    QTest::newRow("token without identity number")
        << ScriptedAnswer::result("0", "登录成功", QJsonObject{{"token", "abc"}, {"userName", "李明"}}) << badNetworkText;
    QTest::newRow("identity number null")
        << ScriptedAnswer::result("0", "登录成功", QJsonObject{{"token", "abc"}, {"idNumber", QJsonValue::Null}})
        << badNetworkText;
    QTest::newRow("server error page") << ScriptedAnswer::httpStatus(500, "<html>error</html>") << badNetworkText;
    QTest::newRow("HTML as the answer") << ScriptedAnswer::raw("<html>", "text/html") << badNetworkText;
    QTest::newRow("cut-off JSON") << ScriptedAnswer::raw(R"({"resultCode":"0","data":{"tok)", "application/json")
                                  << badNetworkText;
    QTest::newRow("empty body") << ScriptedAnswer::raw("", "application/json") << badNetworkText;
    QTest::newRow("token is error") << ScriptedAnswer::tokenError() << badNetworkText;
    QTest::newRow("forbidden") << ScriptedAnswer::httpStatus(403) << badNetworkText;
    // Any other code shows the wrong-password text.
    QTest::newRow("refused") << ScriptedAnswer::result(2, "系统繁忙") << wrongPasswordText;
    // An answer object is a verdict: without a code "0" it refuses, whatever else it holds.
    QTest::newRow("code missing") << ScriptedAnswer::json(QJsonObject{{"data", user}}) << wrongPasswordText;
    QTest::newRow("code null")
        << ScriptedAnswer::json(QJsonObject{{"resultCode", QJsonValue::Null}, {"message", "登录成功"}, {"data", user}})
        << wrongPasswordText;
    QTest::newRow("empty object") << ScriptedAnswer::json(QJsonObject{}) << wrongPasswordText;
}

// Only an accepted answer with a user and a token is a session; anything else writes nothing and
// says why truthfully.
void tst_Login::loginWithoutSession()
{
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, error);

    PassWordViewController* screen = openPassword(QStringLiteral("370102198503121137"));
    QVERIFY(screen);
    h->service().enqueue(loginPath, answer);
    AppHarness::type(screen->passwordField(), QStringLiteral("123456"));
    h->click(QStringLiteral("登 录"));
    QVERIFY(h->waitForHud(error));
    QTRY_VERIFY(!screen->isLoggingIn());
    QVERIFY(h->waitForIdle());

    // Exactly one error HUD and no success HUD.
    QCOMPARE(hudTexts(ProgressHud::Style::Error), QList<QString>{error});
    QVERIFY(hudTexts(ProgressHud::Style::Success).isEmpty());
    QVERIFY(!h->alert());
    QCOMPARE(h->topScreen(), screen);
    QVERIFY(h->app()->token().isEmpty());
    QVERIFY(!h->app()->userInfo());
    QVERIFY(!UserDefaults::standard().contains(SessionKeys::token));
    const auto store = KeyValueStore::open(SessionKeys::storeName);
    // The store need not exist at all, but if it does, it holds no user.
    QVERIFY(!store || !store->containsKey(SessionKeys::userInfo));
    QCOMPARE(h->service().requestCount(oldAccountPath), 0);

    // The screen is ready for another try.
    h->click(QStringLiteral("登 录"));
    QVERIFY(h->waitForRequest(loginPath, 2));
}

void tst_Login::secondTapWhileLoggingIn()
{
    const DemoPerson contributor = h->service().data().person(DemoPerson::Role::Contributor);
    PassWordViewController* screen = openPassword(contributor.idNumber);
    QVERIFY(screen);
    // Opens a real session on the service, so the scripted answer carries a token the record loads
    // accept.
    const QString token = h->service().data().openSession(contributor.idNumber);
    QJsonObject user = contributor.user;
    user.insert("token", token);
    // The login answer comes 300 ms late, so the second click and the direct gotoLogin call land
    // while it is pending.
    h->service().enqueue(loginPath, ScriptedAnswer::result("0", "登录成功", user).delayed(300));

    AppHarness::type(screen->passwordField(), contributor.password);
    h->click(QStringLiteral("登 录"));
    h->click(QStringLiteral("登 录"));
    screen->gotoLogin();
    QTRY_VERIFY(h->app()->cardInfo());
    QVERIFY(h->waitForIdle());
    // One login and one set of loads.
    QCOMPARE(h->service().requestCount(loginPath), 1);
    QCOMPARE(h->service().requestCount(oldAccountPath), 1);
    QCOMPARE(h->service().requestCount(cardPath), 1);
}

// Three points in the login road: before the answer, after it with records still loading, and
// after the records with the way on not yet taken.
enum class RoadWindow { AwaitingAnswer, LoadsPending, WayOnPending };

void tst_Login::secondTapDuringTheRoad_data()
{
    QTest::addColumn<int>("window");
    QTest::newRow("login answer pending") << int(RoadWindow::AwaitingAnswer);
    QTest::newRow("loads pending") << int(RoadWindow::LoadsPending);
    QTest::newRow("way on pending") << int(RoadWindow::WayOnPending);
}

// Once sent, a login runs to its end: a further tap in any window of the road starts nothing.
void tst_Login::secondTapDuringTheRoad()
{
    QFETCH(int, window);

    const DemoPerson contributor = h->service().data().person(DemoPerson::Role::Contributor);
    PassWordViewController* screen = openPassword(contributor.idNumber, paymentContext());
    QVERIFY(screen);
    QObject observer;
    int notifications = 0;
    NotificationCenter::defaultCenter().observe(SessionKeys::loginChanged, &observer, [&] { ++notifications; });
    // Only here the card summary is held back for 300 ms, so the tap lands while the loads run.
    if (RoadWindow(window) == RoadWindow::LoadsPending)
        h->service().enqueue(cardPath, ScriptedAnswer::result("0", "成功", DemoData::cardSummary(contributor)).delayed(300));

    AppHarness::type(screen->passwordField(), contributor.password);
    h->click(QStringLiteral("登 录"));
    switch (RoadWindow(window)) {
    case RoadWindow::AwaitingAnswer:
        break;
    case RoadWindow::LoadsPending:
        QVERIFY(h->waitForHud(QStringLiteral("登录成功！")));
        QVERIFY(!h->app()->cardInfo());
        break;
    case RoadWindow::WayOnPending:
        QTRY_VERIFY(h->app()->cardInfo());
        AppHarness::settle();
        break;
    }
    h->click(QStringLiteral("登 录"));
    // A direct gotoLogin call after the click tries the road's entry both ways.
    screen->gotoLogin();

    QTRY_VERIFY(h->app()->cardInfo());
    QVERIFY(h->waitForIdle());
    // Runs past the way on before counting.
    h->advance(1000);
    QVERIFY(h->waitForIdle());
    QCOMPARE(h->service().requestCount(loginPath), 1);
    for (const QString& path : {oldAccountPath, employmentPath, medicalPath, cardPath})
        QCOMPARE(h->service().requestCount(path), 1);
    QCOMPARE(notifications, 1);
    // Root, number entry, password screen, one payment grade screen.
    QVERIFY(h->topScreenAs<PaymentOperationViewController>());
    QCOMPARE(h->currentNavigation()->viewControllers().size(), 4);
}

void tst_Login::staleLoadsWriteNothing_data()
{
    QTest::addColumn<QString>("pendingPath");

    // Each row holds back one of the four loads.
    QTest::newRow("residents' pension") << oldAccountPath;
    QTest::newRow("flexible employment") << employmentPath;
    QTest::newRow("medical") << medicalPath;
    QTest::newRow("card summary") << cardPath;
}

// A load that answers after the session it was started for has been signed out writes nothing and
// announces nothing.
void tst_Login::staleLoadsWriteNothing()
{
    QFETCH(QString, pendingPath);

    const DemoPerson contributor = h->service().data().person(DemoPerson::Role::Contributor);
    PassWordViewController* screen = openPassword(contributor.idNumber);
    QVERIFY(screen);
    QObject observer;
    int notifications = 0;
    NotificationCenter::defaultCenter().observe(SessionKeys::loginChanged, &observer, [&] { ++notifications; });
    bool signedOut = false;
    // When the row's load reaches the service, the expiry notice is posted once and its alert
    // confirmed, which signs out while that load is still pending.
    connect(&h->service(), &DevService::requestReceived, &observer, [&](const QString& path) {
        if (path != pendingPath || signedOut)
            return;
        signedOut = true;
        // The expiry alert's confirmation, while this load is under way.
        NotificationCenter::defaultCenter().post(HttpService::notification403Error);
        h->alert()->tapButton(0);
    });
    AppHarness::type(screen->passwordField(), contributor.password);
    h->click(QStringLiteral("登 录"));
    QVERIFY(h->waitForRequest(pendingPath));
    // Confirms the sign-out happened during the load.
    QVERIFY(signedOut);
    QVERIFY(h->waitForIdle());
    // Runs past the way on, so a late push would show.
    h->advance(1000);

    AppDelegate* app = h->app();
    QVERIFY(!app->userInfo());
    QVERIFY(app->token().isEmpty());
    // No record of the signed-out session is kept in memory, in the store or in UserDefaults, and
    // nothing is announced.
    QVERIFY(!app->accountInfo() && !app->employmentAccountInfo() && !app->medicalAccountInfo() && !app->cardInfo());
    const auto store = KeyValueStore::open(SessionKeys::storeName);
    QVERIFY(store);
    for (const QString& key : {SessionKeys::token, SessionKeys::userInfo, SessionKeys::accountInfo,
                               SessionKeys::employmentAccountInfo, SessionKeys::medicalAccountInfo,
                               SessionKeys::cardInfo})
        QVERIFY2(!store->containsKey(key), qPrintable(key));
    QVERIFY(!UserDefaults::standard().contains(SessionKeys::token));
    QCOMPARE(notifications, 0);
    // The fresh shell after the sign-out shows its first tab, and nothing was pushed on it.
    QCOMPARE(h->currentNavigation()->viewControllers().size(), 1);
    QVERIFY(!h->alert());
}

void tst_Login::expiryAlertActsOnlyForItsSession_data()
{
    QTest::addColumn<QString>("nextLogin");  // who logs in while the alert is up: nobody, "same" or "other"

    QTest::newRow("session still current") << QString();
    QTest::newRow("the same person again") << QStringLiteral("same");
    QTest::newRow("another person") << QStringLiteral("other");
}

// The expiry alert is raised for A's session. A login whose answer arrives under it starts a new
// session, which the alert's button must not sign out.
void tst_Login::expiryAlertActsOnlyForItsSession()
{
    QFETCH(QString, nextLogin);

    const DemoPerson a = h->service().data().person(DemoPerson::Role::Contributor);
    const DemoPerson b = h->service().data().person(DemoPerson::Role::PensionRecipient);
    PassWordViewController* screen = openPassword(a.idNumber);
    QVERIFY(screen);
    // A is logged in, but without a card summary the password screen stays; A's residents' account
    // load then answers that A's token has expired.
    h->service().enqueue(cardPath, ScriptedAnswer::httpStatus(500));
    // The residents' account answers with a token error after 1.5 seconds, which raises the expiry
    // alert once A's road has ended.
    h->service().enqueue(oldAccountPath, ScriptedAnswer::tokenError().delayed(1500));
    AppHarness::type(screen->passwordField(), a.password);
    h->click(QStringLiteral("登 录"));
    QVERIFY(h->waitForRequest(cardPath));
    // The road ends without the summary, but A's session remains.
    QTRY_VERIFY(!screen->isLoggingIn());
    QVERIFY(h->app()->hasSession());

    // The next login's answer comes after the alert.
    h->service().setDelay(loginPath, 2500);
    QString expectedPerson;
    // "same": A taps log in again on the same screen.
    if (nextLogin == QLatin1String("same")) {
        expectedPerson = a.idNumber;
        h->click(QStringLiteral("登 录"));
    } else if (nextLogin == QLatin1String("other")) {
        expectedPerson = b.idNumber;
        h->currentNavigation()->popViewController(true);
        AppHarness::settle();
        auto* login = h->topScreenAs<LoginViewController>();
        QVERIFY(login);
        login->nameField()->setText(b.idNumber);
        h->click(QStringLiteral("确 定"));
        QTRY_VERIFY(h->topScreenAs<PassWordViewController>());
        AppHarness::settle();
        AppHarness::type(h->topScreenAs<PassWordViewController>()->passwordField(), b.password);
        h->click(QStringLiteral("登 录"));
    }
    // The alert is A's; the new login's answer is still 2.5 seconds away.
    QTRY_VERIFY_WITH_TIMEOUT(h->alert(), 10000);
    QCOMPARE(h->alert()->message(), expiryText);

    if (expectedPerson.isEmpty()) {
        // A second expiry notice while the alert is up shows no second alert.
        NotificationCenter::defaultCenter().post(HttpService::notification403Error);
        QCOMPARE(AlertView::visibleAlerts().size(), 1);
        h->alert()->tapButton(0);
        QVERIFY(!h->app()->hasSession());
        return;
    }
    // Still A's token, since the new login has not answered yet.
    const QString tokenA = h->app()->token();
    QTRY_VERIFY_WITH_TIMEOUT(h->app()->token() != tokenA, 10000);
    // A's alert went with A's session: none is left to tap.
    QTRY_VERIFY(AlertView::visibleAlerts().isEmpty());
    QVERIFY(h->waitForIdle());
    AppHarness::settle();
    QVERIFY(AlertView::visibleAlerts().isEmpty());
    QVERIFY(h->app()->hasSession());
    QCOMPARE(h->app()->userInfo()->idNumber(), expectedPerson);

    // The new session expires in its turn, told by an answer to a request that carried its token.
    const QString tokenB = h->app()->token();
    h->service().enqueue(cardPath, ScriptedAnswer::tokenError());
    // Shared state, so the callback can run after this test's scope; it stays false because an
    // expired answer does not reach the caller.
    const auto calledBack = std::make_shared<bool>(false);
    NetUserApiHelper::UserSSCardInfocompletion(h->app(), [calledBack](const QJsonValue&, const std::optional<NetError>&) {
        *calledBack = true;
    });
    QTRY_VERIFY(h->alert());
    QVERIFY(!*calledBack);
    const RecordedRequest expired = h->service().lastRequest(cardPath);
    // The token may travel in the JSON body or in the query; either way it must be B's.
    QCOMPARE(expired.json.contains("token") ? expired.json.value("token").toString() : expired.queryValue("token"),
             tokenB);
    QCOMPARE(AlertView::visibleAlerts().size(), 1);
    QCOMPARE(h->alert()->message(), expiryText);
    h->alert()->tapButton(0);
    QVERIFY(!h->app()->hasSession());
}

void tst_Login::screenGone_data()
{
    QTest::addColumn<bool>("beforeAnswer");

    QTest::newRow("left before the login answer") << true;
    QTest::newRow("left before the follow-up") << false;
}

void tst_Login::screenGone()
{
    QFETCH(bool, beforeAnswer);

    const DemoPerson contributor = h->service().data().person(DemoPerson::Role::Contributor);
    QPointer<PassWordViewController> screen = openPassword(contributor.idNumber);
    QVERIFY(screen);
    // The number entry sits at index 1, under the root.
    ViewController* login = h->currentNavigation()->viewControllers().value(1);
    // Only the first row delays the login answer by 1.5 seconds, carrying a real session token, so
    // the back tap lands before it.
    if (beforeAnswer) {
        const QString token = h->service().data().openSession(contributor.idNumber);
        QJsonObject user = contributor.user;
        user.insert("token", token);
        h->service().enqueue(loginPath, ScriptedAnswer::result("0", "登录成功", user).delayed(1500));
    }

    AppHarness::type(screen->passwordField(), contributor.password);
    h->click(QStringLiteral("登 录"));
    // The second row goes back once the success text shows, while the records load.
    if (beforeAnswer) {
        QVERIFY(h->waitForRequest(loginPath));
    } else {
        QVERIFY(h->waitForHud(QStringLiteral("登录成功！")));
    }
    h->click(QStringLiteral("backButton"));
    QTRY_VERIFY(!screen);
    // The waiting text went with the screen.
    if (beforeAnswer) {
        h->advance(1000);
        QVERIFY(!ProgressHud::isVisible());
    }

    // The session is written all the same; the way on is dropped with the screen.
    QTRY_VERIFY(h->app()->accountInfo() && h->app()->employmentAccountInfo() && h->app()->medicalAccountInfo()
                && h->app()->cardInfo());
    QVERIFY(h->waitForIdle());
    QVERIFY(!h->app()->token().isEmpty());
    // The session and all four records are stored although the screen is gone.
    QVERIFY(KeyValueStore::open(SessionKeys::storeName)->containsKey(SessionKeys::cardInfo));
    h->advance(1000);
    // A second later the number entry is still on top: the way on was dropped.
    QCOMPARE(h->topScreen(), login);
}

void tst_Login::forgotPassword()
{
    PassWordViewController* screen = openPassword(QStringLiteral("370102198503121137"));
    QVERIFY(screen);
    h->click(QStringLiteral("忘记密码"));
    QCOMPARE(screenName(h->topScreen()), QStringLiteral("找回密码"));
    QCOMPARE(h->topScreenAs<RegisteredViewController>()->cead(), QStringLiteral("370102198503121137"));
    // The same registration class opens with type "1" for a forgotten password and "0" for a new
    // registration.
    QCOMPARE(h->topScreenAs<RegisteredViewController>()->type(), QStringLiteral("1"));
}

// ---- pictures ------------------------------------------------------------------------------

void tst_Login::screenshots()
{
    LoginViewController* login = openLogin();
    QVERIFY(login);
    // Let texts of earlier tests run out.
    h->advance(3000);
    QVERIFY(h->screenshot(QStringLiteral("login_empty")));

    login->nameField()->setText(QStringLiteral("110101199001011234"));
    // A refused number with the validity text as its message gives the error screenshot.
    h->service().enqueue(verifyPath, ScriptedAnswer::result("1", "请输入合法的身份证!"));
    h->click(QStringLiteral("确 定"));
    QVERIFY(h->waitForHud(QStringLiteral("请输入合法的身份证!")));
    QVERIFY(h->screenshot(QStringLiteral("login_error")));
    // The error text runs out before the password screen opens.
    h->advance(3000);

    PassWordViewController* screen = openPassword(QStringLiteral("370102198503121137"));
    QVERIFY(screen);
    // The password screen's first texts run out before the screenshot.
    h->advance(3000);
    QVERIFY(h->screenshot(QStringLiteral("password_empty")));

    AppHarness::type(screen->passwordField(), QStringLiteral("000000"));
    h->click(QStringLiteral("登 录"));
    // Waits for the wrong-password error before the last screenshot.
    QVERIFY(h->waitForHud(wrongPasswordText));
    QVERIFY(h->screenshot(QStringLiteral("password_error")));
}

QTEST_MAIN(tst_Login)
#include "tst_login.moc"
