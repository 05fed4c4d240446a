/*
 * Drives the registration and password-recovery form from end to end against the local service
 * held by AppHarness. Each test opens a RegisteredViewController with type "0" (registration) or
 * "1" (recovery), types into its fields and taps buttons by their text. It then checks the
 * recorded requests, the progress-display history, the stored session and the navigation stack.
 * Countdowns and delayed answers are moved on with the harness's advance instead of by waiting.
 * Answers queued on a path before a tap set what that request gets back, which is how each failure
 * case is provoked. ClientLog and fileContains check afterwards that codes and passwords appear in
 * no log line and no stored file.
 */
#include "account/PassWordViewController.h"
#include "account/RegisteredViewController.h"
#include "app/AppDelegate.h"
#include "app/SessionKeys.h"
#include "platform/KeyValueStore.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ProgressHud.h"
#include "platform/Scheduler.h"
#include "platform/TextField.h"
#include "platform/UserDefaults.h"
#include "support/AppHarness.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTest>
#include <memory>

// Registering the type lets ScriptedAnswer serve as a QTest data column and be read back with
// QFETCH in the data-driven tests.
Q_DECLARE_METATYPE(ScriptedAnswer)

namespace {

// Request paths as the local service records them; tests count and inspect requests per path, so
// each constant must match the client's path exactly.
const QString registrationCodePath = QStringLiteral("/user/registrationCheckCode");
const QString recoveryCodePath = QStringLiteral("/user/forgetpwd");
const QString verifyPath = QStringLiteral("/user/verifyCheckCode");
const QString applyPath = QStringLiteral("/user/applyRegistration");
const QString setPasswordPath = QStringLiteral("/user/setPassWord");
const QString loginPath = QStringLiteral("/user/login");
const QString oldAccountPath = QStringLiteral("/userAccountDetails/getAccountInfo");
const QString employmentPath = QStringLiteral("/userFiexibleInsurance/getFiexibleAccountInfo");
const QString medicalPath = QStringLiteral("/userMedicalInsurance/getMedicalAccountInfo");

// A valid number (its check digit is right) that the demo data does not know.
const QString newNumber = QStringLiteral("110101199003074573");
const QString newPhone = QStringLiteral("13912345678");

// Messages the client shows in the progress display; they are compared verbatim against the
// display history, so any wording change in the client must be mirrored here.
const QString registrationFailedText = QStringLiteral("注册失败！");
const QString recoveryFailedText = QStringLiteral("找回密码失败！");
const QString wrongCodeText = QStringLiteral("验证码错误，请检查！");
const QString networkText = QStringLiteral("网络不好，请检查网络！");

// Keeps only the messages shown with the given style, in the order they were shown, so a test can
// assert that exactly one error (or one success) appeared.
QList<QString> hudTexts(ProgressHud::Style style)
{
    QList<QString> texts;
    // The history holds (style, text) pairs; structured binding splits each pair.
    for (const auto& [shown, text] : ProgressHud::history()) {
        if (shown == style)
            texts.append(text);
    }
    return texts;
}

// An unreadable or missing file counts as not containing the text, so a store that was never
// written passes the absence checks.
bool fileContains(const QString& path, const QString& text)
{
    QFile file(path);
    // The text is compared as UTF-8 bytes, the same encoding the stores are read back in here, so
    // non-ASCII passwords are matched byte for byte.
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8());
}

// The client's own log lines written while it lives (the local service's are not the client's).
class ClientLog {
public:
    // Clears lines left by an earlier test, enables every shebao.* category so debug lines are
    // emitted at all, then installs a handler that keeps only those categories.
    ClientLog()
    {
        s_lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("shebao.*=true"));
        // The handler is a capture-less lambda so that it converts to the plain function pointer
        // qInstallMessageHandler needs; that is why the lines live in a static member and not in
        // the object.
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& line) {
            // A null category is skipped, and lines from any other category (such as the local
            // service's) are not collected.
            if (context.category && QByteArray(context.category).startsWith("shebao."))
                s_lines.append(line);
        });
    }
    // Restores the handler that was active before and resets the filter rules to an empty string,
    // so later tests log as usual.
    ~ClientLog()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    // True if any collected line contains the text as a substring; with no lines collected it is
    // false, which is why callers first check that size() is above zero.
    static bool mentions(const QString& text)
    {
        return std::any_of(s_lines.cbegin(), s_lines.cend(), [&](const QString& line) { return line.contains(text); });
    }
    static int size() { return int(s_lines.size()); }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

} // namespace

// Each private slot is one test; QTest calls init before and cleanup after every slot, so each
// test starts with a fresh harness and an empty progress-display history.
class tst_Registration : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formInBothModes();
    void tabOrder_data();
    void tabOrder();
    void digitsOnly_data();
    void digitsOnly();
    void phoneChecks_data();
    void phoneChecks();
    void countdown();
    void leavingMidCount();
    void codeRequestAnswers_data();
    void codeRequestAnswers();
    void submitChecks_data();
    void submitChecks();

    void registrationSucceeds();
    void registrationWithAccounts();
    void registrationFailures_data();
    void registrationFailures();
    void secondTapWhileBusy();
    void enterSubmits_data();
    void enterSubmits();
    void doubleClickSubmitsOnce_data();
    void doubleClickSubmitsOnce();
    void registrationAfterLeaving();

    void recoverySucceeds();
    void recoveryFailures_data();
    void recoveryFailures();
    void serviceRules();

    void screenshots();

private:
    // Pushes a new form and returns the top screen seen as a form, so a test that gets null knows
    // the push did not land; the defaults open for an unknown number with no preset name.
    RegisteredViewController* openForm(const QString& type, const QString& cead = newNumber,
                                       const QString& userName = {});
    // Fills every field as typed, with a code the service never sent.
    void fillWithoutCode(RegisteredViewController* form);
    // Asks for a code and fills the form with the code the service sent.
    void fillForm(RegisteredViewController* form, const QString& phone, const QString& password,
                  const QString& name = {});

    // Rebuilt in init and destroyed in cleanup, so nothing carries over from one test to the next.
    std::unique_ptr<AppHarness> h;
};

