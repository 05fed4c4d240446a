/*
 * Checks that a request's effects stay bound to the screen and the session that started it. Each
 * test gets a fresh AppHarness from init and scripts DevService answers, often delayed, with
 * setAnswer. It then drives screens by clicks, tab changes and pops, and waits with waitForRequest
 * and waitForIdle. Afterwards it inspects ProgressHud, the open AlertViews, the navigation stack
 * and the session token. The topics are: the progress display leaving and coming back with its
 * screen, late answers pushing nothing, forced sign-outs starting no reloads and closing screen
 * alerts, and expiry answers ending only the session whose token the request carried.
 */
#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "app/ZNTabBarController.h"
#include "business/home/MainViewController.h"
#include "business/reporting/AddDbUserViewController.h"
#include "business/reporting/AgentListController.h"
#include "platform/AlertView.h"
#include "platform/NavigationController.h"
#include "platform/ProgressHud.h"
#include "service/GetApiHelper.h"
#include "service/HttpService.h"
#include "service/NetUserApiHelper.h"
#include "support/AppHarness.h"

#include <QJsonArray>
#include <QPointer>
#include <QTest>

using Role = DemoPerson::Role;

namespace {

// Delay given to scripted answers with delayed(lateMs); the tests leave or change the screen after
// waitForRequest and before this much time has passed, so the answer lands late.
constexpr int lateMs = 600;

// Service paths that scripted answers, waitForRequest, requestCount and lastRequest are keyed by;
// they must match the paths the screens and helpers send.
const QString agentListPath = QStringLiteral("/dbUserInfo/getMyDbUserList");
const QString paymentsPath = QStringLiteral("/userPayPension/getPayPensionList");
const QString addPath = QStringLiteral("/dbUserInfo/addDbUser");
const QString statePath = QStringLiteral("/userImage/getUserImage");
const QString verifyPath = QStringLiteral("/userPayPension/verifyPay");
const QString cardPath = QStringLiteral("/user/getUserAllAccountInfo");
// Message the app's expiry alert shows; compared against the alert that a current session's expiry
// raises.
const QString expiryText = QStringLiteral("您的账户登录已过期，您需要重新登录！");

// How a test leaves the screen that asked.
enum class Leave { Back, OtherTab };

// The screens that show a progress display while a request of theirs runs.
enum class Asker { RecordsList, AgentReportingList, AgentPaymentList, AddPersonLookup };

} // namespace

// Needed so QTest::addColumn and QFETCH can carry these types as data columns; ScriptedAnswer is a
// column in the two expiry tests.
Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(Asker)
Q_DECLARE_METATYPE(ScriptedAnswer)

// A request outlives the screen that made it: what it showed goes with the screen, and its answer
// neither shows nor moves anything once the user has left.
class tst_RequestLifetime : public QObject {
    Q_OBJECT

    std::unique_ptr<AppHarness> m_harness;
    // Dereferences m_harness, so it is valid only between init and cleanup.
    AppHarness& harness() { return *m_harness; }

    // Counts only a visible display in Status style; other ProgressHud styles are not a running
    // request's spinner and do not make this true.
    bool spinnerShows() const { return ProgressHud::isVisible() && ProgressHud::style() == ProgressHud::Style::Status; }

