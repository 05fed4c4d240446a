#include "account/LoginViewController.h"
#include "account/PassWordViewController.h"
#include "account/PersonalViewController.h"
#include "app/AppDelegate.h"
#include "app/ZNTabBarController.h"
#include "business/home/MainViewController.h"
#include "business/payment/BankViewController.h"
#include "business/payment/NoLoginPayViewController.h"
#include "business/payment/PaymentConfirmationViewController.h"
#include "business/payment/PaymentOperationViewController.h"
#include "business/reporting/AddDbUserViewController.h"
#include "business/reporting/DbrReportingViewController.h"
#include "business/reporting/ResidentsEndowmentInsuranceViewController.h"
#include "platform/AlertView.h"
#include "platform/ProgressHud.h"
#include "platform/TableView.h"
#include "platform/WebView.h"
#include "support/AppHarness.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>

using Role = DemoPerson::Role;

namespace {

const QString loginPath = QStringLiteral("/user/login");
const QString cardPath = QStringLiteral("/user/getUserAllAccountInfo");
const QString statePath = QStringLiteral("/userImage/getUserImage");
const QString verifyPath = QStringLiteral("/userPayPension/verifyPay");
const QString gradePath = QStringLiteral("/userPayPension/getPayCateGory");
const QString addPath = QStringLiteral("/dbUserInfo/addDbUser");
const QString findPath = QStringLiteral("/dbUserInfo/findUser");

const QString expiryText = QStringLiteral("您的账户登录已过期，您需要重新登录！");
const QString loginTitle = QStringLiteral("登 录");

// The expiry answer comes first; the next login's answer after it, once the alert is up.
constexpr int expiryAfterMs = 1000;
constexpr int loginAfterMs = 2000;

// A premium due on the demo agent's payment list.
const QString personDue = QStringLiteral("370102196503150017");

// How the session the alert was raised for ends.
enum class End { SamePerson, AnotherPerson, Logout, Confirmed };

enum class Wait {
    HomeTile,
    AgentOwnState,
    PaymentListPersonCheck,
    PaymentListPersonGrades,
    PaymentListOwnCheck,
    AddToList,
    AddPayerCheck,
    AddPayerGrades,
    Confirmation,
    BankPageBack,
    PasswordScreen,
};

QStringList errorTexts()
{
    QStringList texts;
    for (const auto& [style, text] : ProgressHud::history()) {
        if (style == ProgressHud::Style::Error)
            texts.append(text);
    }
    return texts;
}

QList<AlertView*> expiryAlerts()
{
    QList<AlertView*> found;
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->message() == expiryText)
            found.append(alert);
    }
    return found;
}

} // namespace

Q_DECLARE_METATYPE(End)
Q_DECLARE_METATYPE(Wait)

// A screen that waits for the answer to a request of its own (a busy flag, a disabled button, a
// road under way) is never called back when the app takes that answer as the session's expiry. The
// session can end otherwise while the alert is up: a login answered under it, or a logout. The
// screen then stays, and must work again for whoever comes next, as it does after "确认".
class tst_ExpiryWaits : public QObject {
    Q_OBJECT

    // One wait: who brings the screen to it, which request's answer the app takes, and the tap.
    struct Driver {
        Role who = Role::Contributor;
        DemoPerson other;  // logs in while the alert is up, in the "another person" rows
        QString taken;
        QString again;  // what the same tap sends once the screen works again
        bool retapNeedsSession = true;  // false where the tap is itself a login
        std::function<void()> open;  // to the tap, `who` logged in (the password screen: logged out)
        std::function<void()> tap;
    };

    std::unique_ptr<AppHarness> h;
    QPointer<ViewController> m_screen;  // the screen that waits

    template<class T>
    T* screen() const
    {
        return qobject_cast<T*>(m_screen.data());
    }

    void tapButton(const QString& name) { AppHarness::clickWidget(h->button(name)); }

    // Types the number and the password on the login screen on top, up to the tap on "登 录".
    void typeLogin(const DemoPerson& person)
    {
        auto* login = h->topScreenAs<LoginViewController>();
        QVERIFY(login);
        // The field may hold the number of the last login.
        login->nameField()->clear();
        AppHarness::type(login->nameField(), person.idNumber);
        h->click(QStringLiteral("确 定"));
        QTRY_VERIFY(h->topScreenAs<PassWordViewController>());
        AppHarness::settle();
        AppHarness::type(h->topScreenAs<PassWordViewController>()->passwordField(), person.password);
    }