// The display history is static and outlives the harness, so it is cleared here; otherwise
// hudTexts would also see messages from earlier tests.
void tst_Registration::init()
{
    h = std::make_unique<AppHarness>();
    ProgressHud::resetHistory();
}

// Destroying the harness tears down the screens and the local service before the next test builds
// new ones.
void tst_Registration::cleanup()
{
    h.reset();
}

// The number, type and name are set before the push, so the form is built in the right mode from
// its first display.
RegisteredViewController* tst_Registration::openForm(const QString& type, const QString& cead, const QString& userName)
{
    auto* form = new RegisteredViewController;
    form->setCead(cead);
    form->setType(type);
    form->setUserName(userName);
    h->push(form);
    // The window is activated so that focus, Tab and key clicks reach the form's fields.
    h->surface()->activateWindow();
    // Lets pending layout and show events run before the caller reads geometry or focus.
    AppHarness::settle();
    return h->topScreenAs<RegisteredViewController>();
}

void tst_Registration::fillForm(RegisteredViewController* form, const QString& phone, const QString& password,
                                const QString& name)
{
    AppHarness::type(form->phoneField(), phone);
    // The form's own mode decides the path, so the helper serves both modes.
    const QString codePath = form->isRegistration() ? registrationCodePath : recoveryCodePath;
    // The count is taken before the tap, so the wait below targets this request even when earlier
    // code requests were made (as in serviceRules, where the first request is refused).
    const int sent = h->service().requestCount(codePath);
    h->click(QStringLiteral("获取验证码"));
    QVERIFY(h->waitForRequest(codePath, sent + 1));
    QVERIFY(h->waitForHud(QStringLiteral("验证码发送成功，请注意查收！")));
    const QString code = h->service().data().checkCodes().lastCode(phone);
    // The service's codes are six digits; a different length means the wrong phone was looked up.
    QCOMPARE(code.size(), 6);
    AppHarness::type(form->codeField(), code);
    AppHarness::type(form->passwordField(), password);
    AppHarness::type(form->confirmationField(), password);
    // Key clicks cannot type Chinese: the name is put in as a paste would.
    if (form->nameField() && !name.isNull())
        form->nameField()->setText(name);
}

// ---- the form ------------------------------------------------------------------------------

void tst_Registration::formInBothModes()
{
    // Type "0" opens registration with a preset name, which must appear in the name field.
    RegisteredViewController* registration = openForm(QStringLiteral("0"), newNumber, QStringLiteral("陈静"));
    QVERIFY(registration);
    QCOMPARE(registration->objectName(), QStringLiteral("手机注册"));
    QVERIFY(registration->nameField());
    QCOMPARE(registration->nameField()->text(), QStringLiteral("陈静"));
    QVERIFY(h->button(QStringLiteral("注册")));
    // Kept so the recovery form's submit button can be compared with it: both modes place the
    // button identically even though recovery has no name field.
    const QRect submitInRegistration = h->button(QStringLiteral("注册"))->geometry();

    // Type "1" opens recovery, which has no name field at all, so nameField() returns null.
    RegisteredViewController* recovery = openForm(QStringLiteral("1"));
    QVERIFY(recovery);
    QCOMPARE(recovery->objectName(), QStringLiteral("找回密码"));
    QVERIFY(!recovery->nameField());
    QVERIFY(h->button(QStringLiteral("找回密码")));
    QCOMPARE(h->button(QStringLiteral("找回密码"))->geometry(), submitInRegistration);
    // The fields sit where a screen's full height counts from, under the bars.
    QCOMPARE(recovery->phoneField()->mapTo(h->surface()->window(), QPoint(0, 0)).y(), 100);
}

void tst_Registration::tabOrder_data()
{
    QTest::addColumn<QString>("type");
    // Each list starts from the field after the phone field and ends back on the phone field, so a
    // full cycle is checked.
    QTest::addColumn<QStringList>("forwards");  // from the phone field, back round to it

    // Registration cycles code, password, confirmation, name and back to phone; recovery skips the
    // absent name field.
    QTest::newRow("registration") << "0"
                                  << QStringList{"codeField", "passwordField", "confirmationField", "nameField",
                                                 "phoneField"};
    QTest::newRow("recovery") << "1" << QStringList{"codeField", "passwordField", "confirmationField", "phoneField"};
}

void tst_Registration::tabOrder()
{
    QFETCH(QString, type);
    QFETCH(QStringList, forwards);
    RegisteredViewController* form = openForm(type);
    QVERIFY(form);
    // A mouse click puts focus on the phone field as a user would, and the walk starts from there.
    QTest::mouseClick(form->phoneField(), Qt::LeftButton);
    QCOMPARE(AppHarness::tabWalk(int(forwards.size())), forwards);
    // The reverse walk is the forward list reversed without its final phone entry, then phone
    // appended. For registration: [name, confirmation, password, code, phone].
    QStringList backwards(forwards.crbegin() + 1, forwards.crend());
    backwards.append(QStringLiteral("phoneField"));
    // The true flag walks with Shift+Tab, the same number of steps as there are entries.
    QCOMPARE(AppHarness::tabWalk(int(backwards.size()), true), backwards);

    // What is typed after a Tab lands in the field that Tab chose.
    QTest::keyClicks(QApplication::focusWidget(), newPhone);
    AppHarness::tabWalk(1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("123456"));
    AppHarness::tabWalk(1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("secret"));
    QCOMPARE(form->phoneField()->text(), newPhone);
    QCOMPARE(form->codeField()->text(), QStringLiteral("123456"));
    QCOMPARE(form->passwordField()->text(), QStringLiteral("secret"));
}