    // Opens the screen and starts its request, which the service answers late.
    void ask(Asker asker)
    {
        // Each case returns once the service has received the request, whose answer is still
        // pending, so the caller can check the spinner and then leave.
        switch (asker) {
        case Asker::RecordsList:
            harness().logIn(Role::Contributor);
            // A refusal, which the list tells in a text: the text must not show once the user has left.
            harness().service().setAnswer(paymentsPath, ScriptedAnswer::result("1", QStringLiteral("查询失败")).delayed(lateMs));
            harness().push(ScreenFactory::paymentRecords(QStringLiteral("0")));
            QVERIFY(harness().waitForRequest(paymentsPath));
            break;
        case Asker::AgentReportingList:
        case Asker::AgentPaymentList:
            harness().logIn(Role::Agent);
            // Both agent lists read agentListPath, so one scripted answer (code "0", empty list)
            // serves both rows.
            harness().service().setAnswer(agentListPath, ScriptedAnswer::result("0", QString(), QJsonArray()).delayed(lateMs));
            harness().push(asker == Asker::AgentReportingList ? ScreenFactory::agentReportingList(QStringLiteral("0"))
                                                              : ScreenFactory::agentPaymentList(QStringLiteral("0")));
            QVERIFY(harness().waitForRequest(agentListPath));
            break;
        case Asker::AddPersonLookup: {
            harness().logIn(Role::Agent);
            auto* add = new AddDbUserViewController;
            add->setType(QStringLiteral("1"));
            add->setInsuranceType(QStringLiteral("0"));
            harness().push(add);
            // Scripted after the push and before the click, so only the lookup the click starts
            // gets the late refusal.
            harness().service().setAnswer(addPath, ScriptedAnswer::result("1", QStringLiteral("查无此人")).delayed(lateMs));
            add->nameTF()->setText(QStringLiteral("周新"));
            AppHarness::type(add->cardTF(), QStringLiteral("370102199001010014"));
            // The button is found by its title; the click starts the addPath lookup whose refusal
            // arrives lateMs later.
            harness().click(QStringLiteral("查询并添加"));
            QVERIFY(harness().waitForRequest(addPath));
            break;
        }
        }
    }

    void leaveBy(Leave how)
    {
        // Back pops the asking screen off the stack; OtherTab keeps it on the stack but hides it
        // under tab 1.
        if (how == Leave::Back)
            harness().currentNavigation()->popViewController(false);
        else
            harness().selectTab(1);
        // Lets the pop or tab change finish before the caller checks the spinner.
        AppHarness::settle();
    }

private slots:
    void init()
    {
        // A fresh harness per data row, so no screen, session or scripted answer carries over
        // between rows.
        m_harness = std::make_unique<AppHarness>();
        harness().app()->setNetIsOk(true);
        // Clears the display history so that history checks see only this test's displays.
        ProgressHud::resetHistory();
    }

    void cleanup()
    {
        // Closes any display still up and advances the harness by 10000 before it is destroyed, so
        // pending timers such as a spinner's minimum time run out while the harness still exists.
        ProgressHud::dismissAll();
        harness().advance(10000);
        m_harness.reset();
    }

    void progressDisplayGoesWithItsScreen_data()
    {
        QTest::addColumn<Asker>("asker");
        QTest::addColumn<Leave>("leave");
        QTest::newRow("records, back") << Asker::RecordsList << Leave::Back;
        QTest::newRow("records, other tab") << Asker::RecordsList << Leave::OtherTab;
        QTest::newRow("reporting list, back") << Asker::AgentReportingList << Leave::Back;
        QTest::newRow("reporting list, other tab") << Asker::AgentReportingList << Leave::OtherTab;
        QTest::newRow("payment list, back") << Asker::AgentPaymentList << Leave::Back;
        QTest::newRow("payment list, other tab") << Asker::AgentPaymentList << Leave::OtherTab;
        QTest::newRow("add-person lookup, back") << Asker::AddPersonLookup << Leave::Back;
        QTest::newRow("add-person lookup, other tab") << Asker::AddPersonLookup << Leave::OtherTab;
    }

    void progressDisplayGoesWithItsScreen()
    {
        QFETCH(Asker, asker);
        QFETCH(Leave, leave);
        ask(asker);
        QVERIFY(spinnerShows());
        leaveBy(leave);
        // Taken after leaving, so the final comparison proves the late answer pushed or popped
        // nothing.
        ViewController* shown = harness().topScreen();
        QVERIFY(!spinnerShows());

        // Reset after leaving, so the empty-history check catches anything the late answer shows,
        // such as the records list's refusal text or the lookup's refusal.
        ProgressHud::resetHistory();
        QVERIFY(harness().waitForIdle());
        AppHarness::settle();
        QVERIFY(!ProgressHud::isVisible());
        QVERIFY(ProgressHud::history().isEmpty());
        QVERIFY(!harness().alert());
        QCOMPARE(harness().topScreen(), shown);
    }

