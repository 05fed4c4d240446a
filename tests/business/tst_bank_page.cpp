#include "app/AppDelegate.h"
#include "app/ScreenFactory.h"
#include "business/payment/BankViewController.h"
#include "business/payment/PaymentConfirmationViewController.h"
#include "business/payment/PaymentOperationViewController.h"
#include "platform/NavigationController.h"
#include "platform/WebView.h"
#include "support/AppHarness.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>
#include <memory>
#include <unistd.h>

namespace {

const QString payPath = QStringLiteral("/userPayPension/payPension");

bool engineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

} // namespace

// The road to the bank page with the real web engine: nothing of the engine is loaded before the
// page opens; the page's request reaches the local service as the service expects it.
class tst_BankPage : public QObject {
    Q_OBJECT

private slots:
    void asRootWithoutTheOptionThePageDoesNotOpen();
    void engineLoadsWithTheBankPageOnly();
    void pagesStayOnTheWeb();
    void sessionEndEmptiesTheWebProfile();

private:
    // Opens a bank page and waits for its request; false when the engine cannot run here.
    bool openBankPage(AppHarness& h, int expectedRequests);
};

void tst_BankPage::asRootWithoutTheOptionThePageDoesNotOpen()
{
    if (geteuid() != 0)
        QSKIP("the engine has its sandbox when not run as root");
    const QByteArray option = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    AppHarness h;
    auto* bank = new BankViewController(BankEntity());
    h.push(bank);
    AppHarness::settle();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", option);

    QVERIFY(!bank->webView()->hasEngine());
    QVERIFY(!WebView::engineLoaded());
    QVERIFY2(bank->webView()->notice().contains(QLatin1String("QTWEBENGINE_DISABLE_SANDBOX=1")),
             qPrintable(bank->webView()->notice()));
    h.screenshot(QStringLiteral("payment_bank_page_as_root"));
}

void tst_BankPage::engineLoadsWithTheBankPageOnly()
{
    AppHarness h;
    h.app()->setNetIsOk(true);
    h.logIn(DemoPerson::Role::Contributor);
    const DemoPerson contributor = h.service().data().person(DemoPerson::Role::Contributor);
    const QString year = QString::number(QDate::currentDate().year());

    PaymentContext context;
    context.type = QStringLiteral("0");
    PayOrderModel pom;
    pom.setYears(year);
    pom.setActualMoney(QStringLiteral("300"));
    context.pom = pom;
    AgentUserModel person;
    person.setIdNumber(contributor.idNumber);
    context.aum = person;
    h.push(ScreenFactory::paymentOperation(context));
    AppHarness::settle();
    h.topScreenAs<PaymentOperationViewController>()->confirmPremium();
    AppHarness::settle();
    auto* confirmation = h.topScreenAs<PaymentConfirmationViewController>();
    QVERIFY(confirmation);
    QVERIFY(!WebView::engineLoaded());
    QVERIFY(!engineMapped());

    h.clickWidget(confirmation->confirmButton());
    QTRY_VERIFY(h.topScreenAs<BankViewController>());
    BankViewController* bank = h.topScreenAs<BankViewController>();
    if (!bank->webView()->hasEngine())
        QSKIP("the web engine could not be started here");
    QVERIFY(engineMapped());
    if (!h.waitForRequest(payPath, 1, 60000))
        QSKIP("the web engine started but loaded nothing on this platform");

    const RecordedRequest sent = h.service().lastRequest(payPath);
    QCOMPARE(sent.method, QStringLiteral("POST"));
    QVERIFY(sent.headers.value("content-type").startsWith("application/json"));
    QCOMPARE(sent.json, (QJsonObject{{"token", h.app()->token()}, {"payType", "300"}, {"years", year},
                                     {"actualMoney", "300"}, {"insuranceType", "0"}, {"isDb", "1"},
                                     {"toIdNumber", contributor.idNumber}}));
    // The page opened an order for the bank's "pay" button.
    const auto paid = [&] {
        return h.service().data().person(DemoPerson::Role::Contributor).hasPaid(QStringLiteral("0"), year.toInt());
    };
    QVERIFY(!paid());
    QTest::qWait(1500);  // the engine paints on its own schedule
    h.screenshot(QStringLiteral("payment_bank_page"));

    // The bank's "pay" button completes the payment; leaving then finds it paid.
    QWidget* engineView = bank->webView()->findChild<QWidget*>();
    QVERIFY(engineView);
    QWidget* input = engineView->focusProxy() ? engineView->focusProxy() : engineView;
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(input->width() / 2, 337));
    QTRY_VERIFY_WITH_TIMEOUT(paid(), 10000);
    ViewController* root = h.currentNavigation()->viewControllers().value(0);
    h.click(QStringLiteral("backButton"));
    QTRY_COMPARE(h.topScreen(), root);
}

void tst_BankPage::pagesStayOnTheWeb()
{
    AppHarness h;
    // A page that tries a local file and a custom scheme, then opens a pop-up.
    const QByteArray page = "<html><body><script>"
                            "location.href = 'file:///etc/hostname';"
                            "setTimeout(function () { location.href = 'shebao-test://open'; }, 200);"
                            "setTimeout(function () { window.open('/api/after-popup'); }, 600);"
                            "</script></body></html>";
    h.service().setAnswer(payPath, ScriptedAnswer::raw(page, "text/html;charset=UTF-8"));
    auto* bank = new BankViewController(BankEntity());
    h.push(bank);
    AppHarness::settle();
    if (!bank->webView()->hasEngine())
        QSKIP("the web engine could not be started here");
    if (!h.waitForRequest(payPath, 1, 60000))
        QSKIP("the web engine started but loaded nothing on this platform");
    // The pop-up opens in the page's own view; neither the file nor the scheme was opened.
    QVERIFY(h.waitForRequest(QStringLiteral("/after-popup"), 1, 10000));
    QTRY_COMPARE(bank->webView()->url().path(), QStringLiteral("/api/after-popup"));
    QCOMPARE(bank->webView()->url().scheme(), QStringLiteral("http"));
}

bool tst_BankPage::openBankPage(AppHarness& h, int expectedRequests)
{
    auto* bank = new BankViewController(BankEntity());
    h.push(bank);
    AppHarness::settle();
    return bank->webView()->hasEngine() && h.waitForRequest(payPath, expectedRequests, 60000);
}

// A cookie a page set for one person is gone once the session ends.
void tst_BankPage::sessionEndEmptiesTheWebProfile()
{
    AppHarness h;
    h.logIn(DemoPerson::Role::Contributor);
    h.service().setAnswer(payPath, ScriptedAnswer::raw("<html><body>bank</body></html>", "text/html;charset=UTF-8")
                                       .withHeader("Set-Cookie", "bank=person-one; Path=/"));
    if (!openBankPage(h, 1))
        QSKIP("the web engine could not load pages here");
    QVERIFY(openBankPage(h, 2));
    QCOMPARE(h.service().lastRequest(payPath).headers.value("cookie"), QByteArray("bank=person-one"));

    h.app()->signout();
    h.logIn(DemoPerson::Role::Agent);
    QVERIFY(openBankPage(h, 3));
    QVERIFY2(!h.service().lastRequest(payPath).headers.contains("cookie"),
             h.service().lastRequest(payPath).headers.value("cookie").constData());
}

int main(int argc, char* argv[])
{
    // The engine cannot have its sandbox as root; this run says so explicitly, as scripts/run does.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine shares its GL contexts with the app; it must be said before the app starts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tst_BankPage test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bank_page.moc"
