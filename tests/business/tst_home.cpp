/*
 * Drives the home screen through AppHarness and a scripted service. enter sets up each Session's
 * login state and network flag, then tapTile presses a tile by tag. tileGates checks what each
 * tile leads to against an Outcome: a screen compared with a fresh factory product, an alert, a
 * HUD text, or the certification results page reached through the state query. Other cases cover
 * alert buttons, the state query's answers, taps made while it is in flight, sign-out, the two
 * home pages, compareNumerically, StoreLookup parsing, and the update prompt that each relaunch's
 * store lookup can raise. init and cleanup give each test a new harness and an empty HUD history.
 */
#include "account/LoginViewController.h"
#include "app/AppConfig.h"
#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "app/ZNTabBarController.h"
#include "business/home/MainViewController.h"
#include "business/home/StoreLookup.h"
#include "certification/CertificationResultsViewController.h"
#include "models/ModelMapper.h"
#include "platform/AlertView.h"
#include "platform/NavigationController.h"
#include "platform/NumericCompare.h"
#include "platform/ProgressHud.h"
#include "platform/UrlOpener.h"
#include "support/AppHarness.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <functional>
#include <memory>

// ScriptedAnswer must be a registered metatype to serve as a QTest data column.
Q_DECLARE_METATYPE(ScriptedAnswer)

namespace {

using Role = DemoPerson::Role;

// The certification state query; among tileGates outcomes only Results may send it.
const QString statePath = QStringLiteral("/userImage/getUserImage");
// The store version lookup that each new home screen sends.
const QString lookupPath = QStringLiteral("/lookup");
const QString noNetwork = QStringLiteral("当前网络状态不佳，请检查网络设置！");
const QString loginOffer = QStringLiteral("只有登录后才能使用此功能！");
const QString newInsured = QStringLiteral("您是新参保用户，您需要完善个人信息！");
const QString notResidentsRecipient = QStringLiteral("您不是居民待遇审报人员，不能使用此功能！");
const QString noEmploymentAccount = QStringLiteral("您当账号没有灵活就业账户信息，请找相关单位核实！");
const QString notEmploymentRecipient = QStringLiteral("您不是灵活就来待遇审报人员，不能使用此功能！");
const QString updateMessage = QStringLiteral("Tolvane有新版本，是否更新？");

// Each value is one login state built by enter; NoNetwork is a logged-in pension recipient with
// the network flag off.
enum class Session {
    NoNetwork,
    LoggedOut,
    Agent,
    AgentMarkAsNumberNoAccounts,
    NoResidentsAccount,
    NoAccounts,
    Contributor,
    Recipient,
    RecipientLevelAsNumber,
    RecipientNoEmploymentAccount,
};

// What a tile leads to: a screen (made as the factory makes it), an alert or a HUD text.
struct Outcome {
    // kind picks the check that tileGates runs; text is used only by Alert and Hud, reference only
    // by Screen.
    enum Kind { Screen, Alert, Hud, Results } kind;
    QString text;
    // Returns a new screen that the caller owns; tileGates holds it in a unique_ptr and compares
    // it with the pushed screen.
    std::function<ViewController*()> reference;
};

Outcome screen(std::function<ViewController*()> make) { return {Outcome::Screen, {}, std::move(make)}; }
Outcome alert(const QString& message) { return {Outcome::Alert, message, {}}; }
Outcome hud(const QString& text) { return {Outcome::Hud, text, {}}; }
Outcome results() { return {Outcome::Results, {}, {}}; }

// These wrap the ScreenFactory call in a lambda, so the reference screen is built only when its
// row runs, while a harness exists.
Outcome notice() { return screen([] { return ScreenFactory::enrolmentNotice(); }); }
Outcome paymentList(const char* type) { return screen([type] { return ScreenFactory::agentPaymentList(QString::fromLatin1(type)); }); }
Outcome noLoginPay(int type) { return screen([type] { return ScreenFactory::noLoginPay(type); }); }
Outcome reportingList(const char* type) { return screen([type] { return ScreenFactory::agentReportingList(QString::fromLatin1(type)); }); }

} // namespace

// Both types are data columns in tileGates and alertAnswers.
Q_DECLARE_METATYPE(Session)
Q_DECLARE_METATYPE(Outcome)