    // The user comes back while the request still runs: its spinner comes back with the screen. A
    // request that has ended meanwhile, its spinner only waiting out its minimum time, brings
    // nothing back over the loaded list.
    void spinnerComesBackWithItsScreen_data()
    {
        // otherTab leaves by tab 1 and returns by tab 0; otherwise addUserButton covers the list
        // with another screen and backButton uncovers it.
        QTest::addColumn<bool>("otherTab");
        QTest::addColumn<bool>("ended");
        QTest::newRow("other tab and back") << true << false;
        QTest::newRow("covered and uncovered") << false << false;
        QTest::newRow("ended, other tab and back") << true << true;
        QTest::newRow("ended, covered and uncovered") << false << true;
    }

    void spinnerComesBackWithItsScreen()
    {
        QFETCH(bool, otherTab);
        QFETCH(bool, ended);
        harness().logIn(Role::Agent);
        // Without this delay the list's answer comes at once, and the spinner that still shows is
        // only waiting out its minimum time.
        if (!ended)
            harness().service().setDelay(agentListPath, 1500);
        harness().push(ScreenFactory::agentReportingList(QStringLiteral("0")));
        QVERIFY(harness().waitForRequest(agentListPath, ended ? 4 : 1));
        if (ended)
            QVERIFY(harness().waitForIdle());
        // In the ended rows the request has already been answered, so this spinner is the
        // minimum-time wait.
        QVERIFY(spinnerShows());
        if (otherTab)
            harness().selectTab(1);
        else
            harness().click(QStringLiteral("addUserButton"));
        QVERIFY(!spinnerShows());
        if (otherTab)
            harness().selectTab(0);
        else
            harness().click(QStringLiteral("backButton"));
        // An ended request brings nothing back, neither on return nor once 2000 more has passed.
        if (ended) {
            QVERIFY(!ProgressHud::isVisible());
            harness().advance(2000);
            QVERIFY(!ProgressHud::isVisible());
            return;
        }
        // A running request's spinner comes back with its own text.
        QVERIFY(spinnerShows());
        QCOMPARE(ProgressHud::text(), QStringLiteral("请求数据中，请等待！"));
        QCOMPARE(ProgressHud::history().size(), 1);
        // Once the delayed answer is handled and 1000 more has passed, the spinner is gone.
        QVERIFY(harness().waitForIdle());
        harness().advance(1000);
        QVERIFY(!ProgressHud::isVisible());
    }

    // One screen's answer ends only its own display.
    void anAnswerDismissesOnlyItsOwnDisplay()
    {
        harness().logIn(Role::Agent);
        harness().service().setAnswer(agentListPath, ScriptedAnswer::result("0", QString(), QJsonArray()).delayed(lateMs));
        harness().push(ScreenFactory::agentReportingList(QStringLiteral("0")));
        QVERIFY(harness().waitForRequest(agentListPath));
        // Tab 1 hides the list while its request waits lateMs.
        harness().selectTab(1);
        ViewController* other = harness().topScreen();
        // A second display owned by the other tab's top screen, shown while the list's request is
        // still out.
        ProgressHud::showWithStatus(QStringLiteral("登录中..."), other);
        QVERIFY(harness().waitForIdle());
        // The list's answer has arrived and its minimum time is long over; the other screen's
        // display must still show, with its own text.
        harness().advance(2000);
        QVERIFY(spinnerShows());
        QCOMPARE(ProgressHud::text(), QStringLiteral("登录中..."));
    }

    void lateHomeTileAnswerPushesNothing_data()
    {
        QTest::addColumn<bool>("newSession");
        QTest::newRow("other tab") << false;
        // A logout and a new login: the root and the tab are the same, but the answer belongs to
        // the session that ended.
        QTest::newRow("new session") << true;
    }

    void lateHomeTileAnswerPushesNothing()
    {
        QFETCH(bool, newSession);
        harness().logIn(Role::PensionRecipient);
        // The tile's state lookup is answered late, after the tab change or the new login.
        harness().service().setAnswer(statePath, ScriptedAnswer::result("0", QString()).delayed(lateMs));
        auto* home = harness().topScreenAs<MainViewController>();
        QVERIFY(home);
        // The tile's object name is built from the enum value, e.g. "tile" followed by the number
        // of ResidentsReporting.
        harness().click(QStringLiteral("tile%1").arg(MainViewController::ResidentsReporting));
        QVERIFY(harness().waitForRequest(statePath));
        // clearSession then a new login as the same role; otherwise tab 1 is selected.
        if (newSession) {
            harness().app()->clearSession();
            harness().logIn(Role::PensionRecipient);
        } else {
            harness().selectTab(1);
        }
        ViewController* shown = harness().topScreen();
        QVERIFY(harness().waitForIdle());
        AppHarness::settle();
        // The late answer pushed nothing on whatever screen shows now.
        QCOMPARE(harness().topScreen(), shown);
        harness().selectTab(0);
        // Home is still tab 0's only screen, also after the new session.
        QCOMPARE(harness().topScreen(), home);
        QCOMPARE(harness().currentNavigation()->viewControllers().size(), 1);
    }