    // The card tab's login, logged out, left for the user to send.
    void prepareLogin(const DemoPerson& person)
    {
        h->selectTab(1);
        h->click(QStringLiteral("rightButton"));
        typeLogin(person);
        h->selectTab(0);
    }

    void openHome(Role who)
    {
        h->logIn(who);
        h->selectTab(0);
        m_screen = h->topScreenAs<MainViewController>();
        QVERIFY(m_screen);
    }

    void openReportingList()
    {
        openHome(Role::Agent);
        tapButton(QStringLiteral("tile%1").arg(MainViewController::ResidentsReporting));
        m_screen = h->topScreenAs<DbrReportingViewController>();
        QVERIFY(m_screen);
        QVERIFY(h->waitForIdle());
    }

    void openPaymentList(Role who, bool medical)
    {
        openHome(who);
        if (medical)
            h->click(QStringLiteral("medicalTab"));
        tapButton(QStringLiteral("tile%1").arg(medical ? MainViewController::MedicalPayment
                                                         : MainViewController::ResidentsPayment));
        m_screen = h->topScreenAs<ResidentsEndowmentInsuranceViewController>();
        QVERIFY(m_screen);
        QVERIFY(h->waitForIdle());
    }

    void tapPersonDue()
    {
        auto* list = screen<AgentListController>();
        QVERIFY(list);
        for (qsizetype row = 0; row < list->dataArray().size(); ++row) {
            if (list->dataArray().at(row).idNumber() == personDue) {
                list->tableView()->selectRow({0, int(row)});
                AppHarness::settle();
                return;
            }
        }
        QFAIL("the person due is not on the list");
    }

    void openAddToList()
    {
        openReportingList();
        tapButton(QStringLiteral("addUserButton"));
        auto* add = h->topScreenAs<AddDbUserViewController>();
        QVERIFY(add);
        AppHarness::commitText(add->nameTF(), QStringLiteral("马秀珍"));
        AppHarness::type(add->cardTF(), QStringLiteral("370102194409210053"));
        m_screen = add;
    }

    // The payer is chosen on the road without a login; the user has logged in meanwhile.
    void openAddPayer()
    {
        h->selectTab(0);
        tapButton(QStringLiteral("tile%1").arg(MainViewController::ResidentsPayment));
        QVERIFY(h->topScreenAs<NoLoginPayViewController>());
        tapButton(QStringLiteral("addButton"));
        auto* add = h->topScreenAs<AddDbUserViewController>();
        QVERIFY(add);
        AppHarness::commitText(add->nameTF(), QStringLiteral("周新"));
        AppHarness::type(add->cardTF(), QStringLiteral("370102199001010014"));
        h->logIn(Role::Contributor);
        m_screen = add;
    }

    void tapQuery()
    {
        if (auto* add = screen<AddDbUserViewController>())
            AppHarness::clickWidget(add->queryButton());
    }

    void openConfirmation()
    {
        openPaymentList(Role::Agent, false);
        tapPersonDue();
        QTRY_VERIFY(h->topScreenAs<PaymentOperationViewController>());
        AppHarness::clickWidget(h->topScreenAs<PaymentOperationViewController>()->button());
        m_screen = h->topScreenAs<PaymentConfirmationViewController>();
        QVERIFY(m_screen);
    }

    void openBankPage()
    {
        openConfirmation();
        if (QTest::currentTestFailed())
            return;
        AppHarness::clickWidget(h->topScreenAs<PaymentConfirmationViewController>()->confirmButton());
        QTRY_VERIFY(h->topScreenAs<BankViewController>());
        m_screen = h->topScreenAs<BankViewController>();
        QVERIFY(h->waitForIdle());
    }

    // Logged out, from the home tile that offers the login.
    void openPassword(const DemoPerson& person)
    {
        h->selectTab(0);
        tapButton(QStringLiteral("tile%1").arg(MainViewController::ResidentsReporting));
        QVERIFY(h->alert());
        h->alert()->tapButton(1);  // "去登录"
        AppHarness::settle();
        typeLogin(person);
        m_screen = h->topScreenAs<PassWordViewController>();
        QVERIFY(m_screen);
    }