void tst_Registration::digitsOnly_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    // The phone and code fields drop every non-digit as it is typed: "139a12-3 4" keeps 1391234,
    // and "12x3 5.6" keeps 12356.
    QTest::newRow("phone") << "phone" << "139a12-3 4" << "1391234";
    QTest::newRow("code") << "code" << "12x3 5.6" << "12356";
    // The name field has no filter: letters, spaces, hyphens and digits all stay.
    QTest::newRow("name takes anything") << "name" << "Li Ming-2" << "Li Ming-2";
}

void tst_Registration::digitsOnly()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, kept);

    RegisteredViewController* form = openForm(QStringLiteral("0"));
    QVERIFY(form);
    // Chooses the field named in the data row; any value other than phone or code means the name
    // field, which exists because the form is in registration mode.
    TextField* target = field == "phone" ? form->phoneField() : field == "code" ? form->codeField() : form->nameField();
    AppHarness::type(target, typed);
    QCOMPARE(target->text(), kept);
}

void tst_Registration::phoneChecks_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("error");

    // Empty input gets its own prompt, and 10 or 12 digits get the length message; only the length
    // is checked, not the kind of characters.
    QTest::newRow("empty") << "" << "请输入要注册的手机号码";
    QTest::newRow("ten digits") << "1391234567" << "手机号长度为11位，请仔细检查";
    QTest::newRow("twelve digits") << "139123456789" << "手机号长度为11位，请仔细检查";
    // An empty error marks a row that is expected to pass the check and send the request.
    QTest::newRow("eleven characters of any kind") << "abcdefghijk" << "";
}

void tst_Registration::phoneChecks()
{
    QFETCH(QString, phone);
    QFETCH(QString, error);

    RegisteredViewController* form = openForm(QStringLiteral("0"));
    QVERIFY(form);
    // Set by the program, so the typing filter does not judge it.
    form->phoneField()->setText(phone);
    h->click(QStringLiteral("获取验证码"));
    if (error.isEmpty()) {
        QVERIFY(h->waitForRequest(registrationCodePath));
        // The phone is sent exactly as set, letters and all.
        QCOMPARE(h->service().lastRequest(registrationCodePath).json.value("phoneNumber").toString(), phone);
        // A request that goes out starts the countdown at 59 seconds.
        QCOMPARE(form->count(), 59);
        return;
    }
    // A rejected phone shows exactly one error message, and nothing else in the error style.
    QCOMPARE(hudTexts(ProgressHud::Style::Error), QList<QString>{error});
    // After a rejection the field gets focus back, the countdown stays at 0 and the button stays
    // usable.
    QVERIFY(form->phoneField()->hasFocus());
    QCOMPARE(form->count(), 0);
    QVERIFY(form->validationButton()->isEnabled());
    // Waits for all activity to finish before counting, so a late request would still be seen.
    QVERIFY(h->waitForIdle());
    QCOMPARE(h->service().requestCount(registrationCodePath), 0);
}

void tst_Registration::countdown()
{
    RegisteredViewController* form = openForm(QStringLiteral("0"));
    QVERIFY(form);
    QPushButton* button = form->validationButton();
    AppHarness::type(form->phoneField(), newPhone);
    h->click(QStringLiteral("获取验证码"));
    QVERIFY(h->waitForRequest(registrationCodePath));
    // Once the request goes out, the button is disabled and shows the seconds left, starting at
    // 59.
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("59秒后可重新获取"));

    // One second on the clock takes the label from 59 to 58.
    h->advance(1000);
    QCOMPARE(button->text(), QStringLiteral("58秒后可重新获取"));
    // Counting: a second tap does nothing.
    AppHarness::clickWidget(button);
    form->getVerificationVode();
    // 57 more seconds take the count from 58 to 1, and the button is still disabled.
    h->advance(57000);
    QCOMPARE(button->text(), QStringLiteral("1秒后可重新获取"));
    QVERIFY(!button->isEnabled());
    QCOMPARE(h->service().requestCount(registrationCodePath), 1);

    // The final second ends the count: the button is enabled again, shows its first label, and
    // count() is back to 0.
    h->advance(1000);
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("获取验证码"));
    QCOMPARE(form->count(), 0);

    // A new tap now sends a second request and restarts at 59; five seconds later the count is 54.
    h->click(QStringLiteral("获取验证码"));
    QVERIFY(h->waitForRequest(registrationCodePath, 2));
    QCOMPARE(button->text(), QStringLiteral("59秒后可重新获取"));
    h->advance(5000);
    QCOMPARE(form->count(), 54);
}

void tst_Registration::leavingMidCount()
{
    // A QPointer becomes null when the form is destroyed, which is how the test sees that leaving
    // deleted it.
    QPointer<RegisteredViewController> form = openForm(QStringLiteral("0"));
    QVERIFY(form);
    AppHarness::type(form->phoneField(), newPhone);
    h->click(QStringLiteral("获取验证码"));
    // The answer first, so that its message has come and gone on the clock.
    QVERIFY(h->waitForHud(QStringLiteral("验证码发送成功，请注意查收！")));
    // Ten seconds in, the count is mid-way (49) when the back button is tapped.
    h->advance(10000);
    h->click(QStringLiteral("backButton"));
    QTRY_VERIFY(!form);
    // The count went with the screen.
    QCOMPARE(Scheduler::pendingCount(), 0);
    // A full minute later nothing has been pushed or changed: only the root screen remains.
    h->advance(60000);
    QCOMPARE(h->currentNavigation()->viewControllers().size(), 1);
}