    // The payment list's road ends with the grade screen; when the user opened the add-person screen
    // meanwhile, the late answer leaves them there.
    void agentListAnswerAfterOpeningAnotherScreenPushesNothing()
    {
        harness().logIn(Role::Agent);
        harness().push(ScreenFactory::agentPaymentList(QStringLiteral("0")));
        auto* list = harness().topScreenAs<AgentListController>();
        QVERIFY(list);
        // No answer is scripted for the list, so the test waits until the service's default answer
        // has filled it.
        QTRY_VERIFY(!list->dataArray().isEmpty());
        // Scripted after the list loaded, so only the row selection's verify request is late.
        harness().service().setAnswer(verifyPath, ScriptedAnswer::result("0", QString()).delayed(lateMs));
        list->tableView()->selectRow({0, 0});
        QVERIFY(harness().waitForRequest(verifyPath));
        // Opens the add-person screen while verify is still pending.
        harness().click(QStringLiteral("addUserButton"));
        auto* add = harness().topScreenAs<AddDbUserViewController>();
        QVERIFY(add);
        QVERIFY(harness().waitForIdle());
        AppHarness::settle();
        harness().advance(2000);
        QCOMPARE(harness().topScreen(), add);
        // Three screens, with the add-person screen on top: the late verify answer pushed no
        // screen over it.
        QCOMPARE(harness().currentNavigation()->viewControllers().size(), 3);
    }