class tst_Home : public QObject {
    Q_OBJECT

    std::unique_ptr<AppHarness> m_harness;

    AppHarness& harness() { return *m_harness; }
    AppDelegate* app() { return m_harness->app(); }

    MainViewController* home()
    {
        // QList::value gives null when the shell has no children or the stack is empty, so home()
        // returns null instead of failing.
        auto* navigation = qobject_cast<NavigationController*>(harness().shell()->childViewControllers().value(0));
        return navigation ? qobject_cast<MainViewController*>(navigation->viewControllers().value(0)) : nullptr;
    }

    void enter(Session session)
    {
        // The flag is set before the switch, so NoNetwork differs from Recipient only by it.
        app()->setNetIsOk(session != Session::NoNetwork);
        switch (session) {
        case Session::NoNetwork:
        case Session::Recipient:
            harness().logIn(Role::PensionRecipient);
            break;
        case Session::LoggedOut:
            app()->setUserInfo(std::nullopt);
            app()->setAccountInfo(std::nullopt);
            app()->setEmploymentAccountInfo(std::nullopt);
            break;
        case Session::Agent:
            harness().logIn(Role::Agent);
            break;
        // Logs in as a contributor, then swaps in user info whose isDbr is the number 1 and clears
        // both accounts; tileGates expects the same outcomes as for Agent.
        case Session::AgentMarkAsNumberNoAccounts: {
            harness().logIn(Role::Contributor);
            app()->setUserInfo(ModelMapper::map<UserEntity>(QJsonObject{{"isDbr", 1}, {"idNumber", "370102198503121137"}}));
            app()->setAccountInfo(std::nullopt);
            app()->setEmploymentAccountInfo(std::nullopt);
            break;
        }
        case Session::NoResidentsAccount:
            harness().logIn(Role::PensionRecipient);
            app()->setAccountInfo(std::nullopt);
            break;
        case Session::NoAccounts:
            harness().logIn(Role::PensionRecipient);
            app()->setAccountInfo(std::nullopt);
            app()->setEmploymentAccountInfo(std::nullopt);
            break;
        case Session::Contributor:
            harness().logIn(Role::Contributor);
            break;
        // userLevel given as a number; tileGates expects the same outcomes as for Recipient.
        case Session::RecipientLevelAsNumber:
            harness().logIn(Role::PensionRecipient);
            app()->setAccountInfo(ModelMapper::map<AccountInfo>(QJsonObject{{"userLevel", 1}}));
            break;
        case Session::RecipientNoEmploymentAccount:
            harness().logIn(Role::PensionRecipient);
            app()->setEmploymentAccountInfo(std::nullopt);
            break;
        }
    }

    void tapTile(int tag)
    {
        // Tiles are found by the objectName "tile<tag>"; when the shown page lacks it, the medical
        // tab is chosen and the lookup is retried.
        QAbstractButton* tile = harness().button(QStringLiteral("tile%1").arg(tag));
        if (!tile) {
            // The tile lives on the medical page.
            harness().click(QStringLiteral("medicalTab"));
            tile = harness().button(QStringLiteral("tile%1").arg(tag));
        }
        QVERIFY2(tile, qPrintable(QStringLiteral("tile %1").arg(tag)));
        AppHarness::clickWidget(tile);
    }

    // Starts the app again so that a new home screen runs its version check.
    void relaunchWithLookup(const std::optional<ScriptedAnswer>& answer, const QString& storeVersion = {})
    {
        // With no answer nothing new is scripted for the lookup; storeVersion, if given, goes into
        // the service data instead.
        if (answer)
            harness().service().setAnswer(lookupPath, *answer);
        if (!storeVersion.isEmpty())
            harness().service().data().setStoreVersion(storeVersion);
        // Waiting for one request beyond the count before restart keeps a lookup from an earlier
        // launch from counting.
        const int before = harness().service().requestCount(lookupPath);
        harness().restart();
        QVERIFY(harness().waitForRequest(lookupPath, before + 1));
        QVERIFY(harness().waitForIdle());
    }

private slots:
    void init()
    {
        m_harness = std::make_unique<AppHarness>();
        ProgressHud::resetHistory();
    }