void tst_Registration::codeRequestAnswers_data()
{
    QTest::addColumn<QString>("type");
    // Each row queues an answer for the code request and states whether it counts as sent and
    // which message is shown.
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("text");

    // Only code "0" counts as sent; a non-zero code shows the service's own message when there is
    // one.
    QTest::newRow("sent") << "0" << ScriptedAnswer::result(0, "发送成功") << true << "验证码发送成功，请注意查收！";
    QTest::newRow("service message") << "0" << ScriptedAnswer::result("1", "发送过于频繁") << false << "发送过于频繁";
    // A message of only whitespace, or no message field at all, falls back to the client's generic
    // not-sent text.
    QTest::newRow("blank message") << "0" << ScriptedAnswer::result("1", " \t") << false << "验证码未发送成功！";
    QTest::newRow("no message") << "0" << ScriptedAnswer::json(QJsonObject{{"resultCode", "1"}}) << false
                                << "验证码未发送成功！";
    // Without an answer nobody knows whether the code went out.
    QTest::newRow("server error") << "0" << ScriptedAnswer::httpStatus(500) << false << networkText;
    QTest::newRow("empty answer") << "0" << ScriptedAnswer::raw("", "application/json") << false << networkText;
    // In recovery this particular service message is replaced by the client's text saying the
    // phone differs from the one registered.
    QTest::newRow("recovery: another phone") << "1" << ScriptedAnswer::result("1", "idNumber or phoneNumber is error")
                                             << false << "该手机号与注册时的手机号不一样！";
    QTest::newRow("recovery: sent") << "1" << ScriptedAnswer::result("0", "发送成功") << true
                                    << "验证码发送成功，请注意查收！";
}

void tst_Registration::codeRequestAnswers()
{
    QFETCH(QString, type);
    QFETCH(ScriptedAnswer, answer);
    QFETCH(bool, sent);
    QFETCH(QString, text);

    // A fixed number is passed so the recovery rows can check that the request carries it as
    // idNumber.
    RegisteredViewController* form = openForm(type, QStringLiteral("370102198503121137"));
    QVERIFY(form);
    const QString path = type == "0" ? registrationCodePath : recoveryCodePath;
    h->service().enqueue(path, answer);
    AppHarness::type(form->phoneField(), newPhone);
    h->click(QStringLiteral("获取验证码"));
    QVERIFY(h->waitForHud(text));
    // The message appears once, in the success style when the code was sent and the error style
    // otherwise.
    QCOMPARE(hudTexts(sent ? ProgressHud::Style::Success : ProgressHud::Style::Error), QList<QString>{text});
    const RecordedRequest request = h->service().lastRequest(path);
    QCOMPARE(request.json.value("phoneNumber").toString(), newPhone);
    // Only recovery requests carry the ID number next to the phone.
    if (type == "1")
        QCOMPARE(request.json.value("idNumber").toString(), QStringLiteral("370102198503121137"));
    // The count runs whatever the answer.
    QVERIFY(!form->validationButton()->isEnabled());
    // Three seconds after the tap the count is 59 - 3 = 56, whatever the answer was.
    h->advance(3000);
    QCOMPARE(form->count(), 56);
}

void tst_Registration::submitChecks_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");

    // The checks run in order (code, password, confirmation, match, name), and only the first that
    // fails is shown; each row fills just enough to reach its own check.
    QTest::newRow("no code") << "0" << "" << "" << "" << "" << "请输入验证码";
    QTest::newRow("no password") << "0" << "1234" << "" << "abc" << "" << "请输入密码";
    QTest::newRow("no confirmation") << "0" << "1234" << "abc" << "" << "" << "请再次输入密码";
    // The comparison is case-sensitive: "abc" and "abC" differ.
    QTest::newRow("passwords differ") << "0" << "1234" << "abc" << "abC" << "" << "请确认两次密码输入一致";
    QTest::newRow("no name") << "0" << "1234" << "abc" << "abc" << "" << "请填写您的真实名称";
    // Recovery skips the name check, so a row with no name still reaches the code check.
    QTest::newRow("recovery needs no name") << "1" << "1234" << "abc" << "abc" << "" << "";
}

void tst_Registration::submitChecks()
{
    QFETCH(QString, type);
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, name);
    QFETCH(QString, error);

    RegisteredViewController* form = openForm(type);
    QVERIFY(form);
    AppHarness::type(form->codeField(), code);
    AppHarness::type(form->passwordField(), password);
    AppHarness::type(form->confirmationField(), confirmation);
    // Registration has a name field to fill; recovery has none.
    if (form->nameField())
        AppHarness::type(form->nameField(), name);
    h->click(type == "0" ? QStringLiteral("注册") : QStringLiteral("找回密码"));
    if (error.isEmpty()) {
        QVERIFY(h->waitForRequest(verifyPath));
        // Reaching the code check, recovery sends the action user_forget_pwd.
        QCOMPARE(h->service().lastRequest(verifyPath).json.value("action").toString(), QStringLiteral("user_forget_pwd"));
        return;
    }
    QCOMPARE(hudTexts(ProgressHud::Style::Error), QList<QString>{error});
    // A rejected form is not left busy, so the user can submit again at once.
    QVERIFY(!form->isSubmitting());
    QVERIFY(h->waitForIdle());
    // No code check is sent when a local check fails.
    QCOMPARE(h->service().requestCount(verifyPath), 0);
}

// ---- registration --------------------------------------------------------------------------