    // A forced sign-out takes the add-person screen and its list away without asking anything more.
    void forcedSignOutStartsNoRequests()
    {
        harness().logIn(Role::Agent);
        harness().push(ScreenFactory::agentReportingList(QStringLiteral("0")));
        QVERIFY(harness().waitForRequest(agentListPath, 2));
        harness().click(QStringLiteral("addUserButton"));
        auto* add = harness().topScreenAs<AddDbUserViewController>();
        QVERIFY(add);
        // A person added: leaving the screen reloads the list, unless the session is going.
        add->nameTF()->setText(QStringLiteral("周新"));
        AppHarness::type(add->cardTF(), QStringLiteral("370102199001010014"));
        // No answer is scripted for addPath; the service's default answer raises an alert, and
        // tapping its first button leaves the screen and triggers the list reload the test waits
        // out.
        harness().click(QStringLiteral("查询并添加"));
        QTRY_VERIFY(harness().alert());
        harness().alert()->tapButton(0);
        AppHarness::settle();
        QVERIFY(harness().waitForIdle());
        // Counted after that reload, so any later list request would come from the sign-out.
        const int before = harness().service().requestCount(agentListPath);
        harness().app()->signout();
        harness().advance(2000);
        QVERIFY(harness().waitForIdle());
        QCOMPARE(harness().service().requestCount(agentListPath), before);
        // A display in another style may remain; only a running request's Status spinner is ruled
        // out.
        QVERIFY(!ProgressHud::isVisible() || ProgressHud::style() != ProgressHud::Style::Status);
    }
    // A screen's alert is still up when an expired session signs the user out: it goes with its
    // screen and is not left over the new shell, where a tap on it could do nothing.
    void screenAlertGoesWithAForcedSignOut()
    {
        harness().logIn(Role::Agent);
        // The list's expiry is held back 1500, so it arrives while the add-person refusal alert is
        // still open.
        harness().service().setAnswer(agentListPath, ScriptedAnswer::tokenError().delayed(1500));
        harness().push(ScreenFactory::agentReportingList(QStringLiteral("0")));
        QVERIFY(harness().waitForRequest(agentListPath));
        harness().click(QStringLiteral("addUserButton"));
        auto* add = harness().topScreenAs<AddDbUserViewController>();
        QVERIFY(add);
        harness().service().setAnswer(addPath, ScriptedAnswer::result("1", QStringLiteral("查无此人")));
        add->nameTF()->setText(QStringLiteral("周新"));
        AppHarness::type(add->cardTF(), QStringLiteral("370102199001010014"));
        harness().click(QStringLiteral("查询并添加"));
        QTRY_VERIFY(harness().alert());
        QVERIFY(harness().waitForIdle());
        AppHarness::settle();
        // Both alerts are open: the refusal first and the expiry on top, which is the one the
        // harness returns.
        QCOMPARE(AlertView::visibleAlerts().size(), 2);
        QCOMPARE(harness().alert()->message(), QStringLiteral("您的账户登录已过期，您需要重新登录！"));

        // Tapping the expiry alert signs out; the refusal alert must close with its screen.
        harness().alert()->tapButton(0);
        AppHarness::settle();
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    // An expiry answer speaks of the token that its request carried: it ends A's session only while
    // A is the one logged in. Once A has logged out, or B has logged in since, it is that request's
    // answer alone: no alert, and whoever is logged in now stays so.
    void expiryEndsOnlyTheSessionItsRequestCarried_data()
    {
        QTest::addColumn<ScriptedAnswer>("expiry");
        QTest::addColumn<bool>("handedOverWhenCurrent");  // a 403 also reaches its caller, as a failure
        QTest::addColumn<QString>("change");  // "", "logout" or "login" while the request is on its way

        const std::pair<const char*, ScriptedAnswer> expiries[] = {{"token is error", ScriptedAnswer::tokenError()},
                                                                   {"403", ScriptedAnswer::httpStatus(403)}};
        for (const auto& [name, expiry] : expiries) {
            // Only the 403 expiry also reaches the completion while the session is current.
            const bool handedOver = expiry.status == 403;
            QTest::addRow("%s, A still current", name) << expiry << handedOver << QString();
            QTest::addRow("%s, A logged out", name) << expiry << handedOver << QStringLiteral("logout");
            QTest::addRow("%s, A logged out and B logged in", name) << expiry << handedOver << QStringLiteral("login");
        }
    }

    void expiryEndsOnlyTheSessionItsRequestCarried()
    {
        QFETCH(ScriptedAnswer, expiry);
        QFETCH(bool, handedOverWhenCurrent);
        QFETCH(QString, change);

        harness().logIn(Role::Contributor);
        harness().service().setAnswer(cardPath, expiry);
        // Holds the login token unless the observer changes the session, in which case it holds
        // the token after the change.
        QString sessionAfterChange = harness().app()->token();
        // The connection uses observer as context, so it ends when observer goes out of scope at
        // the end of the test.
        QObject observer;
        connect(&harness().service(), &DevService::requestReceived, &observer, [&](const QString& path) {
            // The change happens when the request reaches the service, so the request carries A's
            // token and its answer comes after the change.
            if (path != cardPath || change.isEmpty())
                return;
            harness().app()->clearSession();
            if (change == QLatin1String("login"))
                harness().logIn(Role::Agent);
            sessionAfterChange = harness().app()->token();
        });
        QObject caller;
        int calls = 0;
        // Starts the cardPath request with the current session's token; calls counts how often its
        // completion runs.
        NetUserApiHelper::UserSSCardInfocompletion(&caller, [&calls](const QJsonValue&, const std::optional<NetError>&) {
            ++calls;
        });
        QVERIFY(harness().waitForRequest(cardPath));
        QVERIFY(harness().waitForIdle());
        AppHarness::settle();

        // With no change the expiry ends A's session: an alert with expiryText, and the completion
        // runs only for a 403. Tapping the first button ends the session.
        if (change.isEmpty()) {
            AlertView* alert = harness().alert();
            QVERIFY(alert);
            QCOMPARE(alert->message(), expiryText);
            QCOMPARE(calls, handedOverWhenCurrent ? 1 : 0);
            alert->tapButton(0);
            QVERIFY(!harness().app()->hasSession());
            return;
        }
        // After a change the answer belongs to that request alone: no alert, one completion, and
        // the session and token are the ones right after the change.
        QVERIFY(!harness().alert());
        QCOMPARE(calls, 1);
        QCOMPARE(harness().app()->hasSession(), change == QLatin1String("login"));
        QCOMPARE(harness().app()->token(), sessionAfterChange);
    }

    // A request that carries no token, or another token than the session's, speaks of no session: an
    // expiry answer to it, while someone is logged in, is that request's answer alone.
    void expiryToARequestWithoutTheSessionsToken_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<ScriptedAnswer>("expiry");

        const std::pair<const char*, ScriptedAnswer> expiries[] = {{"token is error", ScriptedAnswer::tokenError()},
                                                                   {"403", ScriptedAnswer::httpStatus(403)}};
        // Five requests times two expiry kinds give ten rows.
        for (const char* request : {"number check", "password login", "payer lookup", "enrolment", "another token"}) {
            for (const auto& [name, expiry] : expiries)
                QTest::addRow("%s, %s", request, name) << QString::fromLatin1(request) << expiry;
        }
    }