    Driver driverFor(Wait wait)
    {
        DemoData& data = h->service().data();
        Driver d;
        d.other = data.person(Role::Contributor);
        switch (wait) {
        case Wait::HomeTile: {
            d.who = Role::PensionRecipient;
            // The only other person for whom the tile asks the state: a second pension recipient.
            DemoPerson neighbour = DemoData::makePerson(Role::PensionRecipient, QStringLiteral("370102194606051226"),
                                                        QStringLiteral("孙桂芝"), QStringLiteral("13805310005"),
                                                        QStringLiteral("123456"));
            neighbour.accounts[DemoPerson::Account::Residents] = DemoData::makeAccount(
                neighbour, DemoPerson::Account::Residents, QStringLiteral("15200.00"), QStringLiteral("14400.00"),
                QStringLiteral("800.00"));
            data.addPerson(neighbour);
            d.other = neighbour;
            d.taken = statePath;
            d.open = [this] { openHome(Role::PensionRecipient); };
            d.tap = [this] { tapButton(QStringLiteral("tile%1").arg(MainViewController::ResidentsReporting)); };
            break;
        }
        case Wait::AgentOwnState:
            d.who = Role::Agent;
            d.other = data.person(Role::PensionRecipient);
            d.taken = statePath;
            d.open = [this] { openReportingList(); };
            d.tap = [this] { tapButton(QStringLiteral("secondBarButton")); };
            break;
        case Wait::PaymentListPersonCheck:
        case Wait::PaymentListPersonGrades:
            d.who = Role::Agent;
            d.taken = wait == Wait::PaymentListPersonCheck ? verifyPath : gradePath;
            d.again = verifyPath;
            d.open = [this] { openPaymentList(Role::Agent, false); };
            d.tap = [this] { tapPersonDue(); };
            break;
        case Wait::PaymentListOwnCheck:
            // The medical list: its own pay icon is open to anybody with a medical account.
            d.who = Role::Contributor;
            d.other = data.person(Role::PensionRecipient);
            d.taken = verifyPath;
            d.open = [this] { openPaymentList(Role::Contributor, true); };
            d.tap = [this] { tapButton(QStringLiteral("secondBarButton")); };
            break;
        case Wait::AddToList:
            d.who = Role::Agent;
            d.taken = addPath;
            d.open = [this] { openAddToList(); };
            d.tap = [this] { tapQuery(); };
            break;
        case Wait::AddPayerCheck:
        case Wait::AddPayerGrades:
            d.who = Role::Contributor;
            d.other = data.person(Role::PensionRecipient);
            d.taken = wait == Wait::AddPayerCheck ? verifyPath : gradePath;
            d.again = findPath;
            d.open = [this] { openAddPayer(); };
            d.tap = [this] { tapQuery(); };
            break;
        case Wait::Confirmation:
            d.who = Role::Agent;
            d.taken = verifyPath;
            d.open = [this] { openConfirmation(); };
            d.tap = [this] {
                if (auto* confirmation = screen<PaymentConfirmationViewController>())
                    AppHarness::clickWidget(confirmation->confirmButton());
            };
            break;
        case Wait::BankPageBack:
            d.who = Role::Agent;
            d.taken = verifyPath;
            d.open = [this] { openBankPage(); };
            d.tap = [this] { tapButton(QStringLiteral("backButton")); };
            break;
        case Wait::PasswordScreen: {
            d.who = Role::PensionRecipient;
            d.taken = cardPath;
            d.again = loginPath;
            d.retapNeedsSession = false;
            const DemoPerson who = data.person(d.who);
            d.open = [this, who] { openPassword(who); };
            d.tap = [this] { tapButton(QStringLiteral("passwordLoginButton")); };
            break;
        }
        }
        if (d.again.isEmpty())
            d.again = d.taken;
        return d;
    }

private slots:
    void init()
    {
        // The bank page's back needs no page in it.
        WebView::setEngineEnabled(false);
        h = std::make_unique<AppHarness>();
        h->app()->setNetIsOk(true);
    }

    void cleanup()
    {
        h.reset();
        WebView::setEngineEnabled(true);
    }

    void waitEndsWithItsSession_data()
    {
        QTest::addColumn<Wait>("wait");
        QTest::addColumn<End>("end");

        const std::pair<const char*, Wait> waits[] = {
            {"home tile, own state", Wait::HomeTile},
            {"reporting list, own state", Wait::AgentOwnState},
            {"payment list, person's check", Wait::PaymentListPersonCheck},
            {"payment list, person's grades", Wait::PaymentListPersonGrades},
            {"payment list, own check", Wait::PaymentListOwnCheck},
            {"add to a list", Wait::AddToList},
            {"add a payer, check", Wait::AddPayerCheck},
            {"add a payer, grades", Wait::AddPayerGrades},
            {"payment confirmation", Wait::Confirmation},
            {"bank page back", Wait::BankPageBack},
            {"password screen, card summary", Wait::PasswordScreen},
        };
        const std::pair<const char*, End> ends[] = {
            {"same person logs in", End::SamePerson},
            {"another person logs in", End::AnotherPerson},
            {"logout", End::Logout},
        };
        for (const auto& [waitName, wait] : waits) {
            for (const auto& [endName, end] : ends)
                QTest::addRow("%s, %s", waitName, endName) << wait << end;
        }
        QTest::newRow("home tile, own state, alert confirmed") << Wait::HomeTile << End::Confirmed;
    }