void tst_Registration::registrationSucceeds()
{
    // Collection starts before the form opens, so every client line of the whole flow is seen.
    ClientLog log;
    RegisteredViewController* form = openForm(QStringLiteral("0"), newNumber, QStringLiteral("陈静"));
    QVERIFY(form);
    // The observer object scopes the subscription; it dies with this test, so the lambda's
    // captures stay valid.
    QObject observer;
    int notifications = 0;
    NotificationCenter::defaultCenter().observe(SessionKeys::loginChanged, &observer, [&] { ++notifications; });

    const QString password = QStringLiteral("s3cret-Pw");
    // The name read from a card may be corrected before it is sent.
    fillForm(form, newPhone, password, QStringLiteral("陈晶"));
    // Read after fillForm so it is the code that was just sent and typed.
    const QString code = h->service().data().checkCodes().lastCode(newPhone);
    h->click(QStringLiteral("注册"));
    QVERIFY(h->waitForHud(QStringLiteral("注册成功！")));

    const RecordedRequest verify = h->service().lastRequest(verifyPath);
    // The code check carries exactly phone, code and action userRegister, and nothing more.
    QCOMPARE(verify.json, (QJsonObject{{"phoneNumber", newPhone}, {"checkCode", code}, {"action", "userRegister"}}));
    const RecordedRequest apply = h->service().lastRequest(applyPath);
    // The registration body carries the number, phone, password and the corrected name, not the
    // one the form opened with.
    QCOMPARE(apply.json, (QJsonObject{{"idNumber", newNumber}, {"phoneNumber", newPhone}, {"userPwd", password},
                                      {"userName", "陈晶"}}));
    // The password travels only in the body, never in the URL query.
    QVERIFY(!apply.query.hasQueryItem("userPwd"));

    // Written as a login writes it.
    AppDelegate* app = h->app();
    // Success writes the session to the app object, to UserDefaults and to the key-value store,
    // the same places a login fills.
    QVERIFY(!app->token().isEmpty());
    QCOMPARE(app->userInfo()->idNumber(), newNumber);
    QCOMPARE(app->userInfo()->userName(), QStringLiteral("陈晶"));
    QCOMPARE(UserDefaults::standard().stringForKey(SessionKeys::token), app->token());
    QCOMPARE(UserDefaults::standard().stringForKey(SessionKeys::idNumber), newNumber);
    const auto store = KeyValueStore::open(SessionKeys::storeName);
    QCOMPARE(store->objectForKey(SessionKeys::token).toString(), app->token());
    QCOMPARE(store->objectForKey(SessionKeys::userInfo).toMap().value("idNumber").toString(), newNumber);

    // A new person has no accounts yet: the enrolment is offered over the form, the others fail silently.
    for (const QString& path : {medicalPath, employmentPath, oldAccountPath})
        QVERIFY2(h->waitForRequest(path), qPrintable(path));
    QCOMPARE(h->service().lastRequest(medicalPath).json.value("token").toString(), app->token());
    // The enrolment notice is pushed as the medical lookup finds no account.
    QTRY_COMPARE(h->topScreen()->objectName(), QStringLiteral("参保须知"));
    QVERIFY(h->waitForIdle());
    // All three lookups fail for a person with no accounts; none of them leaves account data, and
    // none shows an error.
    QVERIFY(!app->accountInfo() && !app->employmentAccountInfo() && !app->medicalAccountInfo());
    // A single login-changed notice is posted for the registration.
    QCOMPARE(notifications, 1);
    QCOMPARE(hudTexts(ProgressHud::Style::Error), QList<QString>{});
    // Two more seconds leave the enrolment notice on top: nothing pops it on a timer.
    h->advance(2000);
    QCOMPARE(h->topScreen()->objectName(), QStringLiteral("参保须知"));

    // The code and the password reach no log line and no file.
    QVERIFY(ClientLog::size() > 0);
    QVERIFY(!ClientLog::mentions(code));
    QVERIFY(!ClientLog::mentions(password));
    QVERIFY(!fileContains(KeyValueStore::filePath(SessionKeys::storeName), password));
    QVERIFY(!fileContains(UserDefaults::standard().filePath(), password));
    QVERIFY(!fileContains(UserDefaults::standard().filePath(), code));

    // The new account logs in.
    auto* login = new PassWordViewController;
    login->setIdNumber(newNumber);
    h->push(login);
    AppHarness::type(login->passwordField(), password);
    h->click(QStringLiteral("登 录"));
    QVERIFY(h->waitForHud(QStringLiteral("登录成功！")));
}

void tst_Registration::registrationWithAccounts()
{
    RegisteredViewController* form = openForm(QStringLiteral("0"));
    QVERIFY(form);
    QObject observer;
    int notifications = 0;
    NotificationCenter::defaultCenter().observe(SessionKeys::loginChanged, &observer, [&] { ++notifications; });
    // Every account lookup is answered with this object, so each of the three is found.
    const QJsonObject account{{"accountBalance", "10.00"}, {"idNumber", newNumber}};
    for (const QString& path : {medicalPath, employmentPath, oldAccountPath})
        h->service().enqueue(path, ScriptedAnswer::result("0", "成功", account));

    fillForm(form, newPhone, QStringLiteral("123456"), QStringLiteral("陈静"));
    h->click(QStringLiteral("注册"));
    AppDelegate* app = h->app();
    // All three account records reach the app object and are saved in the store.
    QTRY_VERIFY(app->accountInfo() && app->employmentAccountInfo() && app->medicalAccountInfo());
    AppHarness::settle();
    const auto store = KeyValueStore::open(SessionKeys::storeName);
    for (const QString& key : {SessionKeys::accountInfo, SessionKeys::employmentAccountInfo,
                               SessionKeys::medicalAccountInfo})
        QVERIFY2(store->containsKey(key), qPrintable(key));
    // Four login-changed notices are expected, three more than in registrationSucceeds, where
    // every account lookup fails.
    QCOMPARE(notifications, 4);
    // One second after the residents' pension account the road ends at the root.
    QCOMPARE(h->topScreen(), form);
    h->advance(1000);
    QCOMPARE(h->currentNavigation()->viewControllers().size(), 1);
}