    void expiryToARequestWithoutTheSessionsToken()
    {
        QFETCH(QString, request);
        QFETCH(ScriptedAnswer, expiry);

        harness().logIn(Role::Contributor);
        const QString token = harness().app()->token();
        const QString someone = QStringLiteral("370102199001010014");
        QObject caller;
        QJsonValue answer;
        std::optional<NetError> error;
        int calls = 0;
        // Keeps the last answer and error and counts calls, so the checks can prove exactly one
        // completion ran.
        const ServiceCompletion completion = [&](const QJsonValue& a, const std::optional<NetError>& e) {
            answer = a;
            error = e;
            ++calls;
        };
        QString path;
        if (request == QLatin1String("number check")) {
            path = QStringLiteral("/userStatus/verifyIdNumber");
            harness().service().setAnswer(path, expiry);
            NetUserApiHelper::UserIsRegisteredWithIdNumber(someone, &caller, completion);
        } else if (request == QLatin1String("password login")) {
            path = QStringLiteral("/user/login");
            harness().service().setAnswer(path, expiry);
            NetUserApiHelper::UserLoginPhoneNum(someone, QStringLiteral("123456"), &caller, completion);
        } else if (request == QLatin1String("payer lookup")) {
            path = QStringLiteral("/dbUserInfo/findUser");
            harness().service().setAnswer(path, expiry);
            GetApiHelper::addFindUserWithIdNumber(someone, QStringLiteral("周新"), QStringLiteral("1"), &caller, completion);
        } else if (request == QLatin1String("enrolment")) {
            path = QStringLiteral("/user/updateUserInfo");
            harness().service().setAnswer(path, expiry);
            // Sent straight through HttpService with a body that has no token field.
            HttpService::sharedService()->request(QJsonObject{{QStringLiteral("idNumber"), someone}}, path, &caller,
                                                  completion, HttpService::Post);
        } else {
            path = cardPath;
            harness().service().setAnswer(path, expiry);
            // Carries a token that is not the session's.
            HttpService::sharedService()->request(QJsonObject{{QStringLiteral("token"), QStringLiteral("another")}}, path,
                                                  &caller, completion, HttpService::Post);
        }
        QVERIFY(harness().waitForRequest(path));
        // Confirms what the request carried: "another" for the last row and no token for every
        // other row.
        QCOMPARE(harness().service().lastRequest(path).json.value(QStringLiteral("token")).toString(),
                 request == QLatin1String("another token") ? QStringLiteral("another") : QString());
        QVERIFY(harness().waitForIdle());
        AppHarness::settle();

        // None of these requests carried the session's token, so the session and token are
        // unchanged, no alert opens, and the completion runs once.
        QVERIFY(!harness().alert());
        QVERIFY(harness().app()->hasSession());
        QCOMPARE(harness().app()->token(), token);
        QCOMPARE(calls, 1);
        // A 403 reaches the completion as a NetError with that status; "token is error" arrives as
        // an ordinary answer whose message says so.
        if (expiry.status == 403) {
            QVERIFY(error);
            QCOMPARE(error->httpStatus, 403);
        } else {
            QVERIFY(!error);
            QCOMPARE(answer.toObject().value(QStringLiteral("message")).toString(), QStringLiteral("token is error"));
        }
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_RequestLifetime)
#include "tst_request_lifetime.moc"