    void cleanup()
    {
        // HUDs are dismissed and time run on before the harness is freed; the history is cleared
        // after that, so entries made during teardown do not reach the next test.
        ProgressHud::dismissAll();
        harness().advance(10000);
        m_harness.reset();
        ProgressHud::resetHistory();
    }

    void tileGates_data()
    {
        QTest::addColumn<Session>("session");
        QTest::addColumn<int>("tag");
        QTest::addColumn<Outcome>("outcome");

        // Indexed by tag - 1: tile 1 opens the notice, tiles 2, 4 and 6 open payment lists "0",
        // "1" and "2", and the empty entries for tiles 3 and 5 are filled in by reporting.
        const QList<Outcome> loggedInTiles{notice(), paymentList("0"), {}, paymentList("1"), {}, paymentList("2")};
        auto rows = [&](const char* name, Session session, QList<Outcome> outcomes) {
            // Six rows per session, so the ten sessions give sixty rows.
            for (int tag = 1; tag <= 6; ++tag)
                QTest::addRow("%s, tile %d", name, tag) << session << tag << outcomes.at(tag - 1);
        };
        auto reporting = [&](const Outcome& three, const Outcome& five) {
            QList<Outcome> outcomes = loggedInTiles;
            outcomes[2] = three;
            outcomes[4] = five;
            return outcomes;
        };
        rows("no network", Session::NoNetwork, QList<Outcome>(6, hud(noNetwork)));
        // Logged out, tiles 2, 4 and 6 open the no-login payment screens with types 0, 1 and 2,
        // and tiles 3 and 5 offer login.
        rows("logged out", Session::LoggedOut,
             {notice(), noLoginPay(0), alert(loginOffer), noLoginPay(1), alert(loginOffer), noLoginPay(2)});
        rows("agent", Session::Agent, reporting(reportingList("0"), reportingList("1")));
        rows("agent mark as a number, no accounts", Session::AgentMarkAsNumberNoAccounts,
             reporting(reportingList("0"), reportingList("1")));
        // reporting(alert(newInsured), hud(notEmploymentRecipient)) gives tile 3 the new-insured
        // alert and tile 5 that HUD, and leaves the other four as in loggedInTiles.
        rows("no residents' account", Session::NoResidentsAccount, reporting(alert(newInsured), hud(notEmploymentRecipient)));
        rows("no accounts", Session::NoAccounts, reporting(alert(newInsured), hud(noEmploymentAccount)));
        rows("contributor", Session::Contributor, reporting(hud(notResidentsRecipient), hud(notEmploymentRecipient)));
        rows("recipient", Session::Recipient, reporting(results(), results()));
        rows("recipient, level as a number", Session::RecipientLevelAsNumber, reporting(results(), results()));
        rows("recipient without a flexible account", Session::RecipientNoEmploymentAccount,
             reporting(results(), hud(noEmploymentAccount)));
    }

    void tileGates()
    {
        QFETCH(Session, session);
        QFETCH(int, tag);
        QFETCH(Outcome, outcome);

        enter(session);
        // The state answer is scripted before the tap so a Results row can read its status back;
        // every other row must send no request at all.
        harness().service().setAnswer(statePath, ScriptedAnswer::result("0", QString(), QJsonObject{{"status", "审核中"}}));
        ViewController* homeScreen = harness().topScreen();
        QCOMPARE(homeScreen, home());
        tapTile(tag);
        QVERIFY(harness().waitForIdle());

        switch (outcome.kind) {
        case Outcome::Screen: {
            // The reference is built and deleted here; class name, objectName and the "type"
            // property must match the pushed screen.
            std::unique_ptr<ViewController> reference(outcome.reference());
            ViewController* top = harness().topScreen();
            QVERIFY(top != homeScreen);
            QCOMPARE(top->metaObject()->className(), reference->metaObject()->className());
            QCOMPARE(top->objectName(), reference->objectName());
            QCOMPARE(top->property("type"), reference->property("type"));
            // Pushed screens get their navigation bar back.
            QVERIFY(!harness().currentNavigation()->isNavigationBarHidden());
            break;
        }
        case Outcome::Alert:
            QCOMPARE(harness().topScreen(), homeScreen);
            QVERIFY(harness().alert());
            QCOMPARE(harness().alert()->message(), outcome.text);
            break;
        case Outcome::Hud:
            QCOMPARE(harness().topScreen(), homeScreen);
            QVERIFY(!harness().alert());
            // The newest HUD text is the first entry of the history.
            QCOMPARE(ProgressHud::history().value(0).second, outcome.text);
            break;
        case Outcome::Results: {
            QVERIFY(harness().waitForRequest(statePath));
            QTRY_VERIFY(harness().topScreenAs<CertificationResultsViewController>());
            auto* page = harness().topScreenAs<CertificationResultsViewController>();
            QCOMPARE(page->dataDic().toObject().value("status").toString(), QStringLiteral("审核中"));
            // The query must carry the logged-in user's idNumber as toIdNumber.
            QCOMPARE(harness().service().lastRequest(statePath).queryValue("toIdNumber"), app()->userInfo()->idNumber());
            break;
        }
        }
        if (outcome.kind != Outcome::Results)
            QCOMPARE(harness().service().requestCount(statePath), 0);
    }