void tst_Registration::registrationFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QString>("error");

    // Used as the data of accepted answers that still lack a session token.
    const QJsonObject user{{"idNumber", newNumber}, {"userName", "陈静"}};
    QTest::newRow("wrong code") << verifyPath << ScriptedAnswer::result("1", "验证码错误") << wrongCodeText;
    // Without an answer nothing is known of the code.
    QTest::newRow("code check failed") << verifyPath << ScriptedAnswer::httpStatus(500) << networkText;
    QTest::newRow("code check, empty answer") << verifyPath << ScriptedAnswer::raw("", "application/json") << networkText;
    // A token error on the code check reads as a wrong code.
    QTest::newRow("code check expired") << verifyPath << ScriptedAnswer::tokenError() << wrongCodeText;
    // A refusal of the registration itself shows the generic registration-failed text, not the
    // service's message.
    QTest::newRow("refused") << applyPath << ScriptedAnswer::result("1", "该身份证号已注册") << registrationFailedText;
    // An accepted answer without a session, or none at all, says nothing of the registration.
    QTest::newRow("accepted, data null") << applyPath << ScriptedAnswer::result("0", "注册成功") << networkText;
    QTest::newRow("accepted, data a list") << applyPath << ScriptedAnswer::result("0", "注册成功", QJsonArray{user})
                                           << networkText;
    QTest::newRow("accepted without token") << applyPath << ScriptedAnswer::result("0", "注册成功", user)
                                            << networkText;
    QTest::newRow("server error") << applyPath << ScriptedAnswer::httpStatus(500) << networkText;
    QTest::newRow("empty answer") << applyPath << ScriptedAnswer::raw("", "application/json") << networkText;
    // A token error on the registration request reads as a refusal.
    QTest::newRow("expired") << applyPath << ScriptedAnswer::tokenError() << registrationFailedText;
    // An answer object without a code "0" is a refusal, as the code check reads it.
    QTest::newRow("code missing") << applyPath << ScriptedAnswer::json(QJsonObject{{"data", user}})
                                  << registrationFailedText;
    // A null result code is treated like a missing one: a refusal, even with a success message and
    // full data.
    QTest::newRow("code null")
        << applyPath
        << ScriptedAnswer::json(QJsonObject{{"resultCode", QJsonValue::Null}, {"message", "注册成功"}, {"data", user}})
        << registrationFailedText;
}

// Any failure says so, writes nothing, keeps the form and lets the user try again.
void tst_Registration::registrationFailures()
{
    QFETCH(QString, path);
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, error);

    RegisteredViewController* form = openForm(QStringLiteral("0"));
    QVERIFY(form);
    // The queued answer goes in after fillForm, so it applies to the submit and not to the code
    // request.
    fillForm(form, newPhone, QStringLiteral("123456"), QStringLiteral("陈静"));
    h->service().enqueue(path, answer);
    h->click(QStringLiteral("注册"));
    QVERIFY(h->waitForHud(error));
    // The busy flag may clear a little after the message, so it is polled.
    QTRY_VERIFY(!form->isSubmitting());
    QVERIFY(h->waitForIdle());

    // The only success message is the code-sent one from fillForm.
    QVERIFY(hudTexts(ProgressHud::Style::Success).size() == 1);  // the code was sent
    QCOMPARE(hudTexts(ProgressHud::Style::Error), QList<QString>{error});
    // A failed code check stops before the registration request; a failure on the registration
    // path means exactly one was sent.
    QCOMPARE(h->service().requestCount(applyPath), path == applyPath ? 1 : 0);
    QVERIFY(h->app()->token().isEmpty());
    QVERIFY(!h->app()->userInfo());
    QVERIFY(!UserDefaults::standard().contains(SessionKeys::token));
    const auto store = KeyValueStore::open(SessionKeys::storeName);
    // The store may never have been created; either way it must hold no user info.
    QVERIFY(!store || !store->containsKey(SessionKeys::userInfo));
    // No account lookup runs after a failure.
    QCOMPARE(h->service().requestCount(oldAccountPath), 0);
    QCOMPARE(h->topScreen(), form);
    // The typed name survives, so a retry needs no retyping.
    QCOMPARE(form->nameField()->text(), QStringLiteral("陈静"));

    // The retry sends a second code check, proving the form was released.
    h->click(QStringLiteral("注册"));
    QVERIFY(h->waitForRequest(verifyPath, 2));
}

void tst_Registration::secondTapWhileBusy()
{
    RegisteredViewController* form = openForm(QStringLiteral("0"));
    QVERIFY(form);
    fillForm(form, newPhone, QStringLiteral("123456"), QStringLiteral("陈静"));
    // Both answers are delayed (200 ms, then 300 ms), so the form stays busy through both steps
    // while the extra taps are made.
    h->service().enqueue(verifyPath, ScriptedAnswer::result("0", "验证成功").delayed(200));
    h->service().enqueue(applyPath, ScriptedAnswer::result("1", "系统繁忙").delayed(300));
    h->click(QStringLiteral("注册"));
    // The form is busy right after the first tap.
    QVERIFY(form->isSubmitting());
    // A tap during the code check, a tap during the registration request and a direct call to
    // registered() all send nothing more.
    h->click(QStringLiteral("注册"));
    QVERIFY(h->waitForRequest(applyPath));
    h->click(QStringLiteral("注册"));
    form->registered();
    QVERIFY(h->waitForHud(registrationFailedText));
    // Exactly one request per path went out despite the four attempts.
    QCOMPARE(h->service().requestCount(verifyPath), 1);
    QCOMPARE(h->service().requestCount(applyPath), 1);
}

void tst_Registration::fillWithoutCode(RegisteredViewController* form)
{
    AppHarness::type(form->phoneField(), newPhone);
    // "000000" is typed as the code; the tests using this helper expect it to fail the code check
    // with the wrong-code message.
    AppHarness::type(form->codeField(), QStringLiteral("000000"));
    AppHarness::type(form->passwordField(), QStringLiteral("123456"));
    AppHarness::type(form->confirmationField(), QStringLiteral("123456"));
    // The name is set programmatically because key clicks cannot type it.
    if (form->nameField())
        form->nameField()->setText(QStringLiteral("陈静"));
}

void tst_Registration::enterSubmits_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("field");
    // Stored as ints so the columns need no extra metatype registration; they are turned back into
    // Qt enums when the key is sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("registration, Return in the name") << "0" << "nameField" << int(Qt::Key_Return) << int(Qt::NoModifier);
    // Keypad Enter is sent with KeypadModifier, as a real keypad delivers it; both keys must
    // submit from any field.
    QTest::newRow("registration, keypad Enter in the phone")
        << "0" << "phoneField" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("recovery, Return in the confirmation")
        << "1" << "confirmationField" << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("recovery, keypad Enter in the code")
        << "1" << "codeField" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// Enter in any field of the form does what its submit button does: the code goes to be verified.