    void waitEndsWithItsSession()
    {
        QFETCH(Wait, wait);
        QFETCH(End, end);

        const Driver d = driverFor(wait);
        const DemoPerson who = h->service().data().person(d.who);
        const bool byLogin = end == End::SamePerson || end == End::AnotherPerson;
        const DemoPerson next = end == End::SamePerson ? who : d.other;

        if (byLogin)
            prepareLogin(next);
        if (QTest::currentTestFailed())
            return;
        d.open();
        if (QTest::currentTestFailed())
            return;
        const QPointer<ViewController> waiting = m_screen;
        const QPointer<ZNTabBarController> shell = h->shell();

        h->service().enqueue(d.taken, ScriptedAnswer::tokenError().delayed(expiryAfterMs));
        d.tap();
        QVERIFY(h->waitForRequest(d.taken));
        const QString endedToken = h->app()->token();
        QVERIFY(!endedToken.isEmpty());

        // Started before the alert shows: the login's tap, or the press on "退出登录".
        QPointer<QAbstractButton> logout;
        if (byLogin) {
            h->selectTab(1);
            const int logins = h->service().requestCount(loginPath);
            h->service().setDelay(loginPath, loginAfterMs);
            h->click(loginTitle);
            QVERIFY(h->waitForRequest(loginPath, logins + 1));
        } else if (end == End::Logout) {
            h->selectTab(1);
            h->click(QStringLiteral("rightButton"));
            auto* page = h->topScreenAs<PersonalViewController>();
            QVERIFY(page);
            logout = page->logoutButton();
            QTest::mousePress(logout, Qt::LeftButton, Qt::NoModifier, logout->rect().center());
        }

        QTRY_VERIFY_WITH_TIMEOUT(h->alert(), 10000);
        QCOMPARE(h->alert()->message(), expiryText);
        ProgressHud::resetHistory();

        switch (end) {
        case End::SamePerson:
        case End::AnotherPerson:
            QTRY_VERIFY_WITH_TIMEOUT(h->app()->token() != endedToken, 10000);
            QVERIFY(h->waitForIdle());
            h->service().setDelay(loginPath, 0);
            break;
        case End::Logout:
            QVERIFY(logout);
            QTest::mouseRelease(logout, Qt::LeftButton, Qt::NoModifier, logout->rect().center());
            break;
        case End::Confirmed:
            h->alert()->tapButton(0);
            break;
        }
        AppHarness::settle();

        QVERIFY(expiryAlerts().isEmpty());
        if (byLogin) {
            QVERIFY(h->app()->hasSession());
            QCOMPARE(h->app()->userInfo()->idNumber(), next.idNumber);
        } else {
            QVERIFY(!h->app()->hasSession());
        }

        if (end == End::Confirmed) {
            // A new shell: the screen went with the old one, and the road works from the start.
            QTRY_VERIFY(!waiting);
            QVERIFY(!shell && h->shell());
            d.open();
            if (QTest::currentTestFailed())
                return;
        } else {
            if (end == End::Logout && d.retapNeedsSession)
                h->logIn(d.who);
            h->selectTab(0);
            QVERIFY2(waiting && h->topScreen() == waiting, "the waiting screen is no longer where the user left it");
        }
        // The request the app took failed nobody's network: the next person is told nothing of it.
        QVERIFY2(errorTexts().isEmpty(), qPrintable(errorTexts().join(QLatin1Char('|'))));

        const int sent = h->service().requestCount(d.again);
        d.tap();
        QVERIFY(h->waitForIdle());
        AppHarness::settle();
        const QString stuck = QStringLiteral("the same tap sent no %1: the screen still waits for the taken answer");
        QVERIFY2(h->service().requestCount(d.again) > sent, qPrintable(stuck.arg(d.again)));
        // Nothing of the ended session comes back.
        QVERIFY(expiryAlerts().isEmpty());
        QVERIFY(h->app()->hasSession());
    }
};

QTEST_MAIN(tst_ExpiryWaits)
#include "tst_expiry_waits.moc"