    void alertAnswers_data()
    {
        QTest::addColumn<Session>("session");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("opened");

        // Button 0 leaves home on top; button 1 opens the login screen or, for a new insured user,
        // the enrolment notice.
        QTest::newRow("login offer, cancel") << Session::LoggedOut << 0 << QString();
        QTest::newRow("login offer, go") << Session::LoggedOut << 1 << QStringLiteral("LoginViewController");
        QTest::newRow("new insured, cancel") << Session::NoAccounts << 0 << QString();
        // The expected class name comes from a throwaway factory product, so confirm must open
        // whatever class the factory builds.
        QTest::newRow("new insured, confirm") << Session::NoAccounts << 1
                                              << QString::fromLatin1(std::unique_ptr<ViewController>(ScreenFactory::enrolmentNotice())
                                                                         ->metaObject()->className());
    }

    void alertAnswers()
    {
        QFETCH(Session, session);
        QFETCH(int, index);
        QFETCH(QString, opened);
        enter(session);
        tapTile(MainViewController::ResidentsReporting);
        QVERIFY(harness().alert());
        harness().alert()->tapButton(index);
        QVERIFY(harness().waitForIdle());
        ViewController* top = harness().topScreen();
        if (opened.isEmpty())
            QCOMPARE(top, home());
        else
            QCOMPARE(QString::fromLatin1(top->metaObject()->className()), opened);
    }

    void stateQueryOutcomes_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("label");