void tst_Registration::enterSubmits()
{
    QFETCH(QString, type);
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    RegisteredViewController* form = openForm(type);
    QVERIFY(form);
    fillWithoutCode(form);
    TextField* target = h->textField(field);
    QVERIFY(target);
    // The field is given focus through the platform's own call before the key click.
    target->becomeFirstResponder();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The key leads to exactly one code check, which fails with the wrong-code text.
    QVERIFY(h->waitForRequest(verifyPath));
    QVERIFY(h->waitForHud(wrongCodeText));
    QVERIFY(h->waitForIdle());
    QCOMPARE(h->service().requestCount(verifyPath), 1);
}

void tst_Registration::doubleClickSubmitsOnce_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("submit");
    QTest::newRow("registration") << "0" << "注册";
    QTest::newRow("recovery") << "1" << "找回密码";
}

// The code check fails at once, before the second press of a double click: that press submits
// nothing more.
void tst_Registration::doubleClickSubmitsOnce()
{
    QFETCH(QString, type);
    QFETCH(QString, submit);

    RegisteredViewController* form = openForm(type);
    QVERIFY(form);
    fillWithoutCode(form);
    // The callback runs between the two presses and waits for the error, so the second press comes
    // after the first submit has finished.
    AppHarness::doubleClickWidget(h->button(submit), [&] { QVERIFY(h->waitForHud(wrongCodeText)); });
    QVERIFY(h->waitForIdle());
    // Even so, only one code check is sent.
    QCOMPARE(h->service().requestCount(verifyPath), 1);
}

void tst_Registration::registrationAfterLeaving()
{
    // Held in a QPointer so the test sees the form destroyed after leaving.
    QPointer<RegisteredViewController> form = openForm(QStringLiteral("0"));
    QVERIFY(form);
    fillForm(form, newPhone, QStringLiteral("123456"), QStringLiteral("陈静"));
    // A delay of 500 ms keeps the answer pending while the back button is tapped.
    h->service().enqueue(applyPath, ScriptedAnswer::result("0", "注册成功",
                                                           QJsonObject{{"idNumber", newNumber}, {"token", "tk-1"}})
                                        .delayed(500));
    h->click(QStringLiteral("注册"));
    QVERIFY(h->waitForRequest(applyPath));
    h->click(QStringLiteral("backButton"));
    QTRY_VERIFY(!form);
    // The session is written all the same; nothing is pushed for a form that has gone.
    QTRY_COMPARE(h->app()->token(), QStringLiteral("tk-1"));
    QVERIFY(h->waitForRequest(oldAccountPath));
    QVERIFY(h->waitForIdle());
    // After the one-second wait that would end a registration, the stack still holds only the
    // root: nothing is pushed for the form that has gone.
    h->advance(1000);
    QVERIFY(h->waitForIdle());
    QCOMPARE(h->currentNavigation()->viewControllers().size(), 1);
}

// ---- recovery ------------------------------------------------------------------------------

void tst_Registration::recoverySucceeds()
{
    ClientLog log;
    // A demo person with a known phone, ID number and password, used so the recovery can be
    // checked against the service's data.
    const DemoPerson recipient = h->service().data().person(DemoPerson::Role::PensionRecipient);
    auto* password = new PassWordViewController;
    password->setIdNumber(recipient.idNumber);
    h->push(password);
    // The forgot-password link on the login screen opens the form in recovery mode with the
    // login's ID number already set.
    h->click(QStringLiteral("忘记密码"));
    RegisteredViewController* form = h->topScreenAs<RegisteredViewController>();
    QVERIFY(form);
    QCOMPARE(form->cead(), recipient.idNumber);
    QVERIFY(!form->isRegistration());

    const QString newPassword = QStringLiteral("n3w-Pass");
    fillForm(form, recipient.phoneNumber, newPassword);
    // The code request carries the account's ID number.
    QCOMPARE(h->service().lastRequest(recoveryCodePath).json.value("idNumber").toString(), recipient.idNumber);
    const QString code = h->service().data().checkCodes().lastCode(recipient.idNumber);
    h->click(QStringLiteral("找回密码"));
    // The code check uses action user_forget_pwd, and the password request carries only the number
    // and the new password.
    QVERIFY(h->waitForHud(QStringLiteral("成功找回密码！")));
    QCOMPARE(h->service().lastRequest(verifyPath).json.value("action").toString(), QStringLiteral("user_forget_pwd"));
    QCOMPARE(h->service().lastRequest(setPasswordPath).json,
             (QJsonObject{{"idNumber", recipient.idNumber}, {"userPwd", newPassword}}));
    // Success pops back to the login screen the recovery started from.
    QTRY_COMPARE(h->topScreen(), password);

    // Nothing is written here; the new password logs in, the old one no longer does.
    QVERIFY(h->app()->token().isEmpty());
    QVERIFY(!UserDefaults::standard().contains(SessionKeys::token));
    QVERIFY(!ClientLog::mentions(code));
    QVERIFY(!ClientLog::mentions(newPassword));
    // The service now holds the new password; the old one is refused and the new one logs in.
    QCOMPARE(h->service().data().findPerson(recipient.idNumber)->password, newPassword);
    AppHarness::type(password->passwordField(), recipient.password);
    h->click(QStringLiteral("登 录"));
    QVERIFY(h->waitForHud(QStringLiteral("用户名或密码错误！")));
    // The field is cleared first, because typing would append to the rejected password.
    password->passwordField()->clear();
    AppHarness::type(password->passwordField(), newPassword);
    h->click(QStringLiteral("登 录"));
    QVERIFY(h->waitForHud(QStringLiteral("登录成功！")));
}

void tst_Registration::recoveryFailures_data()
{
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QString>("error");

    // A password answer counts as success only with code "0" and the message the client expects;
    // code "0" with another message or none, or a non-zero code with any message, shows the
    // recovery-failed text.
    QTest::newRow("accepted with another message") << ScriptedAnswer::result("0", "成功") << recoveryFailedText;
    QTest::newRow("accepted without message") << ScriptedAnswer::json(QJsonObject{{"resultCode", "0"}})
                                              << recoveryFailedText;
    QTest::newRow("refused") << ScriptedAnswer::result("1", "success") << recoveryFailedText;
    // Without an answer the password may have been set.
    QTest::newRow("server error") << ScriptedAnswer::httpStatus(500) << networkText;
    QTest::newRow("expired") << ScriptedAnswer::tokenError() << recoveryFailedText;
}

void tst_Registration::recoveryFailures()
{
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, error);

    const DemoPerson recipient = h->service().data().person(DemoPerson::Role::PensionRecipient);
    // The form opens directly in recovery for the demo person, bypassing the login screen.
    RegisteredViewController* form = openForm(QStringLiteral("1"), recipient.idNumber);
    QVERIFY(form);
    fillForm(form, recipient.phoneNumber, QStringLiteral("654321"));
    // The answer is queued after fillForm, so the code request and the code check get the
    // service's own answers.
    h->service().enqueue(setPasswordPath, answer);
    h->click(QStringLiteral("找回密码"));
    QVERIFY(h->waitForHud(error));
    QTRY_VERIFY(!form->isSubmitting());
    // On any failure the form stays on top, released, and no session is written.
    QCOMPARE(h->topScreen(), form);
    QCOMPARE(hudTexts(ProgressHud::Style::Error), QList<QString>{error});
    QVERIFY(!UserDefaults::standard().contains(SessionKeys::token));
}

// What the local service allows: codes are checked against the last one sent, used once, and tied
// to the account's own phone for a recovery.
void tst_Registration::serviceRules()
{
    DevService& service = h->service();
    DemoData& data = service.data();
    const DemoPerson contributor = data.person(DemoPerson::Role::Contributor);
    // A recovery form for a second demo person whose phone is known to the service.
    RegisteredViewController* form = openForm(QStringLiteral("1"), contributor.idNumber);
    QVERIFY(form);

    // Another phone than the account's gets no code.
    AppHarness::type(form->phoneField(), newPhone);
    h->click(QStringLiteral("获取验证码"));
    QVERIFY(h->waitForHud(QStringLiteral("该手机号与注册时的手机号不一样！")));
    // A refused phone leaves no code recorded for it.
    QVERIFY(data.checkCodes().lastCode(newPhone).isNull());

    // Without a checked code no password is set.
    h->advance(60000);
    form->phoneField()->setText(contributor.phoneNumber);
    h->click(QStringLiteral("获取验证码"));
    // This is the second code request on this path, counting the refused one.
    QVERIFY(h->waitForRequest(recoveryCodePath, 2));
    const QString code = data.checkCodes().lastCode(contributor.phoneNumber);
    QVERIFY(!code.isEmpty());
    // Any code other than the one sent is typed; which one is chosen depends on the real code, so
    // the two never match.
    AppHarness::type(form->codeField(), code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000"));
    AppHarness::type(form->passwordField(), QStringLiteral("x1"));
    AppHarness::type(form->confirmationField(), QStringLiteral("x1"));
    h->click(QStringLiteral("找回密码"));
    QVERIFY(h->waitForHud(wrongCodeText));
    QVERIFY(h->waitForIdle());
    // A wrong code stops the flow before the password request.
    QCOMPARE(service.requestCount(setPasswordPath), 0);

    // The right code sets it once.
    form->codeField()->setText(code);
    h->click(QStringLiteral("找回密码"));
    // The real code now passes and the password is set once.
    QVERIFY(h->waitForHud(QStringLiteral("成功找回密码！")));
    QCOMPARE(data.findPerson(contributor.idNumber)->password, QStringLiteral("x1"));
    // After use the checked code no longer counts as checked for this number: it is spent.
    QVERIFY(!data.checkCodes().isChecked(CheckCodeBook::recoveryAction, contributor.idNumber));

    // A known number cannot be registered again, even with a checked code.
    RegisteredViewController* registration = openForm(QStringLiteral("0"), contributor.idNumber);
    fillForm(registration, newPhone, QStringLiteral("abc"), QStringLiteral("李明"));
    h->click(QStringLiteral("注册"));
    QVERIFY(h->waitForHud(registrationFailedText));
    QCOMPARE(data.findPerson(contributor.idNumber)->password, QStringLiteral("x1"));
}

// ---- pictures ------------------------------------------------------------------------------

void tst_Registration::screenshots()
{
    RegisteredViewController* registration = openForm(QStringLiteral("0"), newNumber, QStringLiteral("陈静"));
    QVERIFY(registration);
    AppHarness::type(registration->phoneField(), newPhone);
    h->click(QStringLiteral("获取验证码"));
    QVERIFY(h->waitForRequest(registrationCodePath));
    // Twelve seconds into the count, the captured picture shows 47 seconds left.
    h->advance(12000);
    AppHarness::type(registration->codeField(), h->service().data().checkCodes().lastCode(newPhone));
    AppHarness::type(registration->passwordField(), QStringLiteral("123456"));
    AppHarness::type(registration->confirmationField(), QStringLiteral("123456"));
    // Called directly before the capture, so the picture shows the form after it.
    registration->whenClickImage();
    QVERIFY(h->screenshot(QStringLiteral("registration_countdown")));

    // A second form is pushed on top, and three seconds pass before the capture.
    RegisteredViewController* recovery = openForm(QStringLiteral("1"), QStringLiteral("370102195207081229"));
    QVERIFY(recovery);
    h->advance(3000);
    QVERIFY(h->screenshot(QStringLiteral("recovery")));

    // The check's text in the progress display, broken after its comma.
    AppHarness::type(recovery->phoneField(), QStringLiteral("1391234"));
    h->click(QStringLiteral("获取验证码"));
    QVERIFY(h->waitForHud(QStringLiteral("手机号长度为11位，请仔细检查")));
    QVERIFY(h->screenshot(QStringLiteral("recovery_short_phone")));
}

// Creates the application object and runs the private slots in declaration order, each with init
// and cleanup around it.
QTEST_MAIN(tst_Registration)
#include "tst_registration.moc"