        // Both a "0" result and a refused "1" result open the page with the same label; a
        // transport error or an empty body leaves home and shows the network HUD.
        QTest::newRow("not certified") << ScriptedAnswer::result("0", QString()) << true
                                       << QStringLiteral("亲爱的用户，你本月还未进行审报认证，点击头像去认证吧！");
        QTest::newRow("refused query opens the page") << ScriptedAnswer::result("1", QStringLiteral("错误")) << true
                                                      << QStringLiteral("亲爱的用户，你本月还未进行审报认证，点击头像去认证吧！");
        QTest::newRow("transport error") << ScriptedAnswer::httpStatus(500) << false << QString();
        QTest::newRow("empty answer") << ScriptedAnswer::raw("", "application/json") << false << QString();
    }

    void stateQueryOutcomes()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, opens);
        QFETCH(QString, label);
        enter(Session::Recipient);
        harness().service().setAnswer(statePath, answer);
        tapTile(MainViewController::ResidentsReporting);
        QVERIFY(harness().waitForRequest(statePath));
        // Waiting until home reports its query is done makes an absent page a real result rather
        // than one that has not been pushed yet.
        QTRY_VERIFY(!home()->isQueryingState());
        QVERIFY(harness().waitForIdle());
        auto* page = harness().topScreenAs<CertificationResultsViewController>();
        QCOMPARE(page != nullptr, opens);
        if (page)
            QCOMPARE(page->stateLabel()->text(), label);
        else
            QCOMPARE(ProgressHud::history().value(0).second, QStringLiteral("网络不好，请检查网络！"));
    }

    void tapsWhileQueryingAreIgnored()
    {
        enter(Session::Recipient);
        // The 200 delay keeps the query in flight while the next two taps land; afterwards there
        // must be exactly one request and a stack of home plus the results page.
        harness().service().setAnswer(statePath, ScriptedAnswer::result("0", QString()).delayed(200));
        tapTile(MainViewController::ResidentsReporting);
        tapTile(MainViewController::ResidentsReporting);
        tapTile(MainViewController::EmploymentReporting);
        QTRY_VERIFY(harness().topScreenAs<CertificationResultsViewController>());
        QVERIFY(harness().waitForIdle());
        QCOMPARE(harness().service().requestCount(statePath), 1);
        QCOMPARE(harness().currentNavigation()->viewControllers().size(), 2);
    }

    void answerAfterSignOutIsDropped()
    {
        enter(Session::Recipient);
        // The QPointer becomes null once sign-out deletes the old home.
        QPointer<MainViewController> oldHome = home();
        harness().service().setAnswer(statePath, ScriptedAnswer::result("0", QString()).delayed(200));
        tapTile(MainViewController::ResidentsReporting);
        QVERIFY(harness().waitForRequest(statePath));
        app()->signout();
        harness().settle();
        // After the delayed answer arrives, the new home is still on top, so the answer meant for
        // the old screen pushed nothing.
        QTRY_VERIFY(!oldHome);
        QVERIFY(harness().waitForIdle());
        QVERIFY(home());
        QCOMPARE(harness().topScreen(), home());
    }

    void pageTabs()
    {
        MainViewController* screen = home();
        auto* table = screen->view()->findChild<QScrollArea*>(QStringLiteral("tableView"));
        QVERIFY(table);
        // The first view shows the pension page, with the navigation bar hidden and the tab bar
        // shown.
        QCOMPARE(screen->selectedPage(), int(MainViewController::PensionTab));
        QCOMPARE(table->widget(), screen->pensionPage());
        QVERIFY(harness().currentNavigation()->isNavigationBarHidden());
        QVERIFY(!harness().shell()->isTabBarHidden());
        QVERIFY(harness().screenshot(QStringLiteral("home_pension")));

        // The second round taps the medical tab while it is already chosen; the page must stay the
        // same.
        for (int round = 0; round < 2; ++round) {
            harness().click(QStringLiteral("medicalTab"));
            QCOMPARE(table->widget(), screen->medicalPage());
            QVERIFY(harness().button(QStringLiteral("tile6")));
            QVERIFY(!harness().button(QStringLiteral("tile1")));
        }
        QVERIFY(harness().screenshot(QStringLiteral("home_medical")));
        harness().click(QStringLiteral("pensionTab"));
        QCOMPARE(table->widget(), screen->pensionPage());
        QVERIFY(harness().button(QStringLiteral("tile5")));
        // The pages stay with the screen while the other one is shown.
        QVERIFY(screen->medicalPage());
    }

    // Both pages go with their screen, also the one never shown, when a sign-out replaces the shell.
    void pagesGoWithTheScreen()
    {
        // Guarded pointers to the screen and both pages detect their deletion after sign-out.
        QPointer<MainViewController> oldHome = home();
        QPointer<QWidget> medical = oldHome->medicalPage();
        QPointer<QWidget> pension = oldHome->pensionPage();
        QVERIFY(medical && pension);
        app()->signout();
        harness().settle();
        QTRY_VERIFY(!oldHome);
        QVERIFY(!medical);
        QVERIFY(!pension);
    }

    void numericComparison_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("order");

        // The rows require digit runs to compare as numbers: "1.10" is after "1.9" since 10 > 9,
        // "1.02" equals "1.2", equal leading parts make the longer string greater, runs wider than
        // 64 bits still compare, and "" is before "1".
        QTest::newRow("1.10 after 1.9") << "1.10" << "1.9" << 1;
        QTest::newRow("equal") << "1.0.0" << "1.0.0" << 0;
        QTest::newRow("older") << "0.9.9" << "1.0.0" << -1;
        QTest::newRow("shorter is less") << "1.0" << "1.0.0" << -1;
        QTest::newRow("2 before 10") << "2" << "10" << -1;
        QTest::newRow("leading zeros") << "1.02" << "1.2" << 0;
        QTest::newRow("letters around digits") << "v1.2b" << "v1.10a" << -1;
        QTest::newRow("beyond 64 bits") << "1.100000000000000000001" << "1.99999999999999999999" << 1;
        QTest::newRow("empty") << "" << "1" << -1;
    }

    void numericComparison()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, order);
        QCOMPARE(compareNumerically(left, right), order);
        // Swapping the arguments must negate the result, so each row checks both directions.
        QCOMPARE(compareNumerically(right, left), -order);
    }

    void lookupAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("version");

        // Only a numeric, non-zero resultCount with a results array holding an entry whose version
        // is text gives status "1"; every other shape gives "-1" with an empty version.
        QTest::newRow("found") << QByteArray(R"({"resultCount":1,"results":[{"version":"1.2.0"}]})") << "1.2.0";
        QTest::newRow("count zero") << QByteArray(R"({"resultCount":0,"results":[{"version":"1.2.0"}]})") << QString();
        QTest::newRow("count as text") << QByteArray(R"({"resultCount":"1","results":[{"version":"1.2.0"}]})") << QString();
        QTest::newRow("results not an array") << QByteArray(R"({"resultCount":1,"results":{"version":"1.2.0"}})") << QString();
        QTest::newRow("results empty") << QByteArray(R"({"resultCount":1,"results":[]})") << QString();
        QTest::newRow("version a number") << QByteArray(R"({"resultCount":1,"results":[{"version":2}]})") << QString();
        QTest::newRow("not JSON") << QByteArray("<html>") << QString();
        QTest::newRow("a JSON array") << QByteArray("[1]") << QString();
    }

    void lookupAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, version);
        const QVariantMap result = StoreLookup::resultOf(body);
        // Failure rows carry a null QString, which selects "-1".
        QCOMPARE(result.value("status").toString(), version.isNull() ? QStringLiteral("-1") : QStringLiteral("1"));
        QCOMPARE(result.value("version").toString(), version);
        // A missing body also gives "-1".
        QCOMPARE(StoreLookup::resultOf(std::nullopt).value("status").toString(), QStringLiteral("-1"));
    }

    void updatePrompt_data()
    {
        QTest::addColumn<QString>("storeVersion");
        QTest::addColumn<bool>("prompts");
        QTest::newRow("newer") << "1.0.10" << true;
        // The app's own version as the store version must not prompt.
        QTest::newRow("same") << AppConfig::instance().version() << false;
        QTest::newRow("older") << "0.9" << false;
    }

    void updatePrompt()
    {
        QFETCH(QString, storeVersion);
        QFETCH(bool, prompts);
        // No new answer is scripted, so only the store version differs between rows.
        relaunchWithLookup(std::nullopt, storeVersion);
        const RecordedRequest sent = harness().service().lastRequest(lookupPath);
        // The lookup is a POST with the store id as the "id" query value and an empty body.
        QCOMPARE(sent.method, QStringLiteral("POST"));
        QCOMPARE(sent.queryValue("id"), AppConfig::instance().storeId());
        QCOMPARE(sent.body, QByteArray());
        // The lookup carries no header of its own.
        QVERIFY(!sent.headers.contains("cache-control"));
        QVERIFY(!sent.headers.contains("pragma"));
        QTRY_COMPARE(harness().alert() != nullptr, prompts);
        if (!prompts)
            return;
        QCOMPARE(harness().alert()->message(), updateMessage);
        QCOMPARE(harness().alert()->buttonTitles(), QStringList({QStringLiteral("暂不更新"), QStringLiteral("更新")}));
        QVERIFY(harness().screenshot(QStringLiteral("home_update_prompt")));
        // Button 1 must open exactly one URL, built from the store host and the store id.
        harness().alert()->tapButton(1);
        harness().settle();
        QCOMPARE(UrlOpener::openedUrls(),
                 QList<QUrl>{QUrl(QStringLiteral("itms-apps://%1/app/id%2").arg(AppConfig::instance().storeHost(),
                                                                                 AppConfig::instance().storeId()))});
    }

    // The offer is the app's: the store may answer after the user has gone on.
    void updatePromptAfterTheUserMovedOn_data()
    {
        QTest::addColumn<bool>("otherTab");
        QTest::newRow("card tab chosen") << true;
        QTest::newRow("tile opened") << false;
    }

    void updatePromptAfterTheUserMovedOn()
    {
        QFETCH(bool, otherTab);
        // The 400 delay leaves time to go off the home screen before the lookup answers.
        harness().service().data().setStoreVersion(QStringLiteral("9.0"));
        harness().service().setDelay(lookupPath, 400);
        const int before = harness().service().requestCount(lookupPath);
        harness().restart();
        // The network flag is set after the restart, so the tile tap is not met by the no-network
        // HUD.
        harness().app()->setNetIsOk(true);
        QVERIFY(harness().waitForRequest(lookupPath, before + 1));
        if (otherTab)
            harness().selectTab(1);
        else
            tapTile(MainViewController::NewInsured);
        ViewController* shown = harness().topScreen();
        QVERIFY(!harness().topScreenAs<MainViewController>());
        QVERIFY(harness().waitForIdle());
        QTRY_VERIFY(harness().alert());
        QCOMPARE(harness().alert()->message(), updateMessage);
        // The prompt appears over whatever screen the user went to and leaves that screen on top.
        QCOMPARE(harness().topScreen(), shown);
        harness().alert()->tapButton(1);
        AppHarness::settle();
        QCOMPARE(UrlOpener::openedUrls().size(), 1);
    }

    void updateLaterOpensNothing()
    {
        relaunchWithLookup(std::nullopt, QStringLiteral("9.0"));
        QTRY_VERIFY(harness().alert());
        // Button 0 closes the prompt without opening any URL.
        harness().alert()->tapButton(0);
        QVERIFY(harness().waitForIdle());
        QVERIFY(UrlOpener::openedUrls().isEmpty());
    }

    void badLookupPromptsNothing_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        // Each malformed or failed lookup answer must leave the app without a prompt.
        QTest::newRow("server error") << ScriptedAnswer::httpStatus(500);
        QTest::newRow("empty body") << ScriptedAnswer::raw({}, "application/json");
        QTest::newRow("count not a number")
            << ScriptedAnswer::json(QJsonObject{{"resultCount", "many"}, {"results", QJsonArray{QJsonObject{{"version", "9"}}}}});
        QTest::newRow("results not an array")
            << ScriptedAnswer::json(QJsonObject{{"resultCount", 1}, {"results", "9"}});
        QTest::newRow("version not text")
            << ScriptedAnswer::json(QJsonObject{{"resultCount", 1}, {"results", QJsonArray{QJsonObject{{"version", 9}}}}});
    }

    void badLookupPromptsNothing()
    {
        QFETCH(ScriptedAnswer, answer);
        relaunchWithLookup(answer);
        QVERIFY(harness().waitForIdle());
        QVERIFY(!harness().alert());
    }

    void storeLinkNeedsANumericId()
    {
        const QString id = AppConfig::instance().storeId();
        // With a non-numeric id both store URLs are empty; the id is put back before the checks,
        // so a failing QVERIFY, which returns at once, cannot leave the changed id for later
        // tests.
        AppConfig::instance().setStoreId(QStringLiteral("12ab"));
        const QUrl page = AppConfig::instance().storePageUrl();
        const QUrl lookup = AppConfig::instance().versionLookupUrl();
        AppConfig::instance().setStoreId(id);
        QVERIFY(page.isEmpty());
        QVERIFY(lookup.isEmpty());
    }

    void startUpDoesNotWaitForTheStore()
    {
        // A store that answers late holds nothing up: the home screen is there at once.
        harness().service().setAnswer(lookupPath, ScriptedAnswer::json(QJsonObject{{"resultCount", 1},
                                                                                  {"results", QJsonArray{QJsonObject{{"version", "9"}}}}})
                                                       .delayed(300));
        harness().restart();
        // Home exists right after the restart and no prompt is shown yet; the prompt comes only
        // when the delayed lookup answers.
        QVERIFY(home());
        QVERIFY(!harness().alert());
        QTRY_VERIFY(harness().alert());
    }
};

QTEST_MAIN(tst_Home)
#include "tst_home.moc"
